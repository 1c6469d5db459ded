// The one command of the suite. It only picks the program behind a subcommand, which parses its own options:
// every metered start passes through here, so nothing is loaded that the subcommand does not need.

#include <algorithm>
#include <cstdlib>

#include "base/format.h"
#include "base/module.h"
#include "base/process.h"
#include "launcher/launcher.h"
#include "subcommands.h"

namespace tamrel {
namespace {

// The lists come from the two tables in subcommands.h, so a new entry there shows up here by
// itself. Names are padded to 12 columns: "distribute", with 10 letters, still gets two spaces
// before its summary.
std::string usage() {
    std::string text =
        "Tamrel Administrator\nUsage: tamrel SUBCOMMAND [ARGUMENT...]\n       tamrel --version\n\n"
        "Subcommands:\n";
    for (const Subcommand& subcommand : kSubcommands)
        text += formatText("  %-12s%s\n", subcommand.name, subcommand.summary);
    text += "\nPrograms beside it:\n";
    for (const Subcommand& program : kOtherPrograms)
        text += formatText("  %-12s%s\n", program.name, program.summary);
    return text +
           "\nEach takes --help. TAMREL_SITE and TAMREL_WORKSTATION name the directories of the site and of\n"
           "this workstation; by default they lie in ~/.local/share/tamrel.";
}

// For "db" this looks up tamrel-db and hands it the words after the subcommand. The caller takes
// any return as a failure and prints the message.
Status start(std::string_view name, std::vector<std::string> arguments) {
    TAMREL_ASSIGN(HostPath program, findInstalledProgram(formatText("tamrel-%s", name)));
    return becomeProgram({std::move(program), std::move(arguments)});
}

}  // namespace
}  // namespace tamrel

int main(int argc, char** argv) {
    using namespace tamrel;
    const std::string_view name = argc > 1 ? argv[1] : "";
    // `run` is in the table for the usage text, but has no tamrel-run to find, so it is caught
    // before the table is searched. With no words after it, argv + 2 equals argv + argc and the
    // list is empty.
    if (name == "run") return runMetered({argv + 2, argv + argc});
    if (name == "--help" || name == "-h") {
        printLine(usage());
        return endPrinting("tamrel");
    }
    if (name == "--version") {
        printLine("Tamrel Administrator " TAMREL_VERSION);
        return endPrinting("tamrel");
    }
    // Programs of the second table end here too, as does a bare `tamrel`, which gets the usage
    // without a complaint.
    if (std::ranges::count(kSubcommands, name, &Subcommand::name) == 0) {
        if (!name.empty()) printErrorLine(formatText("tamrel: There is no subcommand \"%s\".\n", name));
        printErrorLine(usage());
        return kBadCommandLine;
    }
    printErrorLine("tamrel: " + start(name, {argv + 2, argv + argc}).message());
    return EXIT_FAILURE;
}
