// Random operations on records with a key of every type, against a model in memory.

#include <algorithm>
#include <random>
#include <set>

#include "fixture.h"

namespace tamrel {
namespace {

// Indexes count from 1, so kIndexEnd is 9 and places_[0] stays empty.
enum ModelIndex { kByCode = 1, kByName, kByBytes, kByInt, kByShort, kByLong, kByCounted, kByPair, kIndexEnd };

// The second number of a segment is a place in the list of Row::describe(), counted from 0: 1 is
// `name`, of which 4 characters count, and 5 is `large`, in descending order. A field put in ahead
// of them would shift both. An empty entry ends each list.
constexpr DBSEGMENT kNameThenLongDescending[] = {{kDbKeyStringNoCase, 1, 4}, {kDbKeyLong, 5, 0, true}, {}};
constexpr INDEXLIST kIndexes[] = {{kByCode, kDbKeyString},
                                  {kByName, kDbKeyStringNoCase},
                                  {kByBytes, kDbKeyBinary},
                                  {kByInt, kDbKeyInt},
                                  {kByShort, kDbKeyShort},
                                  {kByLong, kDbKeyLong},
                                  {kByCounted, 17},
                                  {kByPair, kDbKeySegmented, kNameThenLongDescending},
                                  {}};
constexpr DatabaseKind kModelKind{kKind.tag, kKind.version, kKind.bufferSize, kIndexes};

// One record as the model keeps it. `small` and `bytes` each feed two indexes of their own, so the
// same value is tried under two key types.
struct Row {
    FixedText<242> code;
    FixedText<8> name;
    std::string bytes;
    std::int16_t small = 0;
    std::int32_t large = 0;
    std::string blob;

    bool operator==(const Row&) const = default;

    // The list points into this row, so the row has to outlive its use, and resizing `bytes` or
    // `blob` makes an earlier list stale. It is not const because read() writes through the same
    // pointers.
    std::vector<DATALIST> describe() {
        const auto length = [](const std::string& text) { return static_cast<std::uint16_t>(text.size()); };
        return {{'S', kDbKeyString, 'U', sizeof code, kByCode, &code},
                {'S', kDbKeyStringNoCase, 'D', sizeof name, kByName, &name},
                {'B', kDbKeyBinary, 'D', length(bytes), kByBytes, bytes.data()},
                {'I', kDbKeyInt, 'D', 2, kByInt, &small},
                {'H', kDbKeyShort, 'D', 2, kByShort, &small},
                {'L', kDbKeyLong, 'D', 4, kByLong, &large},
                {'B', 17, 'D', length(bytes), kByCounted, bytes.data()},
                {'X', kDbKeySegmented, 'D', 0, kByPair, nullptr},
                {'B', kDbKeyNone, 'N', length(blob), 0, blob.data()},
                {}};
    }

    /// The key as a caller gives it.
    std::string key(int index) const {
        // c_str() passes no length, so a key of varying length that may contain zeros carries its
        // length in front. For the name "ab" the pair counts 2 + 1 + 4 = 7 bytes.
        const auto counted = [](const std::string& text) { return static_cast<char>(text.size()) + text; };
        const std::string number(asText(bytesOf(large)));
        switch (index) {
        case kByCode: return code.str();
        case kByName: return name.str();
        case kByInt:
        case kByShort: return std::string(asText(bytesOf(small)));
        case kByLong: return number;
        case kByPair: return counted(name.str().substr(0, 4) + '\0' + number);
        default: return counted(bytes);
        }
    }

    /// What the key is ordered by.
    std::pair<std::string, std::int64_t> rank(int index) const {
        // Has to match the engine's order: std::string compares bytes as unsigned, and the negated
        // `large` puts larger numbers first for the descending segment.
        switch (index) {
        case kByCode: return {code.str(), 0};
        case kByName: return {toLowerAscii(name), 0};
        case kByInt:
        case kByShort: return {"", small};
        case kByLong: return {"", large};
        case kByPair: return {toLowerAscii(name).substr(0, 4), -std::int64_t{large}};
        default: return {bytes, 0};
        }
    }
};

// Keeps a model beside the file: rows_ has the records by number, and places_ has for each index
// the ranks in order, equal ones by record number. The operations work out from it what the engine
// must answer, and remember() enters the changes that succeeded.
class ModelTest : public EngineTest, public ::testing::WithParamInterface<DbWordOrder> {
protected:
    using Place = std::pair<std::pair<std::string, std::int64_t>, DbRecordNumber>;

    int below(int limit) { return static_cast<int>(random_() % limit); }

    std::string textOf(int length, std::string_view alphabet) {
        std::string text;
        while (length-- > 0) text += alphabet[below(std::ssize(alphabet))];
        return text;
    }

    Row randomRow() {
        Row row;
        // Long keys of mixed lengths make the tree deep, and make a replaced separator overflow its node.
        row.code.assignCut(textOf(below(3) ? 1 + below(241) : below(3), "abAB\xE4"));
        row.name.assignCut(textOf(below(7), "aAzZ_\xC4\xE4"));
        row.bytes = textOf(below(4), {"\0\1\xFF", 3});
        row.small = static_cast<std::int16_t>(below(40) * 700 - 14000);
        // Reaches 20 * 100'000'001 = 2'000'000'020 at most, which fits 32 bits. With only 41
        // values here and 40 above, equal keys are common.
        row.large = (below(41) - 20) * 100'000'001;
        row.blob = textOf(below(12) ? below(60) : below(5000), "xyz\xFF");
        return row;
    }

    bool isTaken(const Row& row, DbRecordNumber except) const {
        // No record has the number 0, so this finds the holder of the code, if there is one.
        // `except` lets an update keep the code that its own record has.
        const auto place = places_[kByCode].lower_bound({row.rank(kByCode), 0});
        return place != places_[kByCode].end() && place->first == row.rank(kByCode) &&
               place->second != except;
    }

    void remember(DbRecordNumber number, const Row* row) {
        for (int index = kByCode; index < kIndexEnd; ++index) {
            // The old rank is worked out from rows_, so the row there may be replaced only after
            // this loop.
            if (rows_.contains(number)) places_[index].erase({rows_[number].rank(index), number});
            if (row) places_[index].insert({row->rank(index), number});
        }
        rows_.erase(number);
        if (row) rows_[number] = *row;
    }

    void add() {
        Row row = randomRow();
        ASSERT_EQ(db.add(row.describe().data()), !isTaken(row, kDbNoRecord)) << db.status();
        if (db.status() == kDbOk) remember(db.current(), &row);
    }

    void change(bool remove) {
        if (rows_.empty()) return;
        const DbRecordNumber number = std::next(rows_.begin(), below(std::ssize(rows_)))->first;
        Row row = randomRow();
        // Half of the updates keep their code, which must not count as taken.
        if (below(2)) row.code = rows_[number].code;
        db.setCurrent(number);
        if (remove) {
            ASSERT_TRUE(db.remove(row.describe().data())) << db.status();
            return remember(number, nullptr);
        }
        ASSERT_EQ(db.update(row.describe().data()), !isTaken(row, number)) << db.status();
        if (db.status() == kDbOk) remember(number, &row);
    }

    void expectCurrent(DbRecordNumber number) {
        ASSERT_EQ(db.current(), number);
        Row row;
        // describe() tells read() the sizes of the strings, so both need their expected length
        // first.
        row.bytes.resize(rows_[number].bytes.size());
        row.blob.resize(rows_[number].blob.size());
        ASSERT_TRUE(db.read(row.describe().data())) << db.status();
        ASSERT_TRUE(row == rows_[number]);
    }

    void findAndSkip() {
        const int index = kByCode + below(kIndexEnd - kByCode);
        const auto mode = static_cast<DbFindMode>(kDbEqual + below(5));
        const Row wanted = rows_.empty() || below(2) ? randomRow() : rows_.rbegin()->second;
        const std::set<Place>& places = places_[index];
        // All places of one rank lie between these two, because 0 and INT32_MAX enclose the record
        // numbers.
        const auto equal = places.lower_bound({wanted.rank(index), 0});
        const auto greater = places.lower_bound({wanted.rank(index), INT32_MAX});
        const auto before = [&](auto place) {
            return place == places.begin() ? places.end() : std::prev(place);
        };
        const bool exists = equal != greater;

        // With ranks 10, 10 and 30 and 20 wanted, kDbGreaterOrEqual ends at 30 with kDbGreaterKey,
        // kDbLessOrEqual at the second 10 with kDbSmallerKey, and kDbEqual finds nothing. With 10
        // wanted, these modes end at the first, the second and the first 10, and kDbLess finds
        // nothing.
        auto place = exists || mode != kDbEqual ? equal : places.end();
        if (mode == kDbGreater) place = greater;
        if (mode == kDbLess) place = before(equal);
        if (mode == kDbLessOrEqual) place = before(greater);
        DbStatus expected = kDbOk;
        if (!exists && mode == kDbGreaterOrEqual) expected = kDbGreaterKey;
        if (!exists && mode == kDbLessOrEqual) expected = kDbSmallerKey;
        ASSERT_EQ(db.find(index, wanted.key(index).c_str(), mode), place != places.end());
        ASSERT_EQ(db.status(), place != places.end() ? expected : kDbNotFound) << index << " mode " << mode;

        for (int steps = below(5); place != places.end() && steps >= 0; --steps) {
            ASSERT_NO_FATAL_FAILURE(expectCurrent(place->second));
            const bool forward = below(2);
            place = forward ? std::next(place) : before(place);
            ASSERT_EQ(db.skip(index, forward ? kDbNext : kDbPrevious), place != places.end());
        }
    }

    /// Of every ten operations, so many add and so many delete.
    void run(int operations, int adds, int deletes) {
        for (int i = 0; i < operations && !HasFailure(); ++i) {
            // In run(1000, 2, 3) the choices 0 and 1 add, 2 updates, 3 to 5 delete and 6 to 9
            // search. One choice in ten is an update in any case.
            const int choice = below(10);
            if (choice < adds)
                add();
            else if (choice <= adds + deletes)
                change(choice != adds);
            else
                findAndSkip();
            if (i % 100 == 0) {
                ASSERT_EQ(BCHECK(db), kDbOk) << db.psp()->finding.code;
            }
        }
    }

    void expectAll() {
        // The stricter check after a writer's death must pass every tree that the engine makes.
        patchFile(kMarkerOffset, bytesOf(std::uint16_t{0x33BD}));
        ASSERT_EQ(BCHECK(db), kDbOk) << db.psp()->finding.code;
        EXPECT_EQ(db.count(), std::ssize(rows_));
        for (int index = kByCode; index < kIndexEnd; ++index) {
            bool found = db.skip(index, kDbFirst);
            for (const Place& place : places_[index]) {
                ASSERT_NO_FATAL_FAILURE(expectCurrent(place.second));
                found = db.skip(index, kDbNext);
            }
            // The walk has to end just where the model does. For an empty index this is the result
            // of the first skip.
            EXPECT_FALSE(found);
        }
    }

    // Seeded with the parameter, so a failing run can be repeated with the same operations.
    std::mt19937 random_{static_cast<unsigned>(GetParam())};
    std::map<DbRecordNumber, Row> rows_;
    std::set<Place> places_[kIndexEnd];
};

TEST_P(ModelTest, RandomOperationsAgreeWithTheModel) {
    ASSERT_EQ(BCREATE(db, kPath.c_str(), 0, GetParam(), kIndexes), kDbOk);
    const DBCUSTOMINFO signature = dbSignature("Model", kKind.tag, kKind.version);
    ASSERT_EQ(DBWRITECUSTOMINFORMATION(db, &signature), kDbOk);
    ASSERT_EQ(open(0, kModelKind), kDbOk);

    run(1500, 6, 0);
    // The number of levels takes four bytes from 222 on, so its low byte is at 222 in Intel order
    // and at 225 in the other.
    EXPECT_GE(peekFile<std::uint8_t>(GetParam() == kDbIntelOrder ? 222 : 225), 4) << "levels";
    {
        const FileLock lock(db);
        run(1000, 2, 3);
    }
    expectAll();
    db.close();
    const Bytes before = fileBytes();
    // Without the index types the rebuild refuses and leaves the file as it is. The call further
    // down succeeds because its callback supplies them.
    EXPECT_EQ(rebuild(), -37);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(findingOf().keysUncompared);
    ASSERT_EQ(DBREBUILDEX(session.get(), kPath.c_str(), 0, 0, {}, [](PSP*) { return kIndexes; }), 0);
    ASSERT_EQ(open(0, kModelKind), kDbOk);
    expectAll();

    while (!rows_.empty() && !HasFailure()) run(100, 0, 7);
    expectAll();
    EXPECT_EQ(peekFile<std::uint8_t>(GetParam() == kDbIntelOrder ? 222 : 225), 1) << "levels";

    // Taken when all records are gone but their nodes are still in the file, so the roughly 120
    // adds that follow must find room there.
    const std::int64_t size = db.fileSize();
    run(200, 6, 0);
    EXPECT_EQ(db.fileSize(), size) << "freed nodes are used again";
    expectAll();
}

INSTANTIATE_TEST_SUITE_P(WordOrders, ModelTest, ::testing::Values(kDbIntelOrder, kDbOtherOrder));

}  // namespace
}  // namespace tamrel
