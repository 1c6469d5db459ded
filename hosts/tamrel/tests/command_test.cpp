#include "../subcommands.h"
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
        EXPECT_TRUE(contains(help.output, "tamrel " + name));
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
