#include <csignal>

#include "base/file_system.h"
#include "base/module.h"
#include "job_kit/site_queue.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

class DistributeTest : public SiteTest {
protected:
    void SetUp() override { ASSERT_OK(job::SiteQueue().create()); }

    /// The output of a command that has to succeed.
    static std::string tamrel(std::vector<std::string> arguments) {
        const ProgramRun run = runProgram("tamrel", std::move(arguments));
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return run.output;
    }

    /// Answers the job's id.
    static std::string add(const std::string& description) {
        must(writeFile("C:\\JOB.INI", description));
        return std::to_string(leadingInteger(splitWords(tamrel({"job", "add", "C:\\JOB.INI"})).at(2)));
    }

    static std::string textIn(std::string_view path) { return readTextFile(path).valueOr("(missing)"); }

    const std::string head = "[Job]\nTitle=T\nUsers=ALICE, BOB\n";
};

TEST_F(DistributeTest, RunsEveryKindOfActionOnceAndUndoesThem) {
    const std::string text = "a\r\nb\r\nc\r\nd\r\n",
                      settings = "[Old]\r\nx=1\r\n[S]\r\np=1\r\nq=2\r\nr=3\r\n";
    site.addShare("\\\\FS\\APPS");
    ASSERT_OK(createDirectories("\\\\FS\\APPS\\KIT\\SUB"));
    ASSERT_OK(writeFile("\\\\FS\\APPS\\KIT\\SUB\\NEW.TXT", "new"));
    ASSERT_OK(writeFile("C:\\A.TXT", text));
    ASSERT_OK(writeFile("C:\\B.INI", settings));
    ASSERT_OK(writeFile("C:\\GONE.TXT", "gone"));
    add("[Package]\nName=Kit\n[Copy]\nTree=\\\\FS\\APPS\\KIT\nTo=C:\\KIT");
    const std::string id = add(head + R"(
        [Install]
        Package=Kit
        [Delete]
        Search=GONE.TXT
        [Message]
        Text=Hello
        Options=Print
        [Execute]
        Command=/bin/true
        Options=Wait, MustStart
        [InsertLine]
        File=C:\A.TXT
        Text=i
        After=a
        [DeleteLine]
        File=C:\A.TXT
        Find=B
        Options=IgnoreCase, MatchWholeLine
        [ReplaceLine]
        File=C:\A.TXT
        Find=c
        Text=r
        [AppendToLine]
        File=C:\A.TXT
        Find=d
        Text=;e
        [DeleteSection]
        File=C:\B.INI
        Section=Old
        [AddEntry]
        File=C:\B.INI
        Section=S
        Key=p
        Value=9
        IfExists=Append
        [ReplaceEntry]
        File=C:\B.INI
        Section=S
        Key=q
        IfValue=2
        Value=8
        [DeleteEntry]
        File=C:\B.INI
        Section=S
        Key=r
        Options=KeepKey
        [AddSection]
        File=C:\B.INI
        Section=New
        Line=y=1
        Line=z=2)");

    EXPECT_TRUE(contains(tamrel({"distribute"}), "  Hello\n"));
    EXPECT_EQ(textIn("C:\\KIT\\SUB\\NEW.TXT"), "new");
    EXPECT_FALSE(fileExists("C:\\GONE.TXT"));
    EXPECT_EQ(textIn("C:\\A.TXT"), "a\r\ni\r\nr\r\nd;e\r\n");
    EXPECT_EQ(textIn("C:\\B.INI"), "[S]\r\np=1 9\r\nq=8\r\nr=\r\n[New]\r\ny=1\r\nz=2\r\n");
    EXPECT_EQ(tamrel({"distribute"}), "No job is due.\n");
    EXPECT_TRUE(contains(tamrel({"job", "list"}), "C:\\GONE.TXT (backup .001)"));

    tamrel({"job", "undo", id});
    EXPECT_TRUE(contains(tamrel({"job", "list", "--brief"}), ": undo requested"));
    tamrel({"distribute"});
    EXPECT_EQ(std::tuple(textIn("C:\\A.TXT"), textIn("C:\\B.INI"), textIn("C:\\GONE.TXT")),
              std::tuple(text, settings, "gone"));
    EXPECT_FALSE(directoryExists("C:\\KIT"));
    EXPECT_TRUE(contains(tamrel({"job", "list", id, "--brief"}), ": undone"));
    EXPECT_EQ(runProgram("tamrel", {"job", "undo", id}).exitStatus, 1);
}

TEST_F(DistributeTest, ACleanupDeletesTheBackupsThatAJobHasKept) {
    ASSERT_OK(writeFile("C:\\A.TXT", "old"));
    const std::string id = add(head + "[ReplaceLine]\nFile=C:\\A.TXT\nFind=old\nText=new");
    EXPECT_EQ(runProgram("tamrel", {"job", "cleanup", id}).exitStatus, 1);
    tamrel({"distribute"});
    EXPECT_EQ(textIn("C:\\A.001"), "old");

    EXPECT_TRUE(contains(tamrel({"job", "cleanup", id}), "deletes the backups of job " + id + " for ALICE"));
    EXPECT_TRUE(contains(tamrel({"job", "list", "--brief"}), ": cleanup requested"));
    tamrel({"distribute"});
    EXPECT_FALSE(fileExists("C:\\A.001"));
    EXPECT_EQ(textIn("C:\\A.TXT"), "new\r\n");
    EXPECT_FALSE(contains(tamrel({"job", "list", id}), "(backup"));
    EXPECT_EQ(runProgram("tamrel", {"job", "cleanup", id}).exitStatus, 1);
}

TEST_F(DistributeTest, SaysWhyAJobFailedAndGoesOnToTheNext) {
    add(head + "[Execute]\nCommand=MISSING.EXE\nOptions=MustStart");
    add(head + "[Message]\nText=Second\nOptions=Print");
    const ProgramRun run = runProgram("tamrel", {"distribute"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.errors, "Unable to execute MISSING.EXE: File not found"));
    EXPECT_TRUE(contains(run.output, "Second"));
    EXPECT_TRUE(contains(tamrel({"job", "list"}), ": failed"));
}

TEST_F(DistributeTest, APerUserJobRunsOnceForEachUserOfAStation) {
    add(head + "Options=PerUser\n[Message]\nText=Hello\nOptions=Print");
    for (const auto& [user, expected] :
         {std::pair{"ALICE", "Hello"}, {"BOB", "Hello"}, {"ALICE", "No job"}}) {
        site.enterWorkstation("PC1", user);
        EXPECT_TRUE(contains(tamrel({"distribute"}), expected)) << user;
    }
}

TEST_F(DistributeTest, ARebootEndsTheRun) {
    add(head + "Options=Reboot\n[Message]\nText=First\nOptions=Print");
    add(head + "[Message]\nText=Second\nOptions=Print");
    EXPECT_TRUE(contains(tamrel({"distribute"}), "restart this machine"));
    EXPECT_TRUE(contains(tamrel({"distribute"}), "Second"));
}

TEST_F(DistributeTest, AServersJobRunsOnlyOnItsBehalf) {
    site.addShare("\\\\FS\\APPS");
    ASSERT_OK(writeFile("\\\\FS\\APPS\\OLD.TXT", "old"));
    add("[Job]\nTitle=T\nServers=FS\n[Delete]\nFile=\\\\*\\APPS\\OLD.TXT");
    EXPECT_EQ(tamrel({"distribute"}), "No job is due.\n");
    tamrel({"distribute", "--server", "fs"});
    EXPECT_FALSE(fileExists("\\\\FS\\APPS\\OLD.TXT"));
}

TEST_F(DistributeTest, OutputThatGoesNowhereHarmsNeitherTheJobNorTheQueue) {
    const std::string program = must(findInstalledProgram("tamrel")).native;
    const std::string pipe = (site.folder() / "pipe").native;
    const std::pair<const char*, int> cases[] = {
        {R"("$0" distribute <&- >&- 2>&-)", 1},
        {R"("$0" distribute >&-)", 1},
        {R"("$0" distribute >/dev/full)", 1},
        {R"(mkfifo "$1"; exec 3<>"$1" 4>"$1" 3<&-; env --default-signal "$0" distribute >&4)",
         128 + SIGPIPE}};
    for (const auto& [script, exitStatus] : cases) {
        ASSERT_OK(writeFile("C:\\OLD.TXT", "old"));
        const std::string id = add(head + "[Delete]\nFile=C:\\OLD.TXT");
        EXPECT_EQ(runProgram("/bin/sh", {"-c", script, program, pipe}).exitStatus, exitStatus) << script;
        EXPECT_FALSE(fileExists("C:\\OLD.TXT")) << script;
        EXPECT_TRUE(contains(tamrel({"job", "list", "--brief", id}), "completed")) << script;
    }
}

TEST_F(DistributeTest, WhatCannotBeWrittenIsNamedAndNotCalledDamaged) {
    const std::string noWorkstation =
        runProgram("tamrel", {"distribute"}, {"TAMREL_WORKSTATION=/dev/null/pc"}).errors;
    EXPECT_TRUE(contains(noWorkstation, "TAMREL_WORKSTATION")) << noWorkstation;

    ASSERT_OK(deleteFile(siteQueuePath()));
    ASSERT_OK(createDirectories(siteQueuePath()));
    const std::string noQueue = runProgram("tamrel", {"distribute"}).errors;
    EXPECT_TRUE(noQueue.ends_with("TADMIN.TDQ: Access denied\n")) << noQueue;
}

TEST_F(DistributeTest, TheSampleJobRuns) {
    const HostPath sample = site.folder() / "sample";
    tamrel({"site", "create", sample.native, "--id", "SMP", "--sample"});
    enterSite(sample);
    tamrel({"distribute"});
    EXPECT_TRUE(contains(textIn("C:\\WELCOME\\WELCOME.INI"), "Installed=Yes"));
}

}  // namespace
}  // namespace tamrel
