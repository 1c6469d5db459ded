/*
 * Drives the engine through a database handle and compares status codes, field contents, record
 * counts and key walks with fixed expectations. A test calls create, then passes lists of DATALIST
 * entries, closed by an empty one, to the record calls, and takes the status right after the call
 * it belongs to. The first tests use plain records; the later ones add a stamp field, where a
 * delete may mark a record instead of erasing it.
 */
#include <algorithm>

#include "fixture.h"

namespace tamrel {
namespace {

using RecordsTest = EngineTest;

TEST_F(RecordsTest, AFaultyDescriptionIsRefused) {
    constexpr INDEXLIST kIndexes[] = {{2, kDbKeySegmented}, {3, kDbKeyUnsigned}, {4, kDbKeyBinary}, {}};
    create(0, {kKind.tag, kKind.version, 40000, kIndexes});
    // The string keeps a zero after its 300 characters, so the 301-byte field below ends in a
    // terminator and the 300-byte one holds none.
    std::string text(300, 'x');
    char* const value = text.data();
    const std::pair<DATALIST, int> cases[] = {
        {{'F', 'N', 'N', 4, 0, value}, -22},
        {{'L', kDbKeyLong, 'D', 4, 1, value}, -23},
        {{'L', 'N', '?', 4, 0, value}, -24},
        {{'B', 'N', 'N', 0x7A01, 0, value}, -25},
        {{'S', 'N', 'N', 300, 0, value}, -26},
        {{'S', 'S', 'D', 301, 1, value}, -26},
        {{'B', kDbKeyBinary, 'D', 242, 4, value}, -26},
        {{'L', 'N', 'N', 4, 26, value}, -27},
        {{'X', 'S', 'D', 0, 1, nullptr}, -14},
        {{'X', kDbKeySegmented, 'D', 0, 2, nullptr}, -37},
        {{'U', kDbKeyUnsigned, 'D', 2, 3, value}, -1},
        {{'B', 'N', 'N', 40001, 0, value}, -506},
    };
    // Lengths such as 40001 exceed the 300-byte buffer, so such a field has to be refused before
    // its value is copied.
    for (const auto& [field, expected] : cases) {
        DATALIST fields[] = {field, {}};
        EXPECT_FALSE(db.add(fields));
        EXPECT_EQ(db.status(), expected);
    }
    EXPECT_EQ(db.count(), 0);
}

TEST_F(RecordsTest, AFindChecksItsArguments) {
    constexpr INDEXLIST kIndexes[] = {{1, kDbKeyBinary}, {}};
    create(0, {kKind.tag, kKind.version, 100, kIndexes});
    // The zero in the middle shows that a binary key goes by its length: all 3 bytes match, while
    // the first 2 alone give -1.
    char bytes[] = {1, 0, 2};
    DATALIST fields[] = {{'B', kDbKeyBinary, 'U', 3, 1, bytes}, {}};
    ASSERT_TRUE(db.add(fields));
    // Taking the call's result as an argument makes the call run before the status is read.
    const auto statusOf = [&](bool) { return db.status(); };
    EXPECT_EQ(statusOf(DBRECORDFINDEX(db, nullptr, 1, bytes, kDbEqual, kDbKeyBinary, 3)), 0);
    EXPECT_EQ(statusOf(DBRECORDFINDEX(db, nullptr, 1, bytes, kDbEqual, kDbKeyBinary, 2)), -1);
    // The length claims 243 bytes of a 3-byte array, so the refusal has to come before the key is
    // read.
    EXPECT_EQ(statusOf(DBRECORDFINDEX(db, nullptr, 1, bytes, kDbEqual, kDbKeyBinary, 243)), -45);
    EXPECT_EQ(statusOf(DBRECORDFIND(db, 2, std::string(243, 'x').c_str(), kDbEqual)), -45);
    EXPECT_EQ(statusOf(DBRECORDFIND(db, 1, "", kDbEqual)), -23);
    EXPECT_EQ(statusOf(DBRECORDFIND(db, 31, "", kDbEqual)), -2);
    EXPECT_EQ(statusOf(DBRECORDSKIP(db, 1, 5)), -2);
    EXPECT_EQ(statusOf(db.read(fields)), -16);
}

TEST_F(RecordsTest, AReadFitsValuesToTheVariables) {
    create();
    char text[8] = "abcdefg";
    char binary[10] = "012345678";
    std::int32_t number = 0;
    DATALIST fields[] = {
        {'S', 'N', 'N', 8, 0, text}, {'B', 'N', 'N', 10, 0, binary}, {'L', 'N', 'N', 4, 0, &number}, {}};
    ASSERT_TRUE(db.add(fields));
    std::ranges::fill(binary, '-');
    number = 5;
    // Both variables shrink to 4 bytes after the add. The string gives up a character for its
    // terminator, the binary value fills its 4 bytes and leaves the other 6 alone.
    fields[0].length = fields[1].length = 4;
    ASSERT_TRUE(db.read(fields));
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(std::string(binary, 10), "0123------");
    // The read writes the stored length back, which tells the caller that 4 of 10 bytes were
    // delivered.
    EXPECT_EQ(fields[1].length, 10);
    EXPECT_EQ(number, 0);

    EXPECT_FALSE(db.read(Item()));
    EXPECT_EQ(db.status(), -20);
}

TEST_F(RecordsTest, AnUpdateThatDoesNotFitChangesNoKey) {
    create(0, {kKind.tag, kKind.version, sizeof Item::name + sizeof Item::group + 100});
    Item item("old");
    // The add passes and the update fails with the same declared lengths, so what counts is the
    // length of the strings held.
    item.fields[2].length = 100;
    ASSERT_TRUE(db.add(item));
    item.name.assignCut(std::string(63, 'n'));
    item.group.assignCut(std::string(15, 'g'));
    item.text.assignCut(std::string(99, 't'));
    EXPECT_FALSE(db.update(item));
    EXPECT_EQ(db.status(), -28);
    EXPECT_EQ(itemsOf(db), (Items{{"old", ""}}));
    EXPECT_TRUE(db.find(Item::kByName, "old"));
}

TEST_F(RecordsTest, ARefusedKeyTakesTheEarlierOnesBack) {
    create();
    // The returned pointer leads into the temporary Item, which lives to the end of the full
    // expression and so outlasts the engine call.
    const auto withUniqueGroup = [](Item&& item) {
        item.fields[1].unique = kDbUnique;
        return item.fields;
    };
    ASSERT_TRUE(db.add(withUniqueGroup(Item("a", "", "taken"))));
    ASSERT_TRUE(db.add(withUniqueGroup(Item("b", "", "own"))));
    EXPECT_FALSE(db.update(withUniqueGroup(Item("c", "", "taken"))));
    EXPECT_FALSE(db.add(withUniqueGroup(Item("d", "", "taken"))));
    // The names c and d were free and only their group was refused, so a name key left behind
    // would turn up here.
    EXPECT_FALSE(db.find(Item::kByName, "b", kDbGreater));
    EXPECT_TRUE(db.find(Item::kByName, "b") && db.find(Item::kByGroup, "own"));
}

TEST_F(RecordsTest, AWalkCanDeleteAsItGoesInEitherDirection) {
    create();
    for (const auto& [start, step] : {std::pair{kDbFirst, kDbNext}, {kDbLast, kDbPrevious}}) {
        fill(150);
        int deleted = 0;
        // The step after a remove starts from a record that is gone, so the position has to
        // outlive the entry.
        for (bool found = db.skip(Item::kByName, start); found; found = db.skip(Item::kByName, step))
            deleted += db.remove(Item());
        EXPECT_EQ(deleted, 150);
    }
    // Two rounds of 150 adds use up the numbers 1 to 300.
    EXPECT_EQ(db.uniqueId(), 301) << "numbers are not used again";
}

TEST_F(RecordsTest, SixteenBitKeysAreFoundAndOrderedOverTheirWholeRange) {
    constexpr INDEXLIST kIndexes[] = {{1, kDbKeyShort}, {}};
    create(0, {kKind.tag, kKind.version, 100, kIndexes});
    std::int16_t value = 0;
    DATALIST fields[] = {{'H', kDbKeyShort, 'U', 2, 1, &value}, {}};
    // Further apart than 32,767 here and there, and added in no order.
    const std::vector<std::int16_t> added = {30000, -10000, 32767, -30000, 0, -32768, 10000, 20000, -1};
    // 30000 and -30000 are 60000 apart; a 16-bit difference would wrap to -5536 and order them the
    // wrong way round.
    for (const std::int16_t number : added) {
        value = number;
        ASSERT_TRUE(db.add(fields));
    }
    for (const std::int16_t number : added) EXPECT_TRUE(db.find(1, &number)) << number;
    std::vector<std::int16_t> walked;
    for (bool found = db.skip(1, kDbFirst); found; found = db.skip(1, kDbNext))
        if (db.read(fields)) walked.push_back(value);
    std::vector<std::int16_t> sorted = added;
    std::ranges::sort(sorted);
    EXPECT_EQ(walked, sorted);
    EXPECT_EQ(BCHECK(db), 0);
}

/// An item with a replication stamp.
struct StampedItem {
    explicit StampedItem(std::string_view name = "", std::string_view text = "", std::string_view status = "")
        : item(name, text, "group") {
        stamp.assignCut(status);
    }
    operator DATALIST*() { return fields; }

    Item item;
    FixedText<kDbStampSize> stamp;
    // Declared last because it is built from item.fields and the address of stamp. A copy of the
    // struct would still point to the first one's stamp.
    DATALIST fields[5] = {
        item.fields[0], item.fields[1], item.fields[2], {'R', 'N', 'N', kDbStampSize, 3, &stamp}, {}};
};

class StampTest : public EngineTest {
protected:
    /// Leaves "b" and "d" live, and "a", "c" and "e" marked.
    void SetUp() override {
        create();
        for (const char* name : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(db.add(StampedItem(name, "first")));
        for (const char* name : {"a", "c", "e"}) ASSERT_TRUE(db.remove(StampedItem(name)));
    }

    StampedItem found;
};

TEST_F(StampTest, FindsAndSkipsPassOverMarkedRecords) {
    const std::tuple<const char*, DbFindMode, int, const char*> cases[] = {{"c", kDbEqual, -503, ""},
                                                                           {"b", kDbEqual, 0, "b"},
                                                                           {"b", kDbGreater, 0, "d"},
                                                                           {"c", kDbGreaterOrEqual, 2, "d"},
                                                                           {"e", kDbGreaterOrEqual, -503, ""},
                                                                           {"d", kDbLess, 0, "b"},
                                                                           {"c", kDbLessOrEqual, 3, "b"},
                                                                           {"b", kDbLess, -503, ""},
                                                                           {"x", kDbEqual, -1, ""}};
    for (const auto& [key, mode, status, name] : cases) {
        StampedItem item;
        // A positive status still counts as found: asking for c or greater gives 2 and lands on d,
        // because c is marked.
        EXPECT_EQ(db.find(Item::kByName, key, mode, item), status >= 0);
        EXPECT_EQ(db.status(), status) << key << " mode " << mode;
        EXPECT_EQ(item.item.name.str(), name);
        EXPECT_EQ(item.fields[3].type, 'R');
    }
    // The five records share this group and the first, a, is marked, so the find moves on to b.
    ASSERT_TRUE(db.find(Item::kByGroup, "group", kDbEqual, found));
    EXPECT_EQ(found.item.name, "b");

    std::string names;
    for (DbSkip step = kDbLast; db.skip(Item::kByName, step, found); step = kDbPrevious)
        names += found.item.name.str();
    EXPECT_EQ(names, "db");
    EXPECT_EQ(db.count(), 5);
}

TEST_F(StampTest, AMarkedRecordIsReadAsDeletedUnlessRaw) {
    ASSERT_TRUE(db.skip(Item::kByName, kDbFirst));
    // A skip without fields can stand on the marked a. The read reports the deletion, yet still
    // fills in the stamp.
    EXPECT_FALSE(db.read(found));
    EXPECT_EQ(db.status(), -503);
    EXPECT_EQ(found.stamp, "D");

    db.psp()->flags |= kDbRawStamps;
    EXPECT_TRUE(db.read(found));
    ASSERT_TRUE(db.update(StampedItem("a", "copied", "ZABC")) && db.read(found));
    EXPECT_EQ(found.stamp, "ZABC");
}

TEST_F(StampTest, AddingAKnownKeyUpdatesAndRevives) {
    // The first stamp character becomes R and the rest is dropped, so ZABC reads back as R; with
    // kDbKeepStampSite the rest stays, giving RABC.
    ASSERT_TRUE(db.add(StampedItem("c", "second", "ZABC")));
    EXPECT_EQ(db.current(), 3);
    ASSERT_TRUE(db.read(found));
    EXPECT_EQ(found.item.text, "second");
    EXPECT_EQ(found.stamp, "R");

    db.psp()->flags |= kDbKeepStampSite;
    ASSERT_TRUE(db.add(StampedItem("f", "", "ZABC")) && db.read(found));
    EXPECT_EQ(found.stamp, "RABC");
}

TEST_F(StampTest, TheCallersStatusDecidesWhatADeleteDoes) {
    // Status D lets the remove succeed but leaves b live, R erases the record, and the empty
    // status used in SetUp marks it.
    EXPECT_TRUE(db.remove(StampedItem("b", "", "D")));
    EXPECT_TRUE(db.find(Item::kByName, "b", kDbEqual, found));
    EXPECT_TRUE(db.remove(StampedItem("b", "", "R")));
    EXPECT_FALSE(db.find(Item::kByName, "b"));
    EXPECT_EQ(db.count(), 4);
}

}  // namespace
}  // namespace tamrel
