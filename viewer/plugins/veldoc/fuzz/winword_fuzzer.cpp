/*
 * Serves two types with one target: input detected as DOCTYPE_WINWORD1 is exercised as that, and
 * everything else as DOCTYPE_WINWORD2, even without a magic word.
 */
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/loaded_document.h"

namespace tamrel {

using namespace veldoc;

std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_WINWORD2), sampleFastSave(DOCTYPE_WINWORD2),
            sampleFastSave(DOCTYPE_WINWORD1)};
}

void fuzzOne(ByteView input) {
    exerciseDocument(DetectDocumentFormat(input) == DOCTYPE_WINWORD1 ? DOCTYPE_WINWORD1 : DOCTYPE_WINWORD2,
                     input);
}

}  // namespace tamrel
