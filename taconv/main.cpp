// taconv: converts one database of release 1.50.

#include <algorithm>
#include <cstdlib>

#include "base/drives.h"
#include "base/format.h"
#include "base/leak_checker.h"
#include "base/process.h"
#include "program.h"
#include "velkrnl/command_line.h"

namespace {

constexpr std::string_view kUsage =
    "Replaces a database of release 1.50 by one of the current format: a job queue (.DST), a licence\n"
    "database (.LIC), a usage log (.LOG), a LAN inventory (.INV) or an application database (.DAT).\n"
    "Usage: taconv FILE [NOMSG] [IGNOREERR]\n\n"
    "  NOMSG      Do not tell the console, which would open the file\n"
    "  IGNOREERR  Leave out an inventory's faulty records without asking";

}  // namespace

int main(int argc, char** argv) {
    using namespace tamrel;
    const CommandLine commandLine(argc, argv);
    // Help is tested before the argument count, so that asking for it is not reported as a bad
    // command line.
    if (commandLine.asksForHelp()) {
        printLine(kUsage);
        return endPrinting("taconv");
    }
    // Without this test argv[1] would be null when no file is named.
    if (argc < 2) {
        printErrorLine(kUsage);
        return kBadCommandLine;
    }
    const Result<std::string> path = pathFromArgument(argv[1]);
    if (!path) {
        printErrorLine("taconv: " + path.status().message());
        return kBadCommandLine;
    }
    // Asks only whether the word occurs, so the options may stand in either order and a repeated
    // one changes nothing.
    const auto has = [&](std::string_view word) {
        return std::ranges::count(commandLine.arguments(), word) > 0;
    };
    // NOMSG is turned round: the console is told unless the word is given, while IGNOREERR takes
    // effect when it is present.
    const bool converted = taconv::convertDatabase(
        {.path = *path, .tellsConsole = !has("NOMSG"), .ignoresErrors = has("IGNOREERR")});
    return converted ? EXIT_SUCCESS : EXIT_FAILURE;
}
