// The real agent, launcher and site command, as a user runs them.

#include <unistd.h>

#include "base/file_system.h"
#include "base/ini_file.h"
#include "metering_testing/agent_process.h"
#include "metering_testing/metered_site.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using ProgramsTest = SiteTest;

TEST_F(ProgramsTest, WithoutAnAgentAProgramRunsUnmetered) {
    // The shell prints its $0, which is the argument after the script. Getting "a b" back shows
    // that an argument with a space arrives whole, and the 7 that the program's exit status is
    // passed on.
    const ProgramRun run = runProgram("tamrel", {"run", "sh", "-c", "echo $0; exit 7", "a b"});
    EXPECT_EQ(run.exitStatus, 7);
    EXPECT_EQ(run.output, "a b\n");
    EXPECT_TRUE(contains(run.errors, "unmetered"));
    // Status 127 stands for a program that is not found, whether it is looked up by name or given
    // as a path. Status 2 below is for a command line without a program.
    EXPECT_EQ(runProgram("tamrel", {"run", "no-such-program"}).exitStatus, 127);
    EXPECT_EQ(runProgram("tamrel", {"run", "./no/such"}).exitStatus, 127);
    EXPECT_EQ(runProgram("tamrel", {"run"}).exitStatus, 2);
}

TEST_F(ProgramsTest, ANameOutsideTheCodePageIsFoundInThePath) {
    const HostPath folder = site.folder();
    ASSERT_EQ(symlink("/bin/sh", (folder / "привет").c_str()), 0);
    // The first folder does not exist, so the search has to go on to the second.
    const std::string path = "PATH=/nowhere:" + folder.native;
    EXPECT_EQ(runProgram("tamrel", {"run", "привет", "-c", "exit 7"}, {path}).exitStatus, 7);
    EXPECT_EQ(runProgram("tamrel", {"run", "другой"}, {path}).exitStatus, 127);
}

TEST_F(ProgramsTest, TheAgentSaysWhyItDoesNotStart) {
    EXPECT_EQ(runProgram("tanodew", {"/LOCKINGTIMEOUT=soon"}).exitStatus, 2);
    ASSERT_OK(writeSetting(Site::agentSettingsPath(), "Options", "SITEID", ""));
    const ProgramRun run = runProgram("tanodew", {});
    // Not starting is no error in the exit status. The text tells the user why.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.errors, "Site ID is not set"));
    ASSERT_OK(deleteFile(Site::agentSettingsPath()));
    EXPECT_TRUE(contains(runProgram("tanodew", {}).errors, "Unable to find configuration file TADMIN.DAT"));
}

TEST_F(ProgramsTest, ADamagedDatabaseIsNamedToTheUser) {
    const MeteredSite metering;
    metering.add("Editor", 1, kLicenseEnforced);
    Bytes database = must(readFile(metering.databasePath()));
    // Overwrites the last three quarters and keeps the file's length: of 4000 bytes, the first
    // 1000 stay as they were. The file still looks like a database at its start and is found
    // damaged later on.
    std::fill(database.begin() + database.size() / 4, database.end(), 0xEE);
    ASSERT_OK(writeFile(metering.databasePath(), database));

    const AgentProcess agent;
    const ProgramRun run = runProgram("tamrel", {"run", "true"});
    // The damage is reported, but without /NOEXEC it does not keep the program from running.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.errors, "tadmin.lic is damaged")) << run.errors;
    EXPECT_TRUE(contains(run.errors, "true runs unmetered"));
}

TEST_F(ProgramsTest, TwoWorkstationsShareTheOneEditorOfTheSampleSite) {
    const HostPath root = site.folder() / "sample";
    const ProgramRun created =
        runProgram("tamrel", {"site", "create", root.native, "--id", "XYZ", "--sample"});
    ASSERT_EQ(created.exitStatus, 0) << created.errors;
    const auto sitAt = [&](const char* machine, const char* user) {
        // Programs started from here on belong to the named workstation, while those already
        // running keep the one they were started on. This is how two agents can run side by side.
        site.enterWorkstation(machine, user);
        enterSite(root);
    };
    const auto runEditor = [&] {
        return runProgram("tamrel", {"run", (root / "shares/apps/editor").native, "0"});
    };

    sitAt("PC1", "ALICE");
    ASSERT_OK(deleteFile(joinPath(Site::dataDirectory(), kUsageLogFile)));  // The template takes its place.
    AgentProcess first;
    // No output on the error stream means that the start was metered and granted, since an
    // unmetered run would say so.
    EXPECT_EQ(runEditor().errors, "");
    const File screen = must(File::createUnique(Workstation::tempDirectory(), "OUT"));
    // The path goes through the drive this time, and has to lead to the same licence as the native
    // path.
    Process holder = must(Process::start({.program = must(findInstalledProgram("tamrel")),
                                          .arguments = {"run", "S:\\shares\\apps\\editor", "600"},
                                          .output = screen.descriptor()}));
    // The first output of the editor shows that it is running, and so that PC1 has the one seat
    // before PC2 asks for it.
    for (Backoff backoff(60'000); must(screen.size()) == 0;) ASSERT_TRUE(backoff.wait());

    sitAt("PC2", "BOB");
    AgentProcess second;
    const ProgramRun refused = runEditor();
    EXPECT_EQ(refused.exitStatus, 126);
    EXPECT_TRUE(contains(refused.errors, "Editor 1.0\n"));
    EXPECT_TRUE(contains(refused.errors, "you have been queued."));

    // The agent gives back the licences of its programs when it ends, even though the editor on
    // PC1 is still running.
    EXPECT_EQ(first.stop(), 0);
    holder.kill();
    // PC2 was queued before and now gets the seat.
    EXPECT_EQ(runEditor().exitStatus, 0);
}

}  // namespace
}  // namespace tamrel
