// ovtan: the suite's entries in the menus of HP OpenView.

#include <cstdlib>

#include "base/drives.h"
#include "base/format.h"
#include "base/leak_checker.h"
#include "base/text.h"
#include "link.h"
#include "velkrnl/command_line.h"

namespace {

constexpr std::string_view kUsage =
    "The link between HP OpenView and the LAN inventory. A script stands in for OpenView.\n"
    "Usage: ovtan SCRIPT\n\n"
    "  select 4907 NETWORK.NODE  A line that selects a personal computer\n"
    "  command 358               A line that shows its inventory\n"
    "  command 357               A line that starts the console";

}  // namespace

int main(int argc, char** argv) {
    using namespace tamrel;
    const CommandLine commandLine(argc, argv);
    if (commandLine.asksForHelp()) {
        printLine(kUsage);
        return endPrinting("ovtan");
    }
    const std::string words = join(commandLine.arguments(), " ");
    // Only as a DOS path does a name keep the letters that ANSI lacks.
    return ovlink::runLink(argc == 2 ? pathFromArgument(argv[1]).valueOr(words) : words);
}
