// What becomes of the job queue, the metering files and the application database, seen through their own
// libraries.

#include "apprec/application_database.h"
#include "converter_test.h"
#include "swinv/swinv.h"
#include "tdq/tdq.h"
#include "vellsl/record_cursor.h"
#include "vellsl/vellsl.h"

namespace tamrel::taconv {
namespace {

using ::testing::MatchesRegex;

// The filter takes each row, so the size of the result is the number of rows that the tests
// compare.
template <class Row>
std::vector<Row> rowsOf(PSP* file, const tdb::TableDefinition<Row>& table, std::uint32_t index) {
    return vellsl::RecordCursor(file, table).collect(index, "", [](const Row&) { return true; }).value();
}

// Each test starts with a freshly converted queue, open in the queue library. A fatal failure
// during the setup keeps the test's body from running.
class QueueTest : public ConverterTest {
protected:
    void SetUp() override {
        writeJobQueue(path);
        ASSERT_TRUE(convertDatabase({path}));
        ASSERT_EQ(TDQINIT(), 0);
        ASSERT_EQ(TDQOPENQUEUE(path.c_str(), &queue), 0);
    }
    void TearDown() override {
        // The reverse of the setup: the queue is closed while the library is still initialised.
        TDQCLOSEQUEUE(queue);
        TDQDONE();
    }

    const std::string path = data("jobs.dst");
    TDQ_QUEUE queue = 0;
};

TEST_F(QueueTest, JobsKeepTheirIdsAndOrderAndAllElseGetsIdsBeyondTheOldOnes) {
    TDQ_JOB job;
    // The calls give 0 for success, so the whole is false only if both succeed, and the read is
    // skipped if nothing was found.
    ASSERT_EQ(TDQJOBFINDFIRST(queue) || TDQJOBREAD(queue, &job), false);
    // Job 42 comes before 41, which shows that the jobs stand in the queue's own order and not in
    // that of their ids.
    EXPECT_EQ(job.JobID, 42u);
    ASSERT_EQ(TDQJOBFINDNEXT(queue) || TDQJOBREAD(queue, &job), false);
    EXPECT_EQ(job.JobID, 41u);
    EXPECT_EQ(job.Job_Title.str(), "Caf\xE9 menu");
    EXPECT_EQ(job.SpaceAvail, 100u);
    EXPECT_EQ(TDQSUMMARYGET(queue, kTdqSummaryTotalJobs), 2);

    TDQ_RECIP recipient;
    // Finding the first and then the next leaves the second recipient in the record.
    ASSERT_EQ(TDQRECIPFINDFIRST(queue, &job, &recipient) || TDQRECIPFINDNEXT(queue, &job, &recipient), false);
    EXPECT_EQ(recipient.Object.name.str(), "REN\xC9");
    // Jobs keep their ids, so the others are numbered from beyond the old counter and cannot meet
    // them.
    EXPECT_GT(recipient.RecipID, std::uint32_t{OldFile::kIdCounter});

    TDQ_MACHINE machine;
    ASSERT_EQ(TDQMACHINEFINDFIRST(queue, &machine), 0);
    EXPECT_EQ(machine.User_Name.str(), "REN\xC9");
    EXPECT_EQ(machine.UpdateDate, Timestamp::now().date());
}

TEST_F(QueueTest, FilesFollowTheirActionAndALogKeepsItsCounters) {
    std::vector<TDQ_ACTION> actions;
    // Captures nothing, so that it can be passed as a plain function pointer; the list travels
    // through the untyped argument instead. The action is copied out, and 1 asks for the next one.
    const auto takeAction = [](std::uint32_t, TDQ_ACTION* action, std::uint32_t, void* list, void*) {
        static_cast<std::vector<TDQ_ACTION>*>(list)->push_back(*action);
        return 1;
    };
    ASSERT_EQ(TDQACTIONENUM(queue, 41, takeAction, &actions, nullptr), 0);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].as<CopyAction>().destination.str(), "C:\\CAF\xC9");
    EXPECT_EQ(actions[1].as<EditAction>().path.str(), "C:\\\xC9.TXT");
    EXPECT_EQ(actions[1].as<EditAction>().block.str(), "\xE9");

    std::string files;
    const auto takeFile = [](std::uint32_t, TdqPosition, const char* name, std::uint16_t subDir, void* text,
                             void*) {
        static_cast<std::string*>(text)->append(name).append(subDir ? " /S" : "");
        return 1;
    };
    // The id is taken from the enumeration, since actions are numbered anew and it cannot be
    // written down here.
    ASSERT_EQ(TDQFILEENUM(queue, actions[0].ActionID, takeFile, &files, nullptr), 0);
    EXPECT_EQ(files, "S:\\MEN\xDC\\*.* /S");

    TDQ_LOGHEADER header;
    ASSERT_EQ(TDQLOGHEADERFINDFIRST(queue, 41, &header), 0);
    EXPECT_EQ(header.TotalEntries, 2u);
    // The counters are taken over and not worked out again: four errors stand beside two entries.
    // The last id is 4 because the entries do not start at 1; the first one found below is 3.
    EXPECT_EQ(header.NumErrors, 4);
    EXPECT_EQ(header.Last_ID, 4u);
    // The search goes by job and by the value from the header, so both are filled in before the
    // call.
    TDQ_LOGRECORD record{.Job_ID = 41, .Nic = header.Nic};
    ASSERT_EQ(TDQLOGRECORDFINDFIRST(queue, &record), 0);
    EXPECT_EQ(record.Entry_ID, 3u);
    EXPECT_EQ(record.Text.str(), "Caf\xE9");
    // A log record keeps its old date, whereas the machine in the test above is stamped with the
    // day of the conversion.
    EXPECT_EQ(record.UpdateDate.year, 95);
}

TEST_F(ConverterTest, AQueueWithAnUnreadableOrRefusedRecordIsNotReplaced) {
    const More faults[] = {
        [](OldFile& file) {
            file.add({uniqueKey(8, "300000050"), L(0)});
        },
        [](OldFile& file) {
            // The key's first eight digits are hexadecimal: 2a is 42, the same number as in the
            // field after it.
            file.add({uniqueKey(7, "0000002a00000000"), L(42), B({2}, 9)});
        },
    };
    for (const More& fault : faults) {
        writeJobQueue(data("JOBS.DST"), fault);
        EXPECT_EQ(refusalOf(data("JOBS.DST")), "Database Conversion: Error enumerating database records.\n");
        // The refused conversion has left the file there, and the next fault needs a fresh one.
        must(deleteFile(data("JOBS.DST")));
    }
}

TEST_F(ConverterTest, LicensesAndTheirLogGetKeysOfThisSite) {
    const std::string licensePath = data("TADMIN.LIC"), logPath = data("LICENSE.LOG");
    writeLicenses(licensePath);
    writeUsageLog(logPath);
    ASSERT_TRUE(convertDatabase({licensePath}) && convertDatabase({logPath}));

    const LsStart library(licensePath.c_str());
    ASSERT_TRUE(library);
    LICENSE_REC writer;
    ASSERT_EQ(LSFINDLICENSEBYFILENAME("C:\\WRITER.EXE", &writer), kLsSuccess);
    // The digits differ from run to run, so only the shape is checked: the site ID and eight
    // hexadecimal digits.
    EXPECT_THAT(writer.id.str(), MatchesRegex("ABC[0-9A-F]{8}"));
    EXPECT_THAT(
        (std::vector<int>{writer.autobuild, writer.enforce, writer.logUsage, writer.allowReservations}),
        ElementsAre(1, 0, 1, 0));
    // The middle value shows that no license counts as in use after a conversion; the context
    // count below is 0 as well.
    EXPECT_THAT((std::vector<int>{writer.limit, writer.inUse, writer.holdMinutes}), ElementsAre(3, 0, 15));

    const DbSession session;
    Database licenses, log;
    ASSERT_TRUE(openLicenseDatabase(licenses, session, licensePath) && openUsageLog(log, session, logPath));
    const std::vector<AuthorizationRow> entries = rowsOf(licenses, kAuthorizationTable, kAuthorizationById);
    ASSERT_EQ(entries.size(), 2u);
    // The key of an entry begins with the id of its license, so it has to be rewritten along with
    // the new id.
    EXPECT_EQ(entries[0].identification.str(), writer.id.str() + "0001ALICE");
    EXPECT_EQ(entries[1].identification.str(), writer.id.str() + "00040000002A:0080C7123456");
    EXPECT_EQ(entries[1].licenseAddress, writer.address);
    const LsInfoRow info = rowsOf(licenses, kLsInfoTable, kLsInfoById).at(0);
    EXPECT_EQ(info.licenseCount, 2u);
    EXPECT_EQ(info.contextCount, 0u);
    EXPECT_EQ(info.lastReservationSweep.date(), Timestamp::now().date());

    const std::vector<LogRow> rows = rowsOf(log, kLogTable, kLogById);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].event, LogEvent::kRelease);
    EXPECT_THAT(rows[1].id.str(), MatchesRegex("ABC[0-9A-F]{8}"));
    // The accent is 82 here, its code in the DOS code pages, whereas the queue's texts have E9,
    // its code in Windows.
    EXPECT_EQ(rows[1].siteId.str() + rows[1].orderedLicenseId.str() + rows[1].comment.str(), "ABCCaf\x82");
    // Year, month and day take a byte each, and the fourth byte is zero.
    EXPECT_THAT(toBytes(bytesOf(rows[1].date)), ElementsAre(95, 3, 14, 0));
    EXPECT_EQ(rows[1].time, (TimeOfDay{9, 30, 5}));
}

TEST_F(ConverterTest, AnEmptyLicenseDatabaseIsConvertedToo) {
    { const OldFile empty(data("TADMIN.LIC"), "", dbTag("TLIC")); }
    // The block above ends the old file's object before the converter opens the file.
    ASSERT_TRUE(convertDatabase({data("TADMIN.LIC")}));
    const DbSession session;
    Database licenses;
    ASSERT_TRUE(openLicenseDatabase(licenses, session, data("TADMIN.LIC")));
    // The info row must exist even when there is not a single license.
    EXPECT_EQ(rowsOf(licenses, kLsInfoTable, kLsInfoById).size(), 1u);
}

TEST_F(ConverterTest, TheSoftwareInventoryHasItsDatabaseConvertedAndRecounted) {
    writeApplications(data("APPLICAT.DAT"));
    // Nothing here calls the converter directly: opening the database below brings up the
    // question, and this answer starts the conversion.
    ui.answer(IDYES);
    SwinvOpen database;
    ASSERT_TRUE(database);
    EXPECT_EQ(swinvPublisherName(7), "Acme");
    SWINV_INFOREC info;
    // The skip makes the first record the current one, which the read then fetches.
    ASSERT_TRUE(DBRECORDSKIP(database.psp(), appdb::kInfo, kDbFirst) &&
                DBRECORDREAD(database.psp(), appdb::describe(info).data()));
    EXPECT_THAT((std::vector<std::uint32_t>{info.publishers, info.applications, info.mainApplications}),
                ElementsAre(1, 2, 1));
    EXPECT_GT(DBUNIQUEIDGET(database.psp()), OldFile::kIdCounter);
}

}  // namespace
}  // namespace tamrel::taconv
