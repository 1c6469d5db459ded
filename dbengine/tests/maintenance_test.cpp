/*
 * Damages a small sound file in known places, by patching bytes or through the cursor calls, and
 * checks which fault is named, what a repair, rebuild or build saves, and that a refused or failed
 * call leaves the file alone. The fixture keeps the expected items and a copy of the file's bytes,
 * in which the offsets for patches are looked up and from which the file can be restored. One
 * derived fixture compares records with their keys, another turns the copy into an older layout. A
 * rebuild needs the file closed, since it refuses one in use.
 */
#include "base/faults.h"
#include "base/file_system.h"
#include "fixture.h"

namespace tamrel {
namespace {

// Entries of this index hold the records themselves, under an empty key and the record's number.
constexpr int kRecordsIndex = 29;
const std::string kOtherPath = "C:\\OTHER.DB";

/// A closed file of two levels, whose first leaves are nodes 0 and 1 under the root 2.
class MaintenanceTest : public EngineTest {
protected:
    void SetUp() override {
        create();
        // Item i becomes record i + 1, which the tests rely on when they name both. Item 20 is
        // long enough for its record to take several entries.
        for (int i = 0; i < 30; ++i) {
            items_[nameOf(i)] = std::string(i == 20 ? 600 : 50, 't');
            ASSERT_TRUE(db.add(Item(nameOf(i), items_[nameOf(i)])));
        }
        db.close();
        sound_ = fileBytes();
    }

    // Searches the copy that SetUp kept, so the offset fits the file only while its bytes still
    // lie as they did then.
    std::uint64_t offsetOfText(std::string_view text) const { return asText(sound_).find(text); }
    /// Of the key's own entry in a leaf.
    std::uint64_t offsetOfKey(int item) const {
        // The head is part of the search because the name also occurs in the record. Length, index
        // and 0x80 take a byte each, the record number 4 and the name 10, which makes 17. Adding 7
        // skips the head, so the result is where the name begins, with the number 4 bytes before
        // it.
        return offsetOfText(
                   asText(ByteWriter().u8(17).u8(1).u8(0x80).i32(item + 1).text(nameOf(item)).view())) +
               7;
    }

    // Deletes the record but not its keys, which are left dangling.
    void dropRecord(DbRecordNumber number) {
        ASSERT_EQ(COPEN(db, kPath.c_str()), 0);
        ASSERT_EQ(CDELETE(db, kRecordsIndex, "", number), 0);
        db.close();
    }

    void expectItemsIn(const std::string& path) {
        ASSERT_TRUE(db.open(session, path, 0, kKind)) << db.status();
        EXPECT_EQ(BCHECK(db), 0);
        EXPECT_EQ(itemsOf(db), items_);
        EXPECT_EQ(db.count(), std::ssize(items_));
        // The number counter has to survive along with the items: 30 numbers are used up, so 31
        // comes next.
        EXPECT_EQ(db.uniqueId(), 31);
    }

    Items items_;
    Bytes sound_;
};

TEST_F(MaintenanceTest, TheCheckNamesTheFaultAndItsNode) {
    EXPECT_EQ(findingOf().code, 0);
    const int second = peekFile<std::int32_t>(nodeOffset(0) + 4);
    const auto number = [](std::int32_t value) { return toBytes(bytesOf(value)); };
    // In a node the link to the next one lies at 4, the link to the previous one at 8, the count
    // of keys at 14, the free space at 16 and the first entry at 18. So the bytes 0xFF, 0x03 claim
    // 1023 free bytes, where a node of 1024 has 1006 at most.
    const std::tuple<std::uint64_t, Bytes, int, int> cases[] = {
        {222, number(3), -201, 2},
        {nodeOffset(0) + 16, {0xFF, 0x03}, -202, 0},
        {nodeOffset(0) + 14, {144, 0}, -203, 0},
        {nodeOffset(2) + 1023, {1}, -203, 2},
        {nodeOffset(second) + 4, number(0), -204, second},
        {nodeOffset(0) + 4, number(-2), -205, 0},
        {nodeOffset(second) + 8, number(-1), -206, second},
        {offsetOfKey(0) + 10, {'x'}, -207, 0},
        {nodeOffset(2), number(9999), -208, 2},
        {nodeOffset(0) + 12, {1}, -209, 0},
        {nodeOffset(0) + 19, {31}, -210, 0},
        {254, number(9999), -211, 9999},
        {254, number(second), -212, second},
        {230, number(9999), -213, -1},
        {offsetOfKey(1), {'a'}, -214, 0},
    };
    for (const auto& [offset, bytes, code, node] : cases) {
        // Each case starts from the sound file, or an earlier fault could be reported in place of
        // its own.
        must(writeFile(kPath, sound_));
        patchFile(offset, bytes);
        const DBFINDING finding = findingOf();
        EXPECT_EQ(finding.code, code);
        EXPECT_EQ(finding.node, node) << code;
    }
}

/// What the check of records finds in the closed file after `damage`, which has it open for cursor calls.
class RecordCheckTest : public MaintenanceTest {
protected:
    // The cursor calls work below the level of records, so `damage` can part a record from its
    // keys while the trees stay in order, which check() makes sure of first.
    DBFINDING findingAfter(const std::function<void(PSP*)>& damage) {
        must(writeFile(kPath, sound_));
        Database file;
        EXPECT_EQ(COPEN(file, kPath.c_str()), 0);
        damage(file);
        file.close();
        return check();
    }

    DBFINDING check() {
        Database database;
        EXPECT_EQ(BOPEN(database, kPath.c_str(), kDbReadOnly, nullptr), 0);
        EXPECT_EQ(BCHECK(database), 0) << "the trees stay sound";
        BCHECKEX(database, {}, describe_);
        return database.psp()->finding;
    }

    Bytes storedRecord(PSP* file, DbRecordNumber number) {
        std::array<std::uint8_t, 1000> buffer{};
        EXPECT_EQ(CFIND(file, kRecordsIndex, "", number, buffer.data(), buffer.size()), 0);
        return Bytes(buffer.begin(), buffer.begin() + file->dataLength);
    }

    Item item_;
    /// Knows the items, and no other kind.
    const DbDescribeStored describe_ = [this](std::span<const std::uint8_t> stored) -> const DATALIST* {
        // A stored record begins with the checksum of its description, low byte first. For another
        // kind the null tells the check that it cannot read the record.
        const bool isItem =
            stored.size() >= 2 && (stored[0] | stored[1] << 8) == DBDESCRIPTIONCHECKSUM(item_);
        return isItem ? item_.fields : nullptr;
    };
};

TEST_F(RecordCheckTest, NamesTheRecordWhoseKeysOrDataAreWrong) {
    EXPECT_EQ(check().code, 0);
    const auto change = [](DbRecordNumber number, Bytes stored) {
        // Captures by value, because the lambda runs after `number` and `stored` are gone.
        return [=](PSP* file) {
            ASSERT_EQ(CCHANGE(file, kRecordsIndex, "", number, stored.data(), std::ssize(stored)), 0);
        };
    };
    Bytes misnumbered = [&] {
        Database file;
        EXPECT_EQ(COPEN(file, kPath.c_str()), 0);
        return storedRecord(file, 3);
    }();
    // The first field's number, which lies before the bytes that the data checksum covers.
    misnumbered[5] = 9;
    // Record numbers run one ahead of the items, so record 5 is nameOf(4). Index 1 is by name, 2
    // by group, 28 holds released numbers and 29 the records. A record of -1 means that no single
    // one is to blame.
    const std::tuple<std::string, std::function<void(PSP*)>, int, DbRecordNumber, int> cases[] = {
        {"a key that its record does not give",
         [](PSP* file) { ASSERT_EQ(CDUPADD(file, Item::kByName, "zzz", 5, nullptr, 0), 0); }, -218, 5, 1},
        {"a record without its key",
         [](PSP* file) { ASSERT_EQ(CDELETE(file, Item::kByName, nameOf(4).c_str(), 5), 0); }, -217, 5, 1},
        {"a record without its duplicate key",
         [](PSP* file) { ASSERT_EQ(CDELETE(file, Item::kByGroup, "", 7), 0); }, -217, 7, 2},
        {"a key without a record",
         [](PSP* file) { ASSERT_EQ(CDUPADD(file, Item::kByGroup, "", 99, nullptr, 0), 0); }, -216, 99, 2},
        {"a record count of one too many", [](PSP* file) { ASSERT_EQ(CSETCNT(file, 31), 0); }, -220, -1, 29},
        {"a released number that is not counted",
         [](PSP* file) { ASSERT_EQ(CDUPADD(file, 28, "", 40, nullptr, 0), 0); }, -220, -1, 28},
        {"a record that is no record", change(3, Bytes(40, 'x')), -215, 3, 29},
        {"a record whose checksum misses its damage", change(3, misnumbered), -215, 3, 29},
    };
    for (const auto& [what, damage, code, record, index] : cases) {
        const DBFINDING finding = findingAfter(damage);
        EXPECT_EQ(finding.code, code) << what;
        EXPECT_EQ(finding.record, record) << what;
        EXPECT_EQ(finding.index, index) << what;
    }
}

TEST_F(RecordCheckTest, TellsTwoRecordsOfOneUniqueKey) {
    // A record of another kind, which the check cannot read, has the name of the first.
    Item twin(nameOf(0));
    // Lets the add accept a name that is taken, and makes the description differ from the one that
    // describe_ knows.
    twin.fields[0].unique = kDbDuplicates;
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(db.add(twin));
    db.close();
    const DBFINDING finding = check();
    EXPECT_EQ(finding.code, -219);
    EXPECT_EQ(finding.record, 31);
}

TEST_F(RecordCheckTest, ARebuildMakesTheKeysOfKnownRecordsAnew) {
    {
        Database file;
        ASSERT_EQ(COPEN(file, kPath.c_str()), 0);
        // Record 5 gets a key that it does not give, and record 7 loses its key by group. The
        // rebuild leaves out the first and makes the second again, which is the one made key in
        // the report.
        ASSERT_EQ(CDUPADD(file, Item::kByName, "zzz", 5, nullptr, 0), 0);
        ASSERT_EQ(CDELETE(file, Item::kByGroup, "", 7), 0);
        // Record 2 takes the name of record 1, which keeps it.
        const Bytes first = storedRecord(file, 1);
        ASSERT_EQ(CCHANGE(file, kRecordsIndex, "", 2, first.data(), std::ssize(first)), 0);
    }
    DBREBUILDREPORT report;
    ASSERT_EQ(DBREBUILDEX(session.get(), kPath.c_str(), 0, 0, {}, {}, describe_, &report), -13);
    EXPECT_EQ(report.droppedRecords, 1);
    EXPECT_EQ(report.madeKeys, 1);
    EXPECT_EQ(report.records, 29);
    EXPECT_EQ(report.counted, 30);
    EXPECT_EQ(check().code, 0);

    ASSERT_EQ(open(), 0);
    items_.erase(nameOf(1));
    EXPECT_EQ(itemsOf(db), items_);
    EXPECT_EQ(db.count(), 29);
    EXPECT_FALSE(db.find(Item::kByName, "zzz"));
    int grouped = 0;
    for (bool found = db.skip(Item::kByGroup, kDbFirst); found; found = db.skip(Item::kByGroup, kDbNext))
        ++grouped;
    EXPECT_EQ(grouped, 29);
}

TEST_F(MaintenanceTest, AWalkEndsThoughTheLeavesFormACircle) {
    // Node 0 is cut to its first five keys, and follows itself.
    patchFile(nodeOffset(0) + 4, ByteWriter().i32(0).i32(-1).u16(0).u16(5).u16(1006 - 5 * 18).view());
    // A key that has no record, and that cannot be deleted because no search finds it.
    patchFile(offsetOfKey(1) - 4, ByteWriter().i32(999).text("z").view());
    ASSERT_EQ(open(), 0);
    int steps = 0;
    // A walk that followed the circle would go round until the bound of 1000. It has to notice and
    // stop with -30, although the reads cannot clear the bad key out of the way.
    for (DbSkip step = kDbFirst; steps < 1000 && db.skip(Item::kByName, step); step = kDbNext, ++steps)
        DBRECORDREAD(db, Item());
    EXPECT_EQ(db.status(), -30);
}

TEST_F(MaintenanceTest, ARebuildOfASoundFileKeepsEverything) {
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(DBSEMAPHORELOCK(db, 99));
    EXPECT_EQ(rebuild(), -10) << "the file is in use";
    db.close();
    std::map<DbRebuildPhase, int> counts;
    // Overwrites, so each phase keeps its latest count, and 90 is where the phase of the keys
    // ended.
    const auto progress = [&](DbRebuildPhase phase, std::int32_t count) { counts[phase] = count; };
    ASSERT_EQ(DBREBUILD(session.get(), kPath.c_str(), kKind.tag, kKind.version, progress), 0);
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[kDbRebuildKeys], 90);
    expectItemsIn(kPath);
    ASSERT_TRUE(db.find(Item::kByName, nameOf(17).c_str()));
    EXPECT_EQ(db.current(), 18);
}

TEST_F(MaintenanceTest, ARefusedRebuildChangesNothing) {
    EXPECT_EQ(DBREBUILD(session.get(), kPath.c_str(), dbTag("ELSE"), kKind.version, {}), -31);
    EXPECT_EQ(DBREBUILD(session.get(), kOtherPath.c_str(), 0, 0, {}), -10);
    const File neighbours =
        must(File::open("C:\\TEST.$$$", {Access::kReadWrite, Deny::kAll, Creation::kCreateNew}));
    // The rebuild wants this name for itself. Finding it taken, it must neither go on nor delete a
    // file that is not its own.
    EXPECT_EQ(rebuild(), -11);
    EXPECT_TRUE(fileExists("C:\\TEST.$$$"));
    EXPECT_EQ(fileBytes(), sound_);
}

TEST_F(MaintenanceTest, ARebuildDropsBadRecordsAndTheKeysWithoutOne) {
    // Spoils the text of one record before a second one is deleted: 30 - 2 = 28 are left, and
    // neither lost name may be found afterwards.
    patchFile(offsetOfText({"t\0\xFF\xFF", 4}), asBytes("X"));
    dropRecord(8);
    ASSERT_EQ(rebuild(), -13);
    ASSERT_EQ(open(), 0);
    const Items left = itemsOf(db);
    EXPECT_EQ(left.size(), 28u);
    EXPECT_EQ(db.count(), 28);
    for (const auto& [name, text] : items_)
        EXPECT_EQ(db.find(Item::kByName, name.c_str()), left.contains(name));
}

TEST_F(MaintenanceTest, AReadDeletesOnlyTheKeyThatLedToAMissingRecord) {
    dropRecord(8);
    const std::string dangling = nameOf(7);
    const auto statusOfRead = [&] { return db.read(Item()) ? kDbOk : db.status(); };
    ASSERT_EQ(open(kDbKeepDanglingKeys), 0);
    ASSERT_TRUE(db.find(Item::kByName, dangling.c_str()));
    EXPECT_EQ(statusOfRead(), -1);

    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(db.find(Item::kByName, nameOf(3).c_str()));
    // The cursor stands on the key of item 3 while record 8 is asked for. That key did not lead to
    // the missing record and must stay. Only finding item 7 and then reading deletes a key, with
    // -12.
    db.setCurrent(8);
    EXPECT_EQ(statusOfRead(), -1);
    EXPECT_TRUE(db.find(Item::kByName, nameOf(3).c_str()));
    ASSERT_TRUE(db.find(Item::kByName, dangling.c_str()));
    EXPECT_EQ(statusOfRead(), -12);
    EXPECT_FALSE(db.find(Item::kByName, dangling.c_str()));
}

TEST_F(MaintenanceTest, TheRepairMovesEntriesThatAreOutOfOrderAside) {
    EXPECT_EQ(CCHECK(kPath.c_str(), nullptr), -2);
    EXPECT_EQ(_CCHECK(kPath.c_str(), nullptr, nullptr, {}), 0);
    patchFile(offsetOfKey(1), asBytes("a"));
    const std::uint64_t middleOfLongRecord =
        offsetOfText(asText(ByteWriter().u8(250).u8(kRecordsIndex).u8(1).i32(21).view()));
    // The byte behind length and index tells the entries of one record apart. With 5 in place of 1
    // this entry is out of sequence, and record 21 no longer counts among the items.
    patchFile(middleOfLongRecord + 2, Bytes{5});
    ASSERT_EQ(CCHECK(kPath.c_str(), kOtherPath.c_str()), -13);
    EXPECT_EQ(findingOf().code, 0);

    ASSERT_EQ(open(kDbKeepDanglingKeys), 0);
    items_.erase(nameOf(1));
    items_.erase(nameOf(20));
    EXPECT_EQ(itemsOf(db), items_);
    ASSERT_EQ(COPEN(db, kOtherPath.c_str()), 0);
    EXPECT_EQ(CFIND(db, Item::kByName, "atem 00001", 2, nullptr, 0), 0);
    EXPECT_EQ(CFIND(db, kRecordsIndex, "", 21, nullptr, 0), 0);
}

TEST_F(MaintenanceTest, ABuildFromLeavesNeedsNoIndexNodes) {
    // Node 2 is the root. With it blank no search can get down to the leaves, so the build has to
    // manage with the leaves alone.
    patchFile(nodeOffset(2), Bytes(1024));
    ASSERT_EQ(CBUILD(kPath.c_str(), kOtherPath.c_str(), nullptr), 0);
    EXPECT_EQ(CBUILD(kPath.c_str(), kOtherPath.c_str(), nullptr), -11);
    expectItemsIn(kOtherPath);
}

TEST_F(MaintenanceTest, ABuildConvertsKeysButNotRecordsToAnotherWordOrder) {
    constexpr INDEXLIST kIndexes[] = {{3, kDbKeyLong}, {}};
    ASSERT_EQ(BCREATE(db, kOtherPath.c_str(), 0, kDbOtherOrder, kIndexes), 0);
    EXPECT_EQ(BBUILD(kPath.c_str(), db, kDbIntelOrder), -32);

    const std::int32_t key = 0x01020304;
    ASSERT_EQ(COPEN(db, kOtherPath.c_str()), 0);
    ASSERT_EQ(CDUPADD(db, 3, &key, 77, nullptr, 0), 0);
    db.close();
    // This file holds high bytes first: 77 is 0x4D behind three zeros, and the key follows. The
    // length 8 is given because the text begins with a zero.
    EXPECT_TRUE(contains(must(readTextFile(kOtherPath)), {"\0\0\0\x4D\1\2\3\4", 8}));
    ASSERT_EQ(BCREATE(db, "C:\\INTEL.DB", 0, kDbIntelOrder, kIndexes), 0);
    ASSERT_EQ(BBUILD(kOtherPath.c_str(), db, kDbOtherOrder), 0);
    ASSERT_EQ(COPEN(db, "C:\\INTEL.DB"), 0);
    EXPECT_EQ(CFIND(db, 3, &key, 77, nullptr, 0), 0);
}

TEST_F(MaintenanceTest, ABuildFromRecordsMakesLostKeysAnew) {
    Database source;
    ASSERT_EQ(COPEN(source, kPath.c_str()), 0);
    ASSERT_EQ(CDELETE(source, Item::kByName, nameOf(4).c_str(), 5), 0);
    ASSERT_TRUE(db.create(session, kOtherPath, 0, kKind, ""));
    char buffer[1000];
    // Neither refusal may leave traces in the target, since the third call fills the same one and
    // the result is compared exactly.
    EXPECT_EQ(DBUILD(source, db, buffer, 10, Item(), {}), -28);
    EXPECT_EQ(DBUILD(source, db, buffer, sizeof buffer, nullptr, [](PSP*, int, int) { return nullptr; }),
              -42);
    ASSERT_EQ(DBUILD(source, db, buffer, sizeof buffer, Item(), {}), 0);
    expectItemsIn(kOtherPath);
}

class OldLayoutTest : public MaintenanceTest {
protected:
    /// The file behind a prefix of 1024 bytes that starts with `custom`.
    Bytes formatOne(ByteView custom) const {
        // Bytes 194 to 511 of the sound header (194 + 318 = 512) go behind `custom`, and the
        // nodes, which begin at 4096 there, begin at 1024 here.
        ByteWriter file;
        file.bytes(custom)
            .bytes(ByteView(sound_).subspan(194, 318))
            .padTo(1024)
            .bytes(ByteView(sound_).subspan(4096));
        // With 194 bytes of `custom` the format mark keeps its offset; with 256 it lies 62 further
        // on.
        return file.writeAt(kFormatOffset - 194 + custom.size(), '1').take();
    }
};

TEST_F(OldLayoutTest, FormatOneIsUpgradedOnlyOnRequestAndOnlyWhole) {
    const Bytes old = formatOne(ByteView(sound_).first(194));
    must(writeFile(kPath, old));
    EXPECT_EQ(open(), -44);
    // Fails the upgrade at its first operation, then at its second and so on, until `nth` lies
    // past the last one and the upgrade goes through. Each round begins by checking that the
    // failure before it left the old file unchanged.
    for (int nth = 1;; ++nth) {
        ASSERT_EQ(must(readFile(kPath)), old);
        injectFault(Fault::kFailOnce, nth);
        const DbStatus status = open(kDbAllowUpgrade);
        ASSERT_EQ(status, clearFault() ? -44 : 0);
        if (status == kDbOk) break;
    }
    EXPECT_EQ(db.fileSize(), std::ssize(old) + 3072);
    EXPECT_EQ(fileBytes(), sound_);
}

TEST_F(OldLayoutTest, AHeaderOfRelease150IsRewritten) {
    const Bytes old = formatOne(ByteWriter().padTo(250).text("OLDT").u16(0x0150).view());
    must(writeFile(kPath, old));
    const DBCUSTOMINFO current = dbSignature("Test", kKind.tag, kKind.version);
    // The signature given as expected is not the one in the file, so the call must refuse without
    // writing.
    EXPECT_EQ(DBUPDATEHEADERFORMAT(kPath.c_str(), &current, &current), -1);
    EXPECT_EQ(must(readFile(kPath)), old);

    const DBCUSTOMINFO expected = dbSignature("", dbTag("OLDT"), 0x0150);
    ASSERT_EQ(DBUPDATEHEADERFORMAT(kPath.c_str(), &expected, &current), 0);
    ASSERT_EQ(open(kDbAllowUpgrade), 0);
    EXPECT_EQ(fileBytes(), sound_);
}

TEST_F(OldLayoutTest, TheOldestNodeLayoutIsConvertedPastADamagedLeaf) {
    ByteWriter old;
    old.padTo(16).i32(42).padTo(1024);
    // Claims 151 keys and holds none: this is the damaged leaf, which makes the conversion return
    // -30 but must not stop it.
    old.u16(0).u16(151).padTo(2048);
    old.u16(1).u16(1).padTo(3072);
    // The sound leaf has one entry, whose length leaves out the length byte itself: 6 for index,
    // record number and 0x80, 4 for "key" with its terminator and 4 for the data make 14.
    old.u16(0)
        .u16(1)
        .padTo(3072 + 12)
        .u8(6 + 4 + 4)
        .u8(3)
        .terminatedText("key")
        .i32(7)
        .u8(0x80)
        .text("data")
        .padTo(4096);
    must(writeFile(kPath, old.view()));
    EXPECT_EQ(CCONVERT(kPath.c_str(), kOtherPath.c_str()), -30);

    ASSERT_EQ(COPEN(db, kOtherPath.c_str()), 0);
    char data[10] = {};
    EXPECT_EQ(CFIND(db, 3, "key", 7, data, sizeof data), 0);
    EXPECT_STREQ(data, "data");
    EXPECT_EQ(db.uniqueId(), 42);
}

}  // namespace
}  // namespace tamrel
