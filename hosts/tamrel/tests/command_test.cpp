/*
 * Runs `tamrel` and the programs beside it as child processes and checks their exit status, output
 * and errors. The names come from the same tables that the usage text is built from, so a new
 * entry is tested without a change here, except in the list of the closed-output test.
 */
#include "../subcommands.h"
#include "base/module.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

TEST(CommandTest, EverySubcommandIsListedAndHasHelp) {
    const ProgramRun overview = runProgram("tamrel", {"--help"});
    EXPECT_EQ(overview.exitStatus, 0);
    for (const Subcommand& subcommand : kSubcommands) {
        const std::string name(subcommand.name);
        EXPECT_TRUE(contains(overview.output, name));
        const ProgramRun help = runProgram("tamrel", {name, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << help.errors;
        // The help must give the command as the user types it, "tamrel db", although tamrel-db
        // prints it.
        EXPECT_TRUE(contains(help.output, "tamrel " + name));
    }
}

TEST(CommandTest, TheOtherProgramsAreNamedAndEachHasHelp) {
    const std::string overview = runProgram("tamrel", {"--help"}).output;
    // A missing "tanodew" fails here as well, since npos is the greatest position; a missing
    // "taconv" would pass, and is caught by the loop.
    EXPECT_LT(overview.find("tanodew"), overview.find("taconv"));  // metering needs it, so it comes first
    for (const Subcommand& program : kOtherPrograms) {
        const std::string name(program.name);
        EXPECT_TRUE(contains(overview, name));
        for (const char* asking : {"--help", "/?"}) {
            const ProgramRun help = runProgram(name, {asking});
            EXPECT_EQ(help.exitStatus, 0) << name << ' ' << asking << ": " << help.errors;
            EXPECT_TRUE(contains(help.output, "Usage: " + name)) << name << ' ' << asking;
        }
    }
    EXPECT_EQ(runProgram("tamrel", {"--version"}).output, "Tamrel Administrator " TAMREL_VERSION "\n");
}

TEST(CommandTest, HelpThatCannotBeWrittenIsAFailure) {
    const std::vector<std::vector<std::string>> asks = {
        {"tamrel", "--help"}, {"tamrel", "--version"}, {"tamrel", "db", "--help"}, {"tanodew", "/?"},
        {"taconv", "--help"}, {"tarunos2", "--help"},  {"ovtan", "--help"}};
    for (const std::vector<std::string>& ask : asks) {
        const std::string program = must(findInstalledProgram(ask[0])).native;
        // The shell takes the argument after its command text as $0, so the program's path needs
        // no quoting. For `tamrel db --help` the text becomes: exec "$0" 'db' '--help' >&-, which
        // starts the program with its standard output closed. The single quotes keep the shell
        // from expanding "/?" as a file pattern.
        std::string line = "exec \"$0\"";
        for (std::size_t word = 1; word < ask.size(); ++word) line += " '" + ask[word] + "'";
        const ProgramRun closed = runProgram("/bin/sh", {"-c", line + " >&-", program});
        EXPECT_EQ(closed.exitStatus, 1) << line;
        EXPECT_TRUE(contains(closed.errors, "The standard output could not be written.")) << line;
    }
}

TEST(CommandTest, AnUnknownSubcommandFailsOnStandardError) {
    const ProgramRun run = runProgram("tamrel", {"frobnicate"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(contains(run.errors, "frobnicate"));
}

}  // namespace
}  // namespace tamrel
