/*
 * Exercises each input as Ami Pro, whatever its bytes look like, starting from one sample
 * document.
 */
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/loaded_document.h"

namespace tamrel {

using namespace veldoc;

std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_AMIPRO)};
}

void fuzzOne(ByteView input) {
    exerciseDocument(DOCTYPE_AMIPRO, input);
}

}  // namespace tamrel
