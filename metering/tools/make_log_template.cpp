// Run by the build: makes LICENSE.BIN, the empty usage log, at the path given.

#include <cstdlib>

#include "base/drives.h"
#include "base/format.h"
#include "vellsl/vellsl.h"

int main(int argc, char** argv) {
    using namespace tamrel;
    const Result<std::string> path = argc == 2 ? pathFromArgument(argv[1]) : Error::kInvalidArgument;
    if (path && LSCREATELOGDB(path->c_str(), true) == kLsSuccess) return EXIT_SUCCESS;
    printErrorLine("Cannot make the template of the usage log.");
    return EXIT_FAILURE;
}
