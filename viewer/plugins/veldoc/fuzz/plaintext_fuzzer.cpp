/*
 * Lets detection choose the type, so an input that gains another format's mark is exercised as
 * that format.
 */
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/loaded_document.h"

namespace tamrel {

using namespace veldoc;

std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_TEXT), sampleDocument(DOCTYPE_OTHER)};
}

void fuzzOne(ByteView input) {
    exerciseDocument(DetectDocumentFormat(input), input);
}

}  // namespace tamrel
