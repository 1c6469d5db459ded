#include "base/faults.h"
#include "base/file_system.h"
#include "queue_fixture.h"
#include "teftfile/transfer_file.h"
#include "testing/child_process.h"

namespace tamrel {
namespace {

using LogTest = QueueTest;

TEST_F(LogTest, TheHeaderSumsUpItsRecords) {
    const TDQ_JOB job = addJob("T");
    for (const LogType type : {LogType::kError, LogType::kRefused, LogType::kJobComplete, LogType::kError})
        log(job, type);
    TDQ_LOGHEADER header = headerOf(job);
    EXPECT_EQ(header.UserName, "ALICE");
    EXPECT_EQ(header.completed(), Timestamp::now());
    EXPECT_EQ(std::tuple(+header.NumErrors, +header.NumRefuses, +header.TotalEntries), std::tuple(1, 0, 4u));
    EXPECT_EQ(TDQLOGHEADERADD(queue, &header), 30);

    header.Last_ID = 1;
    header.State = kStateUndoRequested;
    ASSERT_EQ(TDQLOGHEADERUPDATE(queue, &header), 0);
    EXPECT_EQ(log(job, LogType::kJobRestart).Entry_ID, 5u);
    EXPECT_EQ(headerOf(job).State, kStateUndoRequested | kStateRestarted);
    log(job, LogType::kUndoComplete);
    EXPECT_EQ(headerOf(job).State, 0);

    EXPECT_EQ(TDQLOGHEADERDELETE(queue, &header), 0);
    EXPECT_EQ(TDQLOGHEADERGET(queue, &header), 23);
    EXPECT_EQ(logOf(job), Texts{});
}

TEST_F(LogTest, AWalkBackwardsSurvivesDeletesAndAddsAndStaysInItsLog) {
    const TDQ_JOB before = addJob("before"), job = addJob("T"), after = addJob("after");
    log(before, LogType::kCopy);
    log(after, LogType::kCopy);
    TDQ_LOGRECORD record = recordOf(job);
    EXPECT_EQ(TDQLOGRECORDDELETE(queue, &record), 24);
    for (const char* text : {"1", "2", "3"}) log(job, LogType::kCopy, text);

    for (TdqStatus at = TDQLOGRECORDFINDLAST(queue, &record); at == 0;
         at = TDQLOGRECORDFINDPREV(queue, &record)) {
        log(job, LogType::kGeneral, "saw " + record.Text.str());
        if (record.Text == "2") {
            EXPECT_EQ(TDQLOGRECORDDELETE(queue, &record), 0);
            EXPECT_EQ(TDQLOGRECORDDELETE(queue, &record), -1);
        } else {
            record.Text.assignCut("\xE9");
            EXPECT_EQ(TDQLOGRECORDWRITE(queue, &record), 0);
        }
    }
    EXPECT_EQ(logOf(job), (Texts{"\xE9", "\xE9", "saw 3", "saw 2", "saw 1"}));
    EXPECT_EQ(headerOf(job).TotalEntries, 5u);

    TDQ_LOGHEADER header;
    EXPECT_EQ(TDQLOGHEADERFINDFIRST(queue, job.JobID, &header), 0);
    EXPECT_EQ(TDQLOGHEADERFINDNEXT(queue, job.JobID, &header), -1);
    EXPECT_EQ(TDQLOGHEADERFINDFIRST(queue, after.JobID, &header), 0);
    EXPECT_EQ(TDQLOGHEADERFINDNEXT(queue, after.JobID, &header), 23);
}

TEST_F(LogTest, WritersOfOneLogNeverShareAnEntry) {
    const TDQ_JOB job = addJob("T");
    TDQCLOSEQUEUE(queue);
    const auto write = [&] {
        int failures = TDQOPENQUEUE(path.c_str(), &queue);
        TDQ_LOGRECORD record = recordOf(job, LogType::kCopy);
        for (int i = 0; i < 60; ++i) failures |= TDQLOGRECORDADD(queue, &record);
        return failures;
    };
    ChildProcess first(write), second(write);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(first.wait() | second.wait(), 0);
    EXPECT_EQ(logOf(job).size(), 180u);
}

TEST_F(LogTest, AnAddThatIsNotStoredSaysSo) {
    const TDQ_JOB job = addJob("T");
    TDQ_LOGRECORD record = recordOf(job, LogType::kCopy);
    injectFault(Fault::kDiskFull, 1);
    EXPECT_EQ(TDQLOGRECORDADD(queue, &record), -1);
    EXPECT_TRUE(clearFault());
}

TEST_F(LogTest, ALogGoesOnAfterItsWriterHasDied) {
    const TDQ_JOB job = addJob("T");
    log(job, LogType::kCopy, "first");
    char path[kMaxPathLength];
    TDQGETQUEUENAME(queue, path, sizeof path);
    TDQCLOSEQUEUE(queue);
    must(copyFile(path, "C:\\FRESH.TDQ"));

    int survived = 0;
    for (int nth = 1, outcome = kKilled; outcome == kKilled; ++nth) {
        SCOPED_TRACE(nth);
        must(copyFile("C:\\FRESH.TDQ", path));
        TDQ_LOGRECORD record = recordOf(job, LogType::kCopy);
        outcome = runInChild([&] {
            TDQOPENQUEUE(path, &queue);
            injectFault(Fault::kKill, nth);
            return TDQLOGRECORDADD(queue, &record);
        });
        if (TDQOPENQUEUE(path, &queue) != 0) continue;  // The engine asks for a rebuild.
        ++survived;
        log(job, LogType::kCopy, "last");
        EXPECT_EQ(logOf(job).back(), "last");
        for (TdqStatus at = TDQLOGRECORDFINDLAST(queue, &record); at == 0;)
            at = TDQLOGRECORDFINDPREV(queue, &record);
        EXPECT_EQ(record.Text, "first");
        TDQCLOSEQUEUE(queue);
    }
    EXPECT_GT(survived, 4);
}

class TransferTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        job = addJob("T");
        ASSERT_EQ(file.create("C:\\LOG.TRF", "LOG"), kTFileOk);
    }
    void write(const TDQ_LOGRECORD& record, std::uint16_t subtype) {
        EXPECT_EQ(file.writeRecord(kTransferLogRecord, subtype, bytesOf(record)), kTFileOk);
    }
    void write(const TDQ_LOGHEADER& header) {
        EXPECT_EQ(file.writeRecord(kTransferLogHeader, kTransferChanged, bytesOf(header)), kTFileOk);
    }

    TDQ_JOB job;
    TransferFile file;
};

TEST_F(TransferTest, MergesByExactEntryHoweverOftenItIsApplied) {
    EXPECT_EQ(TDQLOGPROCESSTFILE(queue, &file, "LON"), 0);
    TDQ_LOGRECORD missing = log(job, LogType::kCopy, "missing"), undone = log(job, LogType::kCopy, "\xE9");
    TDQ_LOGRECORD clash = log(job, LogType::kCopy, "ours"), deleted = log(job, LogType::kCopy, "deleted");
    log(job, LogType::kCopy, "next");
    ASSERT_EQ(TDQLOGRECORDDELETE(queue, &missing), 0);

    TDQ_LOGHEADER header = headerOf(job);
    TDQ_LOGRECORD added = recordOf(job, LogType::kUndoComplete, "added");
    ASSERT_EQ(TDQLOGRECORDADDPREP(queue, &added, &header), 0);
    undone.Comment = clash.Comment = kLogUndone;
    clash.Text.assignCut("theirs");
    write(header);
    ASSERT_EQ(file.writeRecord(kTFileEndMark, 0, {}), kTFileOk);
    for (const TDQ_LOGRECORD& record : {missing, undone, clash, added}) write(record, kTransferChanged);
    write(deleted, kTransferDeleted);

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(TDQLOGPROCESSTFILE(queue, &file, "LON"), 0);
        EXPECT_EQ(logOf(job), (Texts{"missing", "\xE9", "ours", "next", "added"}));
    }
    undone.Comment = 0;
    ASSERT_EQ(TDQLOGRECORDFINDFIRST(queue, &undone), 0);
    ASSERT_EQ(TDQLOGRECORDFINDFIRST(queue, &clash), 0);
    EXPECT_TRUE(undone.has(kLogUndone));
    EXPECT_FALSE(clash.has(kLogUndone));
}

TEST_F(TransferTest, EachFileHasItsOwnSite) {
    TDQ_LOGHEADER header{.Job_ID = job.JobID, .Nic = station};
    write(header);
    for (const char* from : {"LON", "PAR"}) {
        ASSERT_EQ(TDQLOGPROCESSTFILE(queue, &file, from), 0);
        TdqPosition position = 0;
        TdqSiteId stored;
        ASSERT_EQ(TDQLOGHEADERGETID(queue, &header, &position), 0);
        ASSERT_EQ(TDQLOGHEADERREADEX(queue, &header, position, &stored), 0);
        EXPECT_EQ(stored, from);
    }
}

TEST_F(TransferTest, AMalformedRecordEndsIt) {
    TDQ_LOGRECORD endless = recordOf(job);
    std::ranges::fill(endless.Text.chars, 'x');
    const std::pair<Bytes, int> cases[] = {{Bytes(351), kTFileBadFormat},
                                           {Bytes(353), kTFileBufferTooSmall},
                                           {toBytes(bytesOf(endless)), kTFileBadFormat}};
    for (const auto& [data, expected] : cases) {
        ASSERT_EQ(file.create("C:\\LOG.TRF", "LOG"), kTFileOk);
        write(recordOf(job, LogType::kCopy, "sound"), kTransferChanged);
        ASSERT_EQ(file.writeRecord(kTransferLogRecord, kTransferChanged, data), kTFileOk);
        EXPECT_EQ(TDQLOGPROCESSTFILE(queue, &file, "LON"), expected);
        EXPECT_EQ(logOf(job), Texts{"sound"});
    }
}

class CacheTest : public QueueTest {
protected:
    /// Completes a job as a station does whose log is still in a transfer file.
    void completeInCache(const TDQ_JOB& job) {
        TDQ_LOGHEADER header{.Job_ID = job.JobID, .Nic = station};
        TDQ_LOGRECORD record = recordOf(job, LogType::kJobComplete);
        EXPECT_EQ(TDQSETDISTRIBDATDIR(queue, "C:\\AGENT\\DATA"), 0);
        EXPECT_EQ(TDQLOGRECORDADDPREP(queue, &record, &header), 0);
        EXPECT_EQ(TDQDISTRIBCACHELOGHEADER(queue, &header), 0);
    }

    const std::string cache = "C:\\AGENT\\DATA\\DISTRIB.DAT";
};

TEST_F(CacheTest, StandsInUntilTheQueueHasCaughtUp) {
    const TDQ_JOB job = addJob("T");
    completeInCache(job);
    const std::uint64_t size = must(fileInfo(cache)).size;
    completeInCache(job);
    EXPECT_EQ(must(fileInfo(cache)).size, size);
    EXPECT_EQ(due(), Texts{});

    log(job, LogType::kJobRestart);
    EXPECT_EQ(due(), Texts{"T"});
    TDQ_LOGHEADER header = headerOf(job);
    EXPECT_EQ(TDQDISTRIBCACHEGETNEWESTHEADER(queue, &header), -1);
}

TEST_F(CacheTest, ForgetsOldEntriesAndTheSitesDeletedJobs) {
    completeInCache(TDQ_JOB{.JobID = 9999});
    EXPECT_EQ(TDQDISTRIBCACHEINIT(queue, "LON"), 0);
    EXPECT_TRUE(fileExists(cache));
    EXPECT_EQ(TDQDISTRIBCACHEINIT(queue, ""), 0);
    EXPECT_FALSE(fileExists(cache));

    completeInCache(addJob("T"));
    clock.set({2030, 7, 1, 11, 59, 59});
    EXPECT_EQ(TDQDISTRIBCACHEINIT(queue, ""), 0);
    EXPECT_TRUE(fileExists(cache));
    clock.advanceSeconds(1);
    EXPECT_EQ(TDQDISTRIBCACHEINIT(queue, ""), 0);
    EXPECT_FALSE(fileExists(cache));
}

}  // namespace
}  // namespace tamrel
