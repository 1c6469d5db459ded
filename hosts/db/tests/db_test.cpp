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

enum PersonIndex : std::uint32_t { kById = 1, kByName };
constexpr SCHMSEGFLDS kNameSegments[] = {tdb::ascending(1, kIndexStringNoCase),
                                         tdb::descending(0, kIndexLong)};
constexpr tdb::Index kIndexes[] = {tdb::unique(kById, kIndexLong), tdb::unique(kByName, kNameSegments)};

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
            person.name.assignCut(std::to_string(id * 37 % 50));
            ASSERT_EQ(people.add(person), kTdbOk);
        }
    }
};

TEST_F(DbCommandTest, ChecksADatabaseThatIsInUse) {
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
    EXPECT_EQ(people.row().id, 100u);
}

TEST_F(DbCommandTest, SaysWhenASegmentedIndexHasNoDefinition) {
    constexpr const char* kPlain = "C:\\PLAIN.DB";
    constexpr DBSEGMENT kSegments[] = {{kDbKeyString}, {}};
    const INDEXLIST kList[] = {{1, kDbKeySegmented, kSegments}, {}};
    Database plain;
    ASSERT_EQ(BCREATE(plain, kPlain, 0, kDbIntelOrder, kList), kDbOk);
    ASSERT_EQ(CDUPADD(plain, 1, "\2a", 1, nullptr, 0), kDbOk);
    plain.close();

    const ProgramRun check = db("check", kPlain);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_TRUE(contains(check.output, "could not be compared"));
    EXPECT_TRUE(contains(db("rebuild", kPlain).errors, "(-37). It was not changed."));
}

TEST_F(DbCommandTest, RefusesWhatIsNoDatabase) {
    must(writeFile("C:\\NOTE.TXT", std::string(5000, 'x')));
    for (const char* command : {"check", "rebuild"}) {
        EXPECT_TRUE(contains(db(command, "C:\\NOTE.TXT").errors, "not a database"));
        EXPECT_TRUE(contains(db(command, "C:\\MISSING.DAT").errors, "not found"));
    }
}

}  // namespace
}  // namespace tamrel
