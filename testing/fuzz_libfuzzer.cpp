// Joins a fuzz target to libFuzzer.

#include <cstdlib>

#include "base/file.h"
#include "base/format.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

using namespace tamrel;

// Seeds are written to disk only when TAMREL_FUZZ_CORPUS names a folder; they become seed1, seed2
// and so on there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Static, so that one site outlasts this call and serves each later fuzzOne().
    static const TestSite site;
    if (const char* const corpus = std::getenv("TAMREL_FUZZ_CORPUS")) {
        int number = 0;
        for (const Bytes& seed : fuzzSeeds())
            must(writeFile(must(toDosPath(HostPath{corpus} / formatText("seed%d", ++number))), seed));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzOne({data, size});
    return 0;
}
