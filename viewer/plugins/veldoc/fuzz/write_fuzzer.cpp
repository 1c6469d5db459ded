/*
 * Exercises input as Word for DOS if it is detected as such and otherwise as Write, even if its
 * magic word is damaged.
 */
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/loaded_document.h"

namespace tamrel {

using namespace veldoc;

std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_WRITE), sampleDocument(DOCTYPE_WORDDOS)};
}

void fuzzOne(ByteView input) {
    exerciseDocument(DetectDocumentFormat(input) == DOCTYPE_WORDDOS ? DOCTYPE_WORDDOS : DOCTYPE_WRITE, input);
}

}  // namespace tamrel
