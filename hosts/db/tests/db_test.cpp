/*
 * Runs the check and rebuild commands as separate programs on a database that each test first
 * damages in its own way. The damage is done through raw file writes, the engine's cursor calls or
 * a child process killed in mid-write. The tests then compare exit status and messages, and often
 * read the file through the table layer to see that its view agrees with the command's. Handles
 * are confined to inner blocks or helpers where a rebuild follows, since it refuses a file that is
 * open elsewhere.
 */
#include "base/faults.h"
#include "base/file.h"
#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "tefdb/table.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

constexpr const char* kPath = "C:\\NAMES.DAT";

struct Person {
    Le32 id;
    FixedText<33> name;
};

// kByName follows on as 2.
enum PersonIndex : std::uint32_t { kById = 1, kByName };
// The first number of each segment is a position in the field list of kPeople: the name, ignoring
// case, then the ID from high to low. Among equal names the highest ID therefore comes first.
constexpr SCHMSEGFLDS kNameSegments[] = {tdb::ascending(1, kIndexStringNoCase),
                                         tdb::descending(0, kIndexLong)};
// The index by name can be unique although names repeat, because the ID is part of its key.
constexpr tdb::Index kIndexes[] = {tdb::unique(kById, kIndexLong), tdb::unique(kByName, kNameSegments)};

// The table's number is 1 as well, which the message about "table 1 (People)" relies on.
const tdb::TableDefinition<Person> kPeople{
    {.number = kById, .name = "People", .label = "People", .indexes = kIndexes},
    {tdb::field(&Person::id, "ID").index(kById), tdb::field(&Person::name, "Name"),
     tdb::segmentedKey("Key", kByName)}};

ProgramRun db(const std::string& command, const std::string& path = kPath) {
    return runProgram("tamrel", {"db", command, path});
}

/// A database of the schema layer with a segmented index.
class DbCommandTest : public SiteTest {
protected:
    void SetUp() override {
        tdb::Database database(kPath);
        ASSERT_EQ(database.create({kPeople}), kTdbOk);
        tdb::Table<Person> people(database, kPeople);
        for (std::uint32_t id = 1; id <= 100; ++id) {
            Person person{id};
            // The names run from "0" to "49" and each occurs twice, for an ID and the ID 50 above
            // it. IDs 50 and 100 both give "0", as 1850 and 3700 are multiples of 50.
            person.name.assignCut(std::to_string(id * 37 % 50));
            ASSERT_EQ(people.add(person), kTdbOk);
        }
    }
};

TEST_F(DbCommandTest, ChecksADatabaseThatIsInUse) {
    // This handle stays open to the end of the test: the check must work beside it, and the
    // rebuild must refuse.
    Database user;
    ASSERT_EQ(BOPEN(user, kPath, 0, nullptr), kDbOk);
    const ProgramRun check = db("check", must(toHostPath(kPath)).native);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_TRUE(contains(check.output, "is sound"));
    EXPECT_FALSE(contains(check.output, "could not be compared"));

    const ProgramRun rebuild = db("rebuild");
    EXPECT_EQ(rebuild.exitStatus, 1);
    EXPECT_TRUE(contains(rebuild.errors, "in use"));
}

TEST_F(DbCommandTest, FindsAndMendsWhatAKilledWriterLeft) {
    {
        constexpr int kFirstRoot = 2;
        File file = must(File::open(kPath, {Access::kReadWrite}));
        must(file.writeAt(4082, Bytes{0xBD, 0x33}));
        // Node 2 starts at 4096 + 2 * 1024 = 6144, so this puts 7, low byte first, at 6152, where
        // the check then finds a wrong link to the previous node.
        must(file.writeAt(4096 + kFirstRoot * 1024 + 8, Bytes{7, 0, 0, 0}));
    }
    const ProgramRun check = db("check");
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_TRUE(contains(check.errors, "at node 2: wrong link to the previous node (-206)"));

    const ProgramRun rebuild = db("rebuild");
    EXPECT_EQ(rebuild.exitStatus, 0) << rebuild.errors;
    EXPECT_TRUE(contains(rebuild.output, "Reading nodes"));
    EXPECT_EQ(db("check").exitStatus, 0);
    tdb::Database database(kPath);
    tdb::Table<Person> people(database, kPeople);
    ASSERT_EQ(people.first(kByName), kTdbOk);
    // The lowest name is "0", held by 50 and 100; the descending ID puts 100 first, which shows
    // that the segmented index kept its order through the rebuild.
    EXPECT_EQ(people.row().id, 100u);
}

/// The record of a person, found by the ID's key, in a file opened for cursor calls.
DbRecordNumber recordOf(PSP* file, std::int32_t id) {
    // With record number 0 the search goes by the key alone. It is expected to return 1, and it
    // leaves the number of the record in recordPointer.
    EXPECT_EQ(CFIND(file, kById, &id, 0, nullptr, 0), 1) << id;
    return file->recordPointer;
}

/// Whether the suite finds each person by the ID, and finds that person.
void expectEveryIdFound(std::uint32_t last = 100) {
    tdb::Database database(kPath);
    tdb::Table<Person> people(database, kPeople);
    for (std::uint32_t id = 1; id <= last; ++id) {
        // Finding a key is not enough: the row is compared too, since a key may lead to another
        // person's record.
        ASSERT_EQ(people.find(kById, Le32(id)), kTdbOk) << id;
        EXPECT_EQ(people.row().id, id);
    }
}

TEST_F(DbCommandTest, MakesTheKeysOfChangedRecordsAnew) {
    {
        // As a writer that died after changing the IDs of six people, but not yet their keys, leaves it.
        Database file;
        ASSERT_EQ(BOPEN(file, kPath, 0, nullptr), kDbOk);
        for (std::int32_t id = 1; id <= 6; ++id) {
            const DbRecordNumber record = recordOf(file, id);
            const std::int32_t changed = id + 1000;
            // The key changes from 1 to 1001, and so on up to 1006, while the record keeps its old
            // ID because no data is passed. Keys and records now disagree for six people.
            ASSERT_EQ(CDELETE(file, kById, &id, record), kDbOk);
            ASSERT_EQ(CDUPADD(file, kById, &changed, record, nullptr, 0), kDbOk);
        }
    }
    const ProgramRun check = db("check");
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_TRUE(contains(check.errors,
                         "of index 1: the index holds a key that the record does not give (-218). "
                         "\"tamrel db rebuild\" makes the keys of every record anew from the record."))
        << check.errors;

    const ProgramRun rebuild = db("rebuild");
    EXPECT_EQ(rebuild.exitStatus, 0) << rebuild.errors;
    // The six keys from 1001 to 1006 are dropped and those from 1 to 6 made from the records, so
    // both counts are 6.
    EXPECT_TRUE(contains(rebuild.output,
                         "Keys dropped that named no record, or that their record does not give: 6."));
    EXPECT_TRUE(contains(rebuild.output, "Keys made anew from their records: 6."));
    EXPECT_EQ(db("check").exitStatus, 0);
    expectEveryIdFound();
    tdb::Database database(kPath);
    tdb::Table<Person> people(database, kPeople);
    EXPECT_NE(people.find(kById, Le32(1005u)), kTdbOk) << "no stale key survives";
}

/// Whether every person that a walk by ID meets is found by that ID, and how many there are.
int consistentPeople() {
    tdb::Database database(kPath);
    // The lookups use a table object of their own, so that they do not move the position or row of
    // the walk.
    tdb::Table<Person> people(database, kPeople), other(database, kPeople);
    int count = 0;
    const TdbStatus walked = people.forEach(kById, [&](Person& person) {
        ++count;
        return other.find(kById, person.id) == kTdbOk && other.row().id == person.id;
    });
    // A failed walk gives -1, which cannot be mistaken for a count of people.
    return walked == kTdbOk ? count : -1;
}

TEST_F(DbCommandTest, AfterAWriterDiesCheckAgreesWithTheSuiteAndRebuildMendsWhatItFinds) {
    const Bytes start = must(readFile(kPath));
    // The loop has no bound of its own. Each round lets the job get one write further, and it ends
    // when the child completes the job before the fault strikes.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE("killed at write " + std::to_string(nth));
        // Each round starts from the same bytes, so that damage from one kill does not carry over
        // to the next.
        must(writeFile(kPath, start));
        // Six IDs change under one lock, as a job of several records does.
        const int outcome = runInChild([&] {
            tdb::Database database(kPath);
            tdb::Table<Person> people(database, kPeople);
            // The fault is set after the database is open, so that the count begins with the job
            // itself.
            injectFault(Fault::kKill, nth);
            const tdb::FileLock lock(database);
            for (std::uint32_t id = 40; id < 46; ++id) {
                if (people.find(kById, Le32(id)) != kTdbOk) return 2;
                people.row().id = id + 1000;
                if (people.update() != kTdbOk) return 2;
            }
            return 0;
        });
        // The child returns 2 when a call of the table layer fails, which would be an error of the
        // test and not a kill.
        ASSERT_NE(outcome, 2);
        if (outcome == 0) break;
        // A file that the check passes must be whole for the suite as well. The IDs may be a
        // mixture of old and new, such as 1040 beside 41, so the number of consistent people is
        // compared and not the IDs.
        if (db("check").exitStatus == 0) {
            EXPECT_EQ(consistentPeople(), 100);
            continue;
        }
        const ProgramRun rebuild = db("rebuild");
        EXPECT_EQ(rebuild.exitStatus, 0) << rebuild.errors;
        EXPECT_EQ(db("check").exitStatus, 0);
        EXPECT_EQ(consistentPeople(), 100);
    }
}

TEST_F(DbCommandTest, CountsOnlyWhatIsReachable) {
    const Bytes sound = must(readFile(kPath));
    const std::string soundOutput = db("check").output;
    // Keeps the text from the record count to the end, to be found again after each repair:
    // neither case may cost a record.
    const std::string records = soundOutput.substr(soundOutput.find("Records: "));
    const std::tuple<std::function<void(PSP*)>, std::string> cases[] = {
        {[](PSP* file) {
             // Only the keys of 10, 11 and 12 go; their records stay and must be found again after
             // the rebuild.
             for (std::int32_t id = 10; id < 13; ++id)
                 ASSERT_EQ(CDELETE(file, kById, &id, recordOf(file, id)), kDbOk);
         },
         "the index lacks a key of the record, so finds and lists miss it (-217)"},
        {[](PSP* file) {
             // The call leaves the count in recordPointer, from which the next line makes one that
             // is 33 too high.
             CGETCNT(file);
             ASSERT_EQ(CSETCNT(file, file->recordPointer + 33), kDbOk);
         },
         "in index 29: the header counts other entries than the file holds (-220)"},
    };
    for (const auto& [damage, finding] : cases) {
        must(writeFile(kPath, sound));
        {
            Database file;
            ASSERT_EQ(BOPEN(file, kPath, 0, nullptr), kDbOk);
            damage(file);
        }
        const ProgramRun check = db("check");
        EXPECT_EQ(check.exitStatus, 1);
        EXPECT_TRUE(contains(check.errors, finding)) << check.errors;
        const ProgramRun rebuild = db("rebuild");
        EXPECT_EQ(rebuild.exitStatus, 0) << rebuild.errors;
        const ProgramRun after = db("check");
        EXPECT_EQ(after.exitStatus, 0) << after.errors;
        EXPECT_TRUE(contains(after.output, records)) << after.output;
        expectEveryIdFound();
    }
}

TEST_F(DbCommandTest, DropsARecordThatTheSuiteCannotRead) {
    {
        Database file;
        ASSERT_EQ(BOPEN(file, kPath, 0, nullptr), kDbOk);
        const DbRecordNumber record = recordOf(file, 5);
        std::array<std::uint8_t, 256> stored{};
        ASSERT_EQ(CFIND(file, 29, "", record, stored.data(), stored.size()), kDbOk);
        // The buffer is larger than the record, so the true length is kept for the checksum and
        // for writing back.
        const std::size_t length = file.psp()->dataLength;
        // The number of its first field, damaged so that the data checksum does not show it.
        stored[5] = 9;
        // The sum covers the bytes from offset 4, each taken as signed, and doubles after each
        // addition, modulo 65536. Bytes 1, 2 and 0xFF give 2, then 8, then 14. It is stored at
        // offsets 2 and 3, low byte first.
        std::uint16_t sum = 0;
        for (std::size_t i = 4; i < length; ++i)
            sum = static_cast<std::uint16_t>((sum + std::int8_t(stored[i])) * 2);
        stored[2] = static_cast<std::uint8_t>(sum);
        stored[3] = static_cast<std::uint8_t>(sum >> 8);
        ASSERT_EQ(CCHANGE(file, 29, "", record, stored.data(), static_cast<int>(length)), kDbOk);
    }
    const ProgramRun check = db("check");
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_TRUE(contains(check.errors,
                         "of index 29: the record is damaged (-215). \"tamrel db rebuild\" drops the "
                         "damaged record and its keys."))
        << check.errors;
    const ProgramRun rebuild = db("rebuild");
    EXPECT_EQ(rebuild.exitStatus, 0) << rebuild.errors;
    EXPECT_TRUE(contains(rebuild.output, "Damaged records dropped: 1."));
    EXPECT_EQ(db("check").exitStatus, 0);
    tdb::Database database(kPath);
    tdb::Table<Person> people(database, kPeople);
    // Only the damaged person is gone; the neighbour with ID 6 shows that the rebuild dropped no
    // more than it had to.
    EXPECT_EQ(people.find(kById, Le32(5u)), kTdbNotFound);
    EXPECT_EQ(people.find(kById, Le32(6u)), kTdbOk);
}

TEST_F(DbCommandTest, SaysWhatARebuildCannotMend) {
    const Bytes sound = must(readFile(kPath));
    // The type of the first field of the stored definition, behind the item's key and its value's length.
    const std::size_t type = asText(sound).find(std::string_view("115lpSFI\0", 9)) + 9 + 4 + 24;
    // Makes sure that the computed offset really is the field's type before the byte there is
    // overwritten.
    ASSERT_EQ(sound.at(type), kFieldInteger);
    must(must(File::open(kPath, {Access::kReadWrite})).writeAt(type, Bytes{0xEE}));
    {
        tdb::Database database(kPath);
        tdb::Table<Person> people(database, kPeople);
        EXPECT_EQ(people.status(), kTdbBadFieldType) << "the suite cannot open the table";
    }
    const std::string finding =
        "The definition of table 1 (People) cannot be loaded: a field has an unknown "
        "type (19).\n\"tamrel db rebuild\" cannot make a table's definition anew";
    // The check runs first and the rebuild second, and both must give the same finding: the
    // rebuild carries the bad definition over and still fails.
    for (const char* command : {"check", "rebuild"}) {
        const ProgramRun run = db(command);
        EXPECT_EQ(run.exitStatus, 1) << command;
        EXPECT_TRUE(contains(run.errors, finding)) << run.errors;
    }

    // A file cut short has lost what the rest held, and a rebuild says so.
    must(writeFile(kPath, ByteView(sound).first(4096)));
    // Node offsets begin at 4096, so the shortened file keeps what lies before the first node and
    // no node at all.
    EXPECT_EQ(db("check").exitStatus, 1);
    const ProgramRun rebuild = db("rebuild");
    EXPECT_EQ(rebuild.exitStatus, 1);
    EXPECT_TRUE(contains(rebuild.errors, "nodes that it had in use: what they held is lost."))
        << rebuild.errors;
    // The rebuild completes and reports an empty file on its output, although the exit status is
    // 1.
    EXPECT_TRUE(contains(rebuild.output, "Records: 0."));
}

TEST_F(DbCommandTest, SaysWhenASegmentedIndexHasNoDefinition) {
    constexpr const char* kPlain = "C:\\PLAIN.DB";
    // An empty entry ends the list of segments, and another the list of indexes.
    constexpr DBSEGMENT kSegments[] = {{kDbKeyString}, {}};
    const INDEXLIST kList[] = {{1, kDbKeySegmented, kSegments}, {}};
    Database plain;
    ASSERT_EQ(BCREATE(plain, kPlain, 0, kDbIntelOrder, kList), kDbOk);
    // The octal escape stops before the letter, so the key holds the bytes 2 and 'a'.
    ASSERT_EQ(CDUPADD(plain, 1, "\2a", 1, nullptr, 0), kDbOk);
    plain.close();

    const ProgramRun check = db("check", kPlain);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_TRUE(contains(check.output, "could not be compared"));
    // The same gap that is only a note for the check stops the rebuild, which would have to build
    // the index without knowing its segments.
    EXPECT_TRUE(contains(db("rebuild", kPlain).errors, "(-37). It was not changed."));
}

TEST_F(DbCommandTest, RefusesWhatIsNoDatabase) {
    // The text is longer than the 4096 bytes before the first node, so it is turned away for its
    // content and not for being short.
    must(writeFile("C:\\NOTE.TXT", std::string(5000, 'x')));
    for (const char* command : {"check", "rebuild"}) {
        EXPECT_TRUE(contains(db(command, "C:\\NOTE.TXT").errors, "not a database"));
        // A missing file is reported by the look at the file system that comes before the engine
        // opens it.
        EXPECT_TRUE(contains(db(command, "C:\\MISSING.DAT").errors, "not found"));
    }
}

}  // namespace
}  // namespace tamrel
