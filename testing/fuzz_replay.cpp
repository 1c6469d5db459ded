// Runs a fuzz target without libFuzzer: on the files named, such as a finding, or else on its seeds and on
// a fixed series of damaged copies of them.

#include <cstdlib>
#include <random>

#include "base/file.h"
#include "base/format.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

constexpr int kDamagedCopies = 40;

Bytes damaged(Bytes input, std::mt19937& random) {
    if (input.empty()) return input;
    for (unsigned count = 1 + random() % 8; count > 0; --count) input[random() % input.size()] = random();
    if (random() % 4 == 0) input.resize(random() % input.size());
    return input;
}

void runSeeds() {
    std::mt19937 random;
    for (const Bytes& seed : fuzzSeeds()) {
        fuzzOne(seed);
        for (int copy = 0; copy < kDamagedCopies; ++copy) fuzzOne(damaged(seed, random));
    }
}

}  // namespace
}  // namespace tamrel

int main(int argc, char** argv) {
    using namespace tamrel;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const TestSite site;
    if (argc == 1) runSeeds();
    for (const char* const argument : std::span(argv + 1, argv + argc))
        fuzzOne(must(readFile(must(pathFromArgument(argument)))));
    return 0;
}
