// A run as a whole: its log, requests, packages, refusals and resets.
#include "base/reset.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "job_fixture.h"
#include "teftfile/transfer_file.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

const Texts kStandardLog{
    kStart,    "8 C:\\W\\A.TXT (001)", "14 C:\\W\\APP", "8 C:\\W\\APP\\B.TXT", "11 C:\\W\\AUTOEXEC.BAT (001)",
    kCompleted};

/// Every test runs with its log in the queue, and in a transfer file that is then applied twice.
class RunTest : public JobTest, public ::testing::WithParamInterface<bool> {
protected:
    DlStatus run() {
        if (!GetParam()) return job.run();
        TransferFile file;
        EXPECT_EQ(file.create("C:\\TEMP\\LOG.TRF", "LOG"), kTFileOk);
        const DlStatus status = job.run(&file);
        for (int time = 0; time < 2; ++time) EXPECT_EQ(TDQLOGPROCESSTFILE(queue, &file, "ABC"), 0);
        return status;
    }

    std::uint32_t addPackage(std::string_view name) {
        TDQ_PACKAGE package;
        package.Name.assignCut(name);
        EXPECT_EQ(TDQPACKAGEADD(queue, &package), 0);
        return package.PackageID;
    }

    static PackageAction use(std::string_view name) {
        PackageAction action;
        action.name.assignCut(name);
        return action;
    }
};
INSTANTIATE_TEST_SUITE_P(Sinks, RunTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TransferFile" : "Queue"; });

TEST_P(RunTest, AJobIsLoggedAndUndone) {
    addStandardActions();
    const Tree before = treeOf("C:\\W", true);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(job.log(), kStandardLog);
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"A.001", "old"},
                                     {"A.TXT", "new"},
                                     {"APP", "<dir>"},
                                     {"APP\\B.TXT", "b"},
                                     {"AUTOEXEC.001", "PATH=C:\\DOS\r\n"},
                                     {"AUTOEXEC.BAT", "PATH=C:\\DOS;C:\\APP\r\n"}}));
    EXPECT_TRUE(job.header().hasCompleted());
    EXPECT_EQ(job.header().State, 0);

    job.request(kStateUndoRequested);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(treeOf("C:\\W", true), before);
    EXPECT_EQ(job.log().size(), kStandardLog.size() + 1);
    EXPECT_EQ(job.log().back(), "4 ");
    EXPECT_EQ(job.records()[1].Comment & ~kLogFingerprint, kLogHasBackup | kLogUndone);
    EXPECT_EQ(job.header().State, 0);

    // By now these are somebody else's files, whatever the old records say.
    put("C:\\W\\APP\\B.TXT", "mine");
    put("C:\\W\\A.001", "another job's backup");
    const Tree later = treeOf("C:\\W");
    job.request(kStateUndoRequested);
    job.request(kStateCleanupRequested);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(treeOf("C:\\W"), later);
    const Texts log = job.log();
    EXPECT_EQ(Texts(log.end() - 2, log.end()),
              (Texts{"7 Nothing Found to Undo", "7 Nothing Found to Cleanup"}));
    EXPECT_EQ(job.header().State, 0);
}

TEST_P(RunTest, AnUndoSetsAsideWhatTheJobDidNotWrite) {
    addStandardActions();
    put("C:\\W\\GONE.TXT", "gone");
    put("C:\\W\\A.TXT.SAV", "earlier");
    job.add(deletion("C:\\W\\GONE.TXT"));
    job.copy("C:\\SRC\\B.TXT", copyTo("C:\\W"));
    job.add(replacement("C:\\W\\B.TXT", "b", "edited by the job, without a backup", 0));
    job.copy("C:\\SRC\\B.TXT", copyTo("C:\\W\\CANCELLED"));
    job.onNotify = [](DlNotification code, std::uint16_t, LPARAM, LPARAM p2) {
        return code != kDlFileStarts || !contains(fromParam<const char>(p2), "CANCELLED");
    };
    Tree expected = treeOf("C:\\W");
    ASSERT_EQ(run(), 270);
    for (const char* name : {"A.TXT", "APP\\B.TXT", "AUTOEXEC.BAT", "GONE.TXT", "CANCELLED\\B.TXT"})
        put(joinPath("C:\\W", name), "the user's");

    job.request(kStateUndoRequested);
    EXPECT_EQ(run(), -1);
    expected["APP"] = expected["CANCELLED"] = "<dir>";
    for (const char* name :
         {"A.TXT.SAV2", "APP\\B.TXT.SAV", "AUTOEXEC.BAT.SAV", "GONE.TXT.SAV", "CANCELLED\\B.TXT"})
        expected[name] = "the user's";
    EXPECT_EQ(treeOf("C:\\W"), expected);
    const Texts log = job.log();
    EXPECT_EQ(Texts(log.end() - 2, log.end()),
              (Texts{"7 File changed since the job saved as C:\\W\\A.TXT.SAV2", "4 "}));
}

TEST_F(JobTest, AnUndoWhoseLogHasNotReachedTheQueueDoesNoHarmTheNextTime) {
    put("C:\\SRC\\A.TXT", "a reinstalled file has the size and time of its original");
    must(createDirectories("C:\\W"));
    must(copyFile("C:\\SRC\\A.TXT", "C:\\W\\A.TXT"));
    const Tree before = treeOf("C:\\W", true);
    job.add(deletion("C:\\W\\A.TXT"));
    job.copy("C:\\SRC\\A.TXT", copyTo("C:\\w"));
    ASSERT_EQ(job.run(), 0);
    job.request(kStateUndoRequested);
    ASSERT_EQ(TDQSETDISTRIBDATDIR(queue, "C:\\TEMP"), 0);
    TransferFile file;
    ASSERT_EQ(file.create("C:\\TEMP\\LOG.TRF", "LOG"), kTFileOk);

    // A host that does not consult the station's cache.
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(job.run(&file), -1);
        EXPECT_EQ(treeOf("C:\\W", true), before);
    }

    // With the cached header the request counts as served, and the job runs, as it may when it recurs.
    TDQ_LOGHEADER header{.Job_ID = job.job.JobID, .Nic = job.station};
    ASSERT_EQ(TDQDISTRIBCACHEGETNEWESTHEADER(queue, &header), 0);
    EXPECT_EQ(header.State, 0);
    EXPECT_EQ(DL_PROCESSACTIONS(0, queue, &file, &job.job, &job.station, nullptr, &header, nullptr, nullptr),
              0);
}

TEST_P(RunTest, AnErrorUndoesThisRunOnly) {
    addStandardActions();
    ASSERT_EQ(run(), 0);
    const Tree before = treeOf("C:\\W", true);
    job.job.Status |= kJobUndoOnError;
    job.add(execution("X"));
    EXPECT_EQ(run(), 270);
    EXPECT_EQ(treeOf("C:\\W", true), before);
    const Texts log = job.log();
    EXPECT_EQ(Texts(log.end() - 2, log.end()), (Texts{"5 Unable to execute X: File not found", "4 "}));

    // Even when the start of the run is not logged.
    const std::uint32_t mask = DL_SETFEEDBACKFILTERMASK(0, ~1u);
    EXPECT_EQ(run(), 270);
    EXPECT_EQ(DL_SETFEEDBACKFILTERMASK(0, mask), ~1u);
    EXPECT_EQ(treeOf("C:\\W", true), before);
    EXPECT_EQ(std::ranges::count(job.log(), kStart), 2);
}

TEST_P(RunTest, ACleanupDeletesTheBackups) {
    addStandardActions();
    ASSERT_EQ(run(), 0);
    job.request(kStateCleanupRequested);
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(fileExists("C:\\W\\A.001") || fileExists("C:\\W\\AUTOEXEC.001"));
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "new");
    EXPECT_EQ(job.log().back(), "13 ");
    EXPECT_EQ(job.records()[1].Comment & ~kLogFingerprint, kLogHasBackup | kLogBackupGone);
    EXPECT_EQ(job.header().State, 0);
}

TEST_P(RunTest, UndoneRecordsCanBeDeletedAndACleanupStillFollows) {
    addStandardActions();
    job.job.Status |= kJobDeleteUndoneRecords;
    const Tree before = treeOf("C:\\W");
    ASSERT_EQ(run(), 0);
    job.request(kStateUndoRequested);
    job.request(kStateCleanupRequested);
    job.onNotify = [&](auto...) {
        job.records();  // A host may use the queue, which moves its current record.
        return 1;
    };
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(treeOf("C:\\W"), before);
    EXPECT_EQ(job.log(), (Texts{"4 ", "7 Nothing Found to Cleanup"}));
}

TEST_P(RunTest, AFailedUndoKeepsTheBackupAndCanBeRepeated) {
    addStandardActions();
    const Tree before = treeOf("C:\\W");
    ASSERT_EQ(run(), 0);
    File inUse = must(File::open("C:\\W\\A.TXT"));
    job.request(kStateUndoRequested);
    job.request(kStateCleanupRequested);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(job.log().back(), "5 Original File Destroyed during Undo C:\\W\\A.TXT (001)");
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "new");
    EXPECT_EQ(contentsOf("C:\\W\\A.001"), "old");

    inUse.close();
    job.request(kStateUndoRequested);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(treeOf("C:\\W"), before);
}

TEST_P(RunTest, WhatHappensInAPackageCountsForTheJob) {
    put("C:\\W\\A.TXT", "old");
    job.job.Status |= kJobUndoOnError;
    const std::uint32_t outer = addPackage("OUTER"), inner = addPackage("INNER");
    job.add(use("OUTER"));
    job.add(execution("NEVER"));
    job.add(use("INNER"), outer);
    job.add(deletion("C:\\W\\A.TXT"), inner);
    job.add(use("OUTER"), inner);
    EXPECT_EQ(run(), 270);
    EXPECT_EQ(job.log(), (Texts{kStart, "10 C:\\W\\A.TXT (001)", "5 Package OUTER includes itself", "4 "}));
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"A.TXT", "old"}}));
}

TEST_P(RunTest, APackageThatIsGoneFailsTheJob) {
    put("C:\\W\\A.TXT", "old");
    job.add(use("MISSING"));
    job.add(deletion("C:\\W\\A.TXT"));
    EXPECT_EQ(run(), 270);
    EXPECT_EQ(job.log(), (Texts{kStart, "5 Unable to find package MISSING"}));
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"A.TXT", "old"}}));
}

TEST_P(RunTest, TooLittleSpaceRunsNoAction) {
    job.add(execution("NEVER"));
    job.job.Status |= kJobCheckSpace;
    job.job.SpaceAvail = 0xFFFF'FFFF;
    job.job.Drive = 3;
    EXPECT_EQ(run(), 270);
    EXPECT_TRUE(contains(job.log().back(), "5 Not enough space on C: drive ("));

    TDQ_LOGHEADER header = job.header();
    header.State = kStateInProgress;
    ASSERT_EQ(TDQLOGHEADERUPDATE(queue, &header), 0);
    job.job.Drive = 1;
    EXPECT_EQ(run(), 270);
    const Texts log = job.log();
    EXPECT_EQ(
        Texts(log.begin() + 2, log.end()),
        (Texts{kStart, "5 Unable to determine available space on A: drive", "5 Incomplete Job Detected"}));
    EXPECT_EQ(job.header().State, 0);
}

TEST_P(RunTest, AJobMayBeRefusedUntilItIsForced) {
    UiDriver ui;
    MessageAction message;
    message.options = MessageAction::kShow;
    message.text.assignCut("100%s ready?");
    job.add(message);
    job.job.Status |= kJobMayRefuse | kJobForce;
    job.job.NumRetryIfRefused = 1;

    ui.answer(IDCANCEL);
    EXPECT_EQ(run(), 270);
    const ShownMessage shown = ui.takeMessage();
    EXPECT_EQ(shown.caption + ": " + shown.text, "T: 100%s ready?");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.takeMessage().style, MB_OK);
    EXPECT_EQ(job.log(), (Texts{kStart, "6 Job was refused", kStart,
                                "7 Job was forced, refuse limit of 1 exceeded", kCompleted}));
}

TEST_F(JobTest, OnBehalfOfAServerNoMessageIsShownAndItsNameFillsPaths) {
    site.addShare("\\\\FS1\\APPS");
    put("\\\\FS1\\APPS\\OLD.TXT", "old");
    MessageAction message;
    message.options = MessageAction::kShow | MessageAction::kShownByHost;
    job.add(message);
    job.add(deletion("\\\\*\\APPS\\OLD.TXT"));
    job.recipient.Object = Net_MakeObject(kNetObjectServer, "FS1").value();

    int messages = 0;
    for (const std::uint16_t isProxy : {0, 1}) {
        job.onNotify = [&](DlNotification code, std::uint16_t, LPARAM p1, LPARAM) {
            if (code == kDlServerProxyQuery) *fromParam<std::uint16_t>(p1) = isProxy;
            messages += code == kDlShowMessage;
            return 1;
        };
        EXPECT_EQ(job.run(), 0);
        EXPECT_EQ(fileExists("\\\\FS1\\APPS\\OLD.TXT"), !isProxy);
    }
    EXPECT_EQ(messages, 1);
}

TEST_F(JobTest, AResetIsLoggedAndOnlyRecorded) {
    TDQ_LOGHEADER header{.Job_ID = job.job.JobID, .Nic = job.station, .State = kStateInProgress};
    ASSERT_EQ(TDQLOGHEADERUPDATE(queue, &header), 0);
    EXPECT_EQ(
        DL_CLOSEACTIONLOG(0, queue, nullptr, &job.job, &job.station, nullptr, &header, nullptr, nullptr), 0);
    EXPECT_EQ(job.header().State, 0);

    int closings = 0;
    job.onNotify = [&](DlNotification code, auto...) { return closings += code == kDlQueueClosed; };
    const auto reboot = [&](std::uint32_t flags) {
        job.job.Status = flags;
        return DL_REBOOT(queue, nullptr, &job.job, nullptr, &header, &job.station, job.notifyProc(), &job);
    };
    EXPECT_EQ(reboot(kJobReboot), 0);
    EXPECT_EQ(reboot(kJobResetAfter), 263);
    EXPECT_EQ(requestedReset(), Reset::kNone);
    EXPECT_EQ(job.log(),
              (Texts{"2 Reboot - Assumed Job Completed Successfully", "7 Resetting Workstation..."}));

    EXPECT_EQ(reboot(kJobResetAfter | kJobRestartWindows | kJobReboot), 263);
    EXPECT_EQ(requestedReset(), Reset::kRestartWindows);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(job.run(), 270) << "a job that cannot be read has not succeeded";
}

TEST_F(JobTest, AHostCanLogAndPerformWithAContextOfItsOwn) {
    TDQ_LOGHEADER header;
    DL_CONTEXT context{.queue = queue, .job = &job.job, .station = &job.station, .header = &header};
    _DL_ADDLOGRECORD(&context, LogType::kEdit, LogSeverity::kNormal, 1, "C:\\A.B\\C.007", "%s%300d", "x", 1);
    _DL_ADDLOGRECORD(&context, LogType{15}, LogSeverity::kNormal, 0, nullptr, "of no type");

    DeleteAction cut = deletion("C:\\W\\*.*");
    std::ranges::fill(cut.search.application.fileName.chars, 'A');
    TDQ_ACTION action = TDQ_ACTION::from(cut);
    EXPECT_EQ(ACTIONRECORDCALLBACK(0, &action, 0, &context, nullptr), 0);
    EXPECT_EQ(job.log(), (Texts{"11 x" + std::string(249, ' ') + " (007)", "5 Action 0 is damaged"}));
}

}  // namespace
}  // namespace tamrel
