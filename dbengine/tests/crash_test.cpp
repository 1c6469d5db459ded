// A writer dies, or the disk fails, at every write in turn.

#include "base/faults.h"
#include "base/file_system.h"
#include "fixture.h"
#include "testing/child_process.h"

namespace tamrel {
namespace {

/// Adds the item, changes it, or without a text deletes it.
struct Change {
    std::string name;
    std::optional<std::string> text;
};

bool apply(Database& database, const Change& change) {
    Item item(change.name, change.text.value_or(""));
    if (!database.find(Item::kByName, change.name.c_str())) return database.add(item);
    return change.text ? database.update(item) : database.remove(item);
}

class CrashTest : public EngineTest, public ::testing::WithParamInterface<Fault> {
protected:
    /// Makes the changes under one lock, with a fault at write 1, 2 and so on, each time from the same file.
    /// Afterwards the file holds them all.
    void breakEveryWrite(const std::vector<Change>& changes) {
        db.close();
        const Bytes start = must(readFile(kPath));
        for (int nth = 1; !HasFailure(); ++nth) {
            SCOPED_TRACE(changes[0].name + ", write " + std::to_string(nth));
            must(writeFile(kPath, start));
            if (tryChanges(changes, nth)) break;
            expectNothingElseLost(changes);
        }
        for (const Change& change : changes) {
            items_.erase(change.name);
            if (change.text) items_[change.name] = *change.text;
        }
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(itemsOf(db), items_);
    }

    bool tryChanges(const std::vector<Change>& changes, int nth) {
        const auto write = [&] {
            if (open() != kDbOk) return 2;
            injectFault(GetParam(), nth);
            FileLock lock(db);
            bool done = true;
            for (const Change& change : changes) done = done && apply(db, change);
            done = lock.release() && done;
            const bool struck = clearFault();
            // Whatever the failure has left in memory must not reach the file later.
            if (!done) db.uniqueId();
            db.close();
            return done == struck ? 2 : !done;
        };
        const int outcome = GetParam() == Fault::kKill ? runInChild(write) : write();
        EXPECT_NE(outcome, 2) << "success must be reported just when no write failed";
        return outcome == 0;
    }

    void expectNothingElseLost(const std::vector<Change>& changes) {
        const auto others = [&](Items items) {
            for (const Change& change : changes) items.erase(change.name);
            return items;
        };
        const DbStatus opened = open(kDbKeepDanglingKeys);
        if (opened == kDbOk) {
            EXPECT_EQ(BCHECK(db), 0);
            EXPECT_TRUE(others(itemsOf(db)) == others(items_));
        } else {
            EXPECT_EQ(opened, -40);
            ++refusals_;
        }
        db.close();
        const DbStatus rebuilt = rebuild();
        ASSERT_TRUE(rebuilt == 0 || rebuilt == -13) << rebuilt;
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(BCHECK(db), 0);
        EXPECT_TRUE(others(itemsOf(db)) == others(items_));
        db.close();
    }

    Items items_;
    int refusals_ = 0;
};

TEST_P(CrashTest, SingleChangesCostAtMostTheirOwnRecord) {
    create();
    items_ = fill(12, 300);
    const Change changes[] = {{"a", std::string(1900, 'n')},
                              {nameOf(0), std::string(1500, 'u')},
                              {"b", "short"},
                              {"a", std::nullopt},
                              {nameOf(0), "short"},
                              {nameOf(7919), std::string(1900, 'v')}};
    for (const Change& change : changes) breakEveryWrite({change});
    EXPECT_GT(refusals_, 0);
}

TEST_P(CrashTest, SoDoChangesThatOverflowTheCache) {
    ASSERT_EQ(BTBUFNUM(6), 0);
    create();
    items_ = fill(10, 300);
    // The first record swells and splits its leaf, which is then freed and taken again.
    breakEveryWrite({{nameOf(0), std::string(1900, 'u')},
                     {nameOf(0), std::nullopt},
                     {nameOf(7919), std::string(1900, 'v')},
                     {"a", std::string(900, 'n')}});
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashTest,
                         ::testing::Values(Fault::kKill, Fault::kFailOnce, Fault::kDiskFull));

class MarkerTest : public EngineTest {
protected:
    void SetUp() override {
        create();
        items_ = fill(40);
        ASSERT_EQ(itemsOf(db), items_);
        patchFile(kMarkerOffset, bytesOf(std::uint16_t{0x33BD}));
    }

    Items items_;
};

TEST_F(MarkerTest, OverASoundTreeOnlyAWriterClearsIt) {
    const auto counter = peekFile<std::uint32_t>(kCounterOffset);
    EXPECT_EQ(itemsOf(db), items_);
    EXPECT_EQ(peekFile<std::uint16_t>(kMarkerOffset), 0x33BD);
    EXPECT_TRUE(db.add(Item("new")));
    EXPECT_EQ(peekFile<std::uint16_t>(kMarkerOffset), 0);
    EXPECT_EQ(peekFile<std::uint32_t>(kCounterOffset), counter + 1);
}

TEST_F(MarkerTest, OverDamageItStopsEvenAUserWhoseCacheIsSound) {
    patchFile(nodeOffset(1), Bytes(1024));
    const Bytes damaged = must(readFile(kPath));
    EXPECT_FALSE(db.skip(Item::kByName, kDbFirst));
    EXPECT_EQ(db.status(), -40);
    EXPECT_FALSE(db.add(Item("new")));
    EXPECT_EQ(db.status(), -40);
    EXPECT_EQ(open(kDbExclusive), -40);
    EXPECT_EQ(findingOf().node, 1);
    EXPECT_EQ(must(readFile(kPath)), damaged);
}

TEST_F(MarkerTest, ANodeInNoTreeCountsAsDamage) {
    patchFile(230, bytesOf(peekFile<std::int32_t>(230) + 1));
    EXPECT_EQ(open(), -40);
    patchFile(kMarkerOffset, Bytes(2));
    EXPECT_EQ(findingOf().code, 0);
}

using RebuildCrashTest = EngineTest;

TEST_F(RebuildCrashTest, TheDatabaseIsWholeWheneverARebuildStops) {
    create();
    const Items items = fill(30);
    for (const Fault fault : {Fault::kKill, Fault::kDiskFull}) {
        for (int nth = 1, outcome = 1; outcome != 0; ++nth) {
            db.close();
            outcome = runInChild([&] {
                injectFault(fault, nth);
                return rebuild() == kDbOk ? 0 : 1;
            });
            ASSERT_EQ(open(), 0);
            ASSERT_EQ(itemsOf(db), items) << nth;
        }
        EXPECT_FALSE(fileExists("C:\\TEST.$$$"));
    }
}

}  // namespace
}  // namespace tamrel
