#include "base/file_system.h"
#include "queue_fixture.h"
#include "tdq/tables.h"
#include "tefdb/table.h"

namespace tamrel {
namespace {

std::string errorText(TdqStatus code) {
    char text[80] = "untouched";
    TDQGETERRORSTRING(code, text, sizeof text);
    return text;
}

TEST_F(QueueTest, TellsItsVersionAndName) {
    std::uint16_t version = 0;
    char tag[4], text[260];
    EXPECT_EQ(TDQGETVERSION(&version, tag, text, 7), 0);
    EXPECT_EQ(version, 256);
    EXPECT_EQ(fieldText(tag), "SCHM");
    EXPECT_STREQ(text, "Tamrel");
    EXPECT_EQ(TDQGETQUEUENAME(queue, text, sizeof text), 0);
    EXPECT_EQ(text, path);
    EXPECT_EQ(errorText(-1), "Unknown Error Occured");
    EXPECT_EQ(errorText(kTdqForeignFormat), "untouched");
}

TEST_F(QueueTest, OpensOnlyAWholeQueue) {
    TDQ_QUEUE other = 77;
    EXPECT_EQ(TDQCREATEQUEUE(path.c_str(), &other), kTdbAddFailed);
    EXPECT_EQ(TDQOPENQUEUE("C:\\NONE.TDQ", &other), kTdqCannotAccess);
    ASSERT_OK(writeFile("C:\\TEXT.TDQ", std::string(9000, 'x')));
    EXPECT_EQ(TDQOPENQUEUE("C:\\TEXT.TDQ", &other), kTdqForeignFormat);
    {
        const tdb::Database half("C:\\HALF.TDQ");
        ASSERT_EQ(TDQCREATEJOBTABLE("C:\\HALF.TDQ", half.handle()), 0);
        ASSERT_EQ(TDQCREATEQUERYINFOTDB(half.handle()), 0);
    }
    EXPECT_NE(TDQOPENQUEUE("C:\\HALF.TDQ", &other), 0);
    EXPECT_EQ(other, 0);
}

TEST_F(QueueTest, AWriteProtectedQueueCanStillBeRead) {
    const TDQ_JOB job = addJob("Welcome");
    ASSERT_EQ(TDQCLOSEQUEUE(queue), 0);
    ASSERT_OK(setReadOnly(path, true));
    EXPECT_NE(TDQOPENQUEUE(path.c_str(), &queue), 0);
    ASSERT_EQ(TDQOPENQUEUEFORREADING(path.c_str(), &queue), 0);
    TDQ_JOB found;
    EXPECT_EQ(TDQFINDJOB(queue, job.JobID, &found), 1);
    EXPECT_EQ(found.Job_Title.str(), "Welcome");
    EXPECT_NE(TDQJOBDELETE(queue, &found), 0);
    EXPECT_EQ(TDQFINDJOB(queue, job.JobID, nullptr), 1);
    ASSERT_OK(setReadOnly(path, false));
}

TEST_F(QueueTest, StoresOemAndWhatOnlyTheTableHas) {
    TDQ_JOB job = addJobForNobody("Caf\xE9");
    const TDQ_RECIP server = addRecipient(job, kNetObjectServer, "B\xDCRO", "CHI");
    job.Frequency = Frequency::kMonthly;
    ASSERT_EQ(TDQJOBUPDATEWANERR(queue, &job, 3, 44), 0);
    ASSERT_EQ(TDQJOBUPDATE(queue, &job), 0);

    const tdb::Database database(path);
    TEFDB* const jobs = database.handle();
    ASSERT_EQ(TDQSETJOBTABLE(jobs, path.c_str(), nullptr), 0);
    ASSERT_EQ(TDBRECORDSKIP(jobs, 1, kDbFirst), 0);
    ASSERT_EQ(TDBRECORDREAD(jobs), 0);
    SCHMFIELDDETAILS title, nextEvent;
    ASSERT_EQ(SCHMGETFIELDINFO(jobs, 0, &title, title.kSize), 0);
    ASSERT_EQ(SCHMGETFIELDINFO(jobs, 5, &nextEvent, title.kSize), 0);
    EXPECT_STREQ(static_cast<const char*>(title.field->lpValue), "Caf\x82");
    EXPECT_EQ(static_cast<const TDBDATETIME*>(nextEvent.field->lpValue)->time, (Timestamp{130, 7, 1}));

    TDQ_JOB read;
    std::uint16_t status = 0, type = 0;
    ASSERT_EQ(TDQJOBRECORDREAD(queue, &read, TDBRECORDGET(jobs), &status, &type), 0);
    EXPECT_EQ(std::tuple(read.Job_Title.str(), status, type), std::tuple("Caf\xE9", 3, 44));

    TEFDB* opened = nullptr;
    ASSERT_EQ(TDQSETRECIPTABLE(jobs, path.c_str(), &opened), 0);
    const tdb::Handle recipients(opened);
    TDQ_RECIP found;
    EXPECT_EQ(FINDJOB(jobs, job.JobID + 100, nullptr), 0);
    ASSERT_EQ(GETRECIPRECORD(opened, server.RecipID, &found), 1);
    EXPECT_EQ(toBytes(bytesOf(found)), toBytes(bytesOf(server)));
}

TEST_F(QueueTest, WalksJobsByPriorityWhileTheyChange) {
    TDQ_JOB moved = addJob("moved", JobPriority::kLow);
    addJob("b");
    addJob("c");
    moved.Priority = JobPriority::kHigh;
    ASSERT_EQ(TDQJOBUPDATE(queue, &moved), 0);

    Texts titles;
    for (TdqStatus status = TDQJOBFINDFIRST(queue); status == 0; status = TDQJOBFINDNEXT(queue)) {
        TDQ_JOB job;
        ASSERT_EQ(TDQJOBREAD(queue, &job), 0);
        titles.push_back(job.Job_Title.str());
        if (job.Job_Title == "b") {
            EXPECT_EQ(TDQJOBDELETE(queue, &job), 0);
        }
    }
    EXPECT_EQ(titles, (Texts{"moved", "b", "c"}));

    const auto remove = [](TDQ_JOB* job, void* handle, void*) -> int {
        return TDQJOBDELETE(*static_cast<TDQ_QUEUE*>(handle), job) == 0;
    };
    EXPECT_EQ(TDQJOBENUM(queue, remove, &queue, nullptr), 0);
    EXPECT_EQ(TDQSUMMARYUPDATE(queue, kTdqSummaryRemoveJob), 0);
    EXPECT_EQ(TDQSUMMARYGET(queue, 3), 0);
    EXPECT_EQ(errorText(TDQJOBDELETE(queue, &moved)), "Job Not Found");
    EXPECT_EQ(TDQJOBUPDATE(queue, &moved), 18);
}

TEST_F(QueueTest, NewIdsAvoidThoseThatJobsBroughtAlong) {
    TDQ_JOB kept;
    ASSERT_EQ(TDQJOBASSIGNID(queue, &kept), 0);
    kept.JobID += 1;
    ASSERT_EQ(TDQJOBADD(queue, &kept), 0);
    TDQ_PACKAGE package;
    ASSERT_EQ(TDQPACKAGEASSIGNID(queue, &package), 0);
    EXPECT_GT(package.PackageID, kept.JobID);
}

TEST_F(QueueTest, DeletingAJobLeavesNothingOfItAndAllOfOthers) {
    const auto fill = [&](const TDQ_JOB& job) {
        for (const std::uint16_t sequence : {0, 1}) {
            TDQ_ACTION copy = TDQ_ACTION::from(CopyAction());
            EXPECT_EQ(TDQACTIONADDTOJOB(queue, job.JobID, &copy, sequence), 0);
            EXPECT_EQ(TDQFILEADDTOACTION(queue, copy.ActionID, 1, "C:\\*.*"), 0);
            addRecipient(job, kNetObjectGroup, "SALES");
            log(job, LogType::kCopy, "x");
        }
        return job;
    };
    const TDQ_JOB kept = fill(addJob("kept"));
    const std::int32_t records = TDBRECORDCOUNT(tdb::Database(path).handle());
    const TDQ_JOB gone = fill(addJob("gone"));
    EXPECT_EQ(TDQJOBDELETE(queue, &gone), 0);
    EXPECT_EQ(TDBRECORDCOUNT(tdb::Database(path).handle()), records);
    EXPECT_EQ(logOf(kept).size(), 2u);
}

TEST_F(QueueTest, KeepsRecipientsByJob) {
    const TDQ_JOB other = addJob("other"), job = addJob("job");
    TDQ_RECIP bob = addRecipient(job, kNetObjectUser, "BOB");
    EXPECT_EQ(TDQRECIPFINDFIRSTREMOTE(queue, &job, ""), 0);
    ASSERT_TRUE(bob.setSiteId("LON"));
    EXPECT_EQ(TDQRECIPUPDATE(queue, &bob), 0);
    EXPECT_EQ(TDQRECIPFINDFIRSTREMOTE(queue, &job, ""), 1);
    EXPECT_EQ(TDQRECIPUPDATEBYNAME(queue, "bob", &job), 0);
    EXPECT_EQ(TDQRECIPDELETEBYNAME(queue, "alice", &job), 0);

    TDQ_RECIP found;
    ASSERT_EQ(TDQRECIPFINDFIRST(queue, &job, &found), 0);
    EXPECT_EQ(found.siteId(), "LON");
    EXPECT_EQ(TDQRECIPFINDNEXT(queue, &job, &found), -1);
    EXPECT_EQ(TDQRECIPDELETE(queue, &bob), 0);
    EXPECT_EQ(TDQRECIPDELETE(queue, &bob), 18);
    EXPECT_EQ(due(), Texts{"other"});

    bob.Object.server.assignCut(std::string(62, 'S'));
    EXPECT_EQ(TDQRECIPADDTOJOB(queue, &other, &bob), -1);
}

TEST_F(QueueTest, HandsOutActionsInSequenceAndRefusesMalformedOnes) {
    for (const std::uint16_t sequence : {300, 2, 17}) {
        MessageAction message;
        message.text.assignCut("\xE9" + std::to_string(sequence));
        TDQ_ACTION action = TDQ_ACTION::from(message);
        ASSERT_EQ(TDQACTIONADDTOJOB(queue, 5, &action, sequence), 0);
    }
    Texts texts;
    const auto note = [](std::uint32_t, TDQ_ACTION* action, std::uint32_t, void* list, void*) {
        static_cast<Texts*>(list)->push_back(action->as<MessageAction>().text.str());
        return 1;
    };
    EXPECT_EQ(TDQACTIONENUM(queue, 4, note, &texts, nullptr), 0);
    EXPECT_EQ(TDQACTIONENUM(queue, 5, note, &texts, nullptr), 0);
    EXPECT_EQ(texts, (Texts{"\3512", "\35117", "\351300"}));

    TDQ_ACTION action;
    std::uint32_t size = 100;
    EXPECT_EQ(TDQACTIONFINDFIRST(queue, 5, &action, &size), -1);
    ASSERT_EQ(TDQACTIONFINDFIRST(queue, 5, &action, &size), 0);
    ASSERT_EQ(TDQACTIONFINDNEXT(queue, 5, &action, &size), 0);
    EXPECT_EQ(action.as<MessageAction>().text, "\20217");

    for (const std::uint32_t length : {0u, 8u, 2508u, ~0u}) {
        action.length = length;
        EXPECT_EQ(TDQACTIONADDTOJOB(queue, 6, &action, 0), -1) << length;
    }
    DeleteAction endless;
    std::ranges::fill(endless.path.chars, 'x');
    action = TDQ_ACTION::from(endless);
    EXPECT_EQ(TDQACTIONADDTOJOB(queue, 6, &action, 0), -1);
    EXPECT_EQ(TDQFILEADDTOACTION(queue, 1, 0, std::string(251, 'x').c_str()), -1);
}

TEST_F(QueueTest, APackageHasAUniqueNameAndTakesItsActionsWithIt) {
    TDQ_PACKAGE package, twin;
    package.Name.assignCut("B\xFCro");
    twin = package;
    ASSERT_EQ(TDQPACKAGEADD(queue, &package), 0);
    EXPECT_EQ(TDQPACKAGEADD(queue, &twin), kTdbAddFailed);
    package.Comments.assignCut("new");
    EXPECT_EQ(TDQPACKAGEUPDATE(queue, &package), 0);
    ASSERT_EQ(TDQFINDPACKAGE(queue, "B\xFCro", &twin), 1);
    EXPECT_EQ(twin.Comments, "new");

    PackageAction itself;
    itself.name = package.Name;
    TDQ_ACTION action = TDQ_ACTION::from(itself);
    ASSERT_EQ(TDQACTIONADDTOJOB(queue, package.PackageID, &action, 0), 0);
    EXPECT_EQ(TDQFINDPACKACTION(queue, "B\xFCro"), 1);
    EXPECT_EQ(TDQPACKAGEDELETE(queue, &package), 0);
    EXPECT_EQ(TDQFINDPACKACTION(queue, "B\xFCro"), 0);
    EXPECT_EQ(TDQPACKAGEDELETE(queue, &package), 18);
}

TEST(ApplicationRecordTest, TheOlderLayoutLiesFourBytesLaterAndLacksTheVersion) {
    SWINV_APPREC current{};
    current.fileName.assignCut("A.EXE");
    current.fileName.chars[20] = 'x';
    current.version = 7;
    SearchBlock old;
    TDQ_COPY_APPREC_NEWTOOLD(&current, &old);
    EXPECT_EQ(ByteReader(bytesOf(old)).seek(82).text(65), "A.EXE");
    TDQ_COPY_APPREC_OLDTONEW(&old, &current);
    EXPECT_EQ(std::tuple(current.fileName.str(), current.fileName.chars[20], current.version.value()),
              std::tuple("A.EXE", '\0', 0u));
}

TEST_F(QueueTest, KeepsOneRecordForEachMachine) {
    TDQ_MACHINE machine{.Nic = station};
    EXPECT_EQ(TDQMACHINEGET(queue, &machine), 23);
    for (const char* user : {"ALICE", "BOB"}) {
        machine.User_Name.assignCut(user);
        ASSERT_EQ(TDQMACHINEUPDATE(queue, &machine), 0);
    }
    machine = {};
    ASSERT_EQ(TDQMACHINEFINDFIRST(queue, &machine), 0);
    EXPECT_EQ(machine.User_Name, "BOB");
    EXPECT_EQ(machine.UpdateDate, (CalendarDate{6, 1, 130}));
    EXPECT_EQ(TDQMACHINEFINDNEXT(queue, &machine), 23);
}

TEST_F(QueueTest, ErrorMarkersOfOtherSitesAndJobsAreLeftAlone) {
    ASSERT_EQ(TDQJOBSETERRINWANTABLE(queue, "AAA", 2, "LON", nullptr), 0);
    ASSERT_EQ(TDQJOBSETERRINWANTABLE(queue, "BBB", 1, "LON", nullptr), 0);
    ASSERT_EQ(TDQJOBADDWANTABLE(queue, "BBB", 1, "PAR", nullptr), 0);
    EXPECT_EQ(TDQJOBSETERRINWANTABLE(queue, "BBB", 1, "PAR", nullptr), kTdbAddFailed);
    EXPECT_EQ(TDQJOBCHECKERRINWANTABLEEX(queue, "AAA", 1), 0);
    EXPECT_EQ(TDQJOBCHECKERRINWANTABLEEX(queue, "AAA", 2), 1);
    EXPECT_EQ(TDQJOBCLEARERRINWANTABLE(queue, "AAA", 0, nullptr, nullptr), 0);
    EXPECT_EQ(TDQJOBCHECKERRINWANTABLE(queue, "AAA", 2, "LON"), 0);
    EXPECT_EQ(TDQJOBCHECKERRINWANTABLE(queue, "BBB", 1, "LON"), 1);

    TDQ_WANJOB sent;
    EXPECT_EQ(TDQWANFINDFIRST(queue, 1, "BB", &sent), -1);
    ASSERT_EQ(TDQWANFINDFIRST(queue, 1, "BBB", &sent), 0);
    ASSERT_EQ(TDQWANFINDNEXT(queue, 1, "BBB", &sent), 0);
    EXPECT_EQ(sent.Key, "BBB00000001PAR");
    EXPECT_EQ(TDQWANDELETEJOB(queue, 1, "BBB"), 0);
    EXPECT_EQ(TDQWANTABLEFINDJOB(queue, "BBB", 1, "PAR", nullptr), -1);
}

TEST_F(QueueTest, AJobArrivesFromItsSiteOnce) {
    TDQ_ORIGSITE origin{.SourceSite = {"LON"}, .SourceID = 9};
    ASSERT_EQ(TDQADDORIGSITETABLE(queue, 1, &origin), 0);
    EXPECT_EQ(TDQADDORIGSITETABLE(queue, 2, &origin), -1);
    ASSERT_EQ(TDQFINDORIGSITEJOB(queue, 9, "LON", &origin), 0);
    EXPECT_EQ(origin.JobID, 1u);

    TDQSETPARENTSITEID(queue, 1);
    TDQSETPARENTSITEID(queue, 2);
    log(addJob("T"), LogType::kCopy);
    const tdb::Database database(path);
    constexpr std::uint32_t kLogByStamp = 18;
    ASSERT_EQ(SCHMSETCURRENTTBL(database.handle(), 11, nullptr), 0);
    EXPECT_EQ(TDBRECORDFIND(database.handle(), kLogByStamp, "RLON", kDbEqual, 0), 0);

    EXPECT_EQ(TDQDELETEORIGSITEJOB(queue, 1), 0);
    EXPECT_EQ(TDQFINDORIGSITE(queue, 1, nullptr), -1);
}

}  // namespace
}  // namespace tamrel
