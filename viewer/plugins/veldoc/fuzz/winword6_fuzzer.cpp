/*
 * Fixes the type, which detection never answers, and seeds with an ordinary and a fast-saved
 * document.
 */
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/loaded_document.h"

namespace tamrel {

using namespace veldoc;

std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_WINWORD6), sampleFastSave(DOCTYPE_WINWORD6)};
}

void fuzzOne(ByteView input) {
    exerciseDocument(DOCTYPE_WINWORD6, input);
}

}  // namespace tamrel
