#include "job_kit/description.h"

#include "base/file.h"
#include "job_kit/site_queue.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel::job {
namespace {

using DescriptionTest = SiteTest;

const std::string kHead = "[Job]\nTitle=T\nUsers=alice\n";

TEST_F(DescriptionTest, ReadsTheJobAndItsRecipients) {
    const Description read = must(parseDescription(
        "\xEF\xBB\xBF; A comment \xE2\x82\xAC\r\n[job]\r\nTitle=\" Caf\xC3\xA9\"\r\nUsers=alice, "
        "bob\nGroups=Sales\n"
        "Stations=0000002a:0080c7123456\nServers=fs1\nStart=2028-02-29 "
        "09:30\nFrequency=monthly\nPriority=Low\n"
        "RetriesOnError=Unlimited\nRetriesIfRefused=2\nSpaceDrive=d\nSpaceKB=500\nBackups=No\n"
        "Options=MayRefuse, Reboot\n[DeleteLine]\nFile=C:\\A\nFind=x"));
    const auto& job = std::get<TDQ_JOB>(read.head);
    EXPECT_EQ(job.Job_Title, " Caf\xE9");
    EXPECT_EQ(job.Status, 0x574u);
    EXPECT_EQ(job.start(), (Timestamp{128, 2, 29, 9, 30}));
    EXPECT_EQ(std::tuple(job.Frequency, job.Priority), std::tuple(Frequency::kMonthly, JobPriority::kLow));
    EXPECT_EQ(std::tuple(job.NumRetryOnError, job.NumRetryIfRefused, job.Drive, +job.SpaceAvail),
              std::tuple(99, 2, 4, 500u));
    std::vector<std::string> names;
    for (const TDQ_RECIP& recipient : read.recipients) names.push_back(recipient.Recipient.str());
    EXPECT_EQ(join(names, " "), "ALICE BOB SALES 0000002A:0080C7123456 FS1");
    EXPECT_EQ(read.actions.at(0).body.as<EditAction>().options, 0u);
}

TEST_F(DescriptionTest, ReadsSearchesAndHostPaths) {
    const Description read =
        must(parseDescription(kHead +
                              "[Copy]\nFrom=/srv/a/*.txt\nTree=%APPS%\\B\nSearch=A.EXE\nSearchIn=BelowPath\n"
                              "SearchOptions=MustFind\nOptions=ReplaceOlder\n"
                              "[ExecuteEx]\nSearch=B.EXE\n[Execute]\nCommand=\"C:\\A B\\C\" \"d\""));
    const DescribedAction& copy = read.actions.at(0);
    EXPECT_EQ(copy.files.at(0).FileName.str(), "Z:\\srv\\a\\*.txt");
    EXPECT_EQ(copy.files.at(1).FileName.str(), "%APPS%\\B\\*.*");
    EXPECT_EQ(copy.body.as<CopyAction>().options, 0x23u);
    EXPECT_EQ(copy.body.as<CopyAction>().search.flags, 0x2C);
    EXPECT_EQ(read.actions.at(1).body.length, 764u);
    EXPECT_EQ(read.actions.at(2).body.as<ExecuteAction>().commandLine.str(), "\"C:\\A B\\C\" \"d\"");
}

TEST_F(DescriptionTest, SaysWhatIsWrongAndWhere) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "begins with [Job]"},
        {kHead, "line 1: [Job] is followed by no action"},
        {"[Job]\nTitle=T\n[Message]", "needs Users="},
        {kHead + "Title=U", "line 4: Title is given twice"},
        {kHead + "Start=2030-02-30", "line 4: Start must be a date"},
        {kHead + "Stations=PC1", "needs addresses"},
        {kHead + "RetriesOnError=-1", "from 0 to 98"},
        {kHead + "Options=Force, Backup", "cannot be \"Backup\"; choose from UndoOnError"},
        {kHead + "[Cpy]\nTo=C:\\", "line 4: [Cpy] is no action"},
        {kHead + "[Copy]\nFrom=C:\\A\nDest=C:\\B", "line 6: [Copy] has no key Dest"},
        {kHead + "[Copy]\nFrom C:\\A", "line 5: Expected"},
        {kHead + "[Delete]\nFile=*.*", "must be a full path"},
        {kHead + "[Delete]\nFile=C:\\\xE4\xB8\xAD.TXT", "line 5: It has a character"},
        {kHead + "[Delete]\nFile=C:\\A\nSearch=A", "cannot be combined"},
        {kHead + "[Message]\nText=" + std::string(251, 'x'), "longer than 250"},
    };
    for (const auto& [text, complaint] : cases)
        EXPECT_TRUE(contains(parseDescription(text).status().message(), complaint));
}

TEST_F(DescriptionTest, TheCommandRefusesWhatItCannotDo) {
    const auto errorsOf = [](std::vector<std::string> arguments) {
        const ProgramRun run = runProgram("tamrel", std::move(arguments));
        return run.exitStatus == 1 ? run.errors : "";
    };
    EXPECT_TRUE(contains(errorsOf({"job", "list"}), "File not found"));
    ASSERT_OK(SiteQueue().create());
    ASSERT_OK(writeFile("C:\\JOB.INI", kHead + "[Install]\nPackage=P"));
    EXPECT_TRUE(contains(errorsOf({"job", "add", "C:\\JOB.INI"}), "no package \"P\""));
    for (const char* command : {"undo", "cleanup"}) {
        EXPECT_TRUE(contains(errorsOf({"job", command, ""}), "Name the job by its number")) << command;
        EXPECT_TRUE(contains(errorsOf({"job", command, "4"}), "no job 4")) << command;
    }
    EXPECT_EQ(runProgram("tamrel", {"job", "list"}).output, "No job is queued.\n");
}

}  // namespace
}  // namespace tamrel::job
