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

Items changed(Items items, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        items.erase(change.name);
        if (change.text) items[change.name] = *change.text;
    }
    return items;
}

class CrashTest : public EngineTest, public ::testing::WithParamInterface<Fault> {
protected:
    /// Makes the changes under one lock, with a fault at write 1, 2 and so on, each time from the same file.
    /// After each fault the file holds all of them or none, and serves the next change; a failure that was
    /// reported leaves none.
    /// With `watched`, another user has the file open all the while, and is the first to look afterwards.
    void breakEveryWrite(const std::vector<Change>& changes, bool watched = false) {
        db.close();
        const Bytes start = fileBytes();
        const Items before = items_;
        items_ = changed(items_, changes);
        for (int nth = 1; !HasFailure(); ++nth) {
            SCOPED_TRACE(changes[0].name.substr(0, 16) + ", write " + std::to_string(nth));
            restoreFile(start);
            Database watcher;
            if (watched) {
                ASSERT_TRUE(watcher.open(session, kPath, 0, kKind)) << watcher.status();
            }
            const int outcome = tryChanges(changes, nth);
            if (outcome == kMade) break;
            Database* const reader = watched ? &watcher : nullptr;
            if (outcome == kFailed)
                expectOneOf(before, before, reader);
            else if (outcome == kMadeAnyway)
                expectOneOf(items_, items_, reader);
            else
                expectOneOf(items_, before, reader);
        }
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(itemsOf(db), items_);
        db.close();
        // It stays for the next change, with the nodes of earlier and larger ones behind its head, which
        // describes none.
        const Bytes preImages = must(readFile(kPath + ".pre"));
        ASSERT_GE(preImages.size(), 8u);
        EXPECT_EQ(Bytes(preImages.begin(), preImages.begin() + 8), Bytes(8)) << "its head is cleared";
    }

    static constexpr int kMade = 0;
    static constexpr int kFailed = 1;
    static constexpr int kFailedWithoutFault = 2;
    /// The write that failed came after the change was made, and did not matter.
    static constexpr int kMadeAnyway = 3;

    /// One of the above, or how the writer died.
    int tryChanges(const std::vector<Change>& changes, int nth) {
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
            if (done) return struck ? kMadeAnyway : kMade;
            return struck ? kFailed : kFailedWithoutFault;
        };
        const int outcome = GetParam() == Fault::kKill ? runInChild(write) : write();
        EXPECT_NE(outcome, kFailedWithoutFault) << "a failure must be reported just when a write failed";
        return outcome;
    }

    /// Opens the file with no rebuild, and finds `after` or `before` in it.
    void expectOneOf(const Items& after, const Items& before, Database* reader = nullptr) {
        if (!reader) {
            // One who may not write sees the file as it was, and leaves it as it is.
            const Bytes left = fileBytes();
            Database viewer;
            ASSERT_TRUE(viewer.open(session, kPath, kDbReadOnly, kKind)) << viewer.status();
            const Items seen = itemsOf(viewer);
            EXPECT_TRUE(seen == before || seen == after) << seen.size() << " items seen";
            viewer.close();
            EXPECT_TRUE(fileBytes() == left);
            ASSERT_EQ(open(), kDbOk) << "nobody is refused";
            reader = &db;
        }
        const Items items = itemsOf(*reader);
        EXPECT_TRUE(items == before || items == after) << items.size() << " items";
        ASSERT_EQ(open(), kDbOk);
        EXPECT_EQ(BCHECK(db), 0) << db.psp()->finding.code;
        EXPECT_TRUE(db.add(Item("next change"))) << db.status();
        EXPECT_EQ(BCHECK(db), 0) << db.psp()->finding.code;
        db.close();
    }

    Items items_;
};

TEST_P(CrashTest, SingleChangesCostNothingButThemselves) {
    create();
    items_ = fill(12, 300);
    const Change changes[] = {{"a", std::string(1900, 'n')},
                              {nameOf(0), std::string(1500, 'u')},
                              {"b", "short"},
                              {"a", std::nullopt},
                              {nameOf(0), "short"},
                              {nameOf(7919), std::string(1900, 'v')}};
    for (const Change& change : changes) breakEveryWrite({change});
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

/// Adds records with long names until the main tree has so many levels.
Items fillToLevels(Database& database, int levels) {
    Items items;
    for (int batch = 0; peekFile<std::uint8_t>(222) < levels; ++batch) {
        const FileLock lock(database);
        for (int i = 0; i < 20; ++i) {
            const std::string name = nameOf(batch * 20 + i) + std::string(50, '.');
            items[name] = std::string(40, static_cast<char>('a' + i));
            EXPECT_TRUE(database.add(Item(name, items[name]))) << database.status();
        }
    }
    EXPECT_EQ(peekFile<std::uint8_t>(222), levels);
    return items;
}

TEST_P(CrashTest, AChangeOfSeveralRecordsIsAllOrNothingInTreesOfEveryDepth) {
    for (const int levels : {2, 3, 4}) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        db.close();
        deleteFile(kPath).ignore();
        create();
        items_ = fillToLevels(db, levels);
        const auto at = [&](std::size_t position) { return std::next(items_.begin(), position)->first; };
        // Adds that split leaves, deletes that empty them, and a record that grows to several segments.
        breakEveryWrite({{"a new record", std::string(1200, 'n')},
                         {at(0), std::nullopt},
                         {at(items_.size() / 2), std::string(1900, 'o')},
                         {at(items_.size() - 1), "short"},
                         {"z new record", "x"},
                         {at(1), std::nullopt}},
                        true);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashTest,
                         ::testing::Values(Fault::kKill, Fault::kFailOnce, Fault::kDiskFull));

// A change was made, but the machine went off before its pre-image file was told that it no longer counts.
// A later writer who cannot write pre-images must not go on: dying, it would have the next user put the stale
// images back over that change.
TEST_F(EngineTest, AStalePreImageFileIsNeverPutBackOverAChangeThatWasMade) {
    create();
    fill(12, 300);
    db.close();
    const Bytes start = fileBytes();
    const std::string preImages = kPath + ".pre";
    const auto change = [&](int killAt, const char* name) {
        return runInChild([&] {
            if (open() != kDbOk) return 2;
            if (killAt > 0) injectFault(Fault::kKill, killAt);
            return db.add(Item(name, "new")) ? 0 : 1;
        });
    };
    // The pre-image file as the change left it just before its last two writes, which tell it so.
    std::vector<Bytes> leftAt{{}};
    for (int nth = 1; change(nth, "A") == kKilled; ++nth) {
        leftAt.push_back(fileExists(preImages) ? must(readFile(preImages)) : Bytes());
        restoreFile(start);
        ASSERT_OK(deleteFile(preImages));
        ASSERT_LT(nth, 100);
    }
    ASSERT_GE(leftAt.size(), 3u);
    const Bytes stale = leftAt[leftAt.size() - 2];
    ASSERT_FALSE(stale.empty());

    // The change made whole, and the stale file beside it, which nobody may write.
    restoreFile(start);
    deleteFile(preImages).ignore();
    ASSERT_EQ(change(0, "A"), 0);
    ASSERT_OK(writeFile(preImages, stale));
    ASSERT_OK(setReadOnly(preImages, true));
    EXPECT_EQ(change(1, "B"), 1) << "refused, rather than killed in the midst of a change without pre-images";
    ASSERT_OK(setReadOnly(preImages, false));
    ASSERT_EQ(open(), kDbOk);
    EXPECT_TRUE(db.find(Item::kByName, "A")) << "the change that was made is kept";
    EXPECT_EQ(BCHECK(db), 0);
}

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
    const Bytes damaged = fileBytes();
    EXPECT_FALSE(db.skip(Item::kByName, kDbFirst));
    EXPECT_EQ(db.status(), -40);
    EXPECT_FALSE(db.add(Item("new")));
    EXPECT_EQ(db.status(), -40);
    EXPECT_EQ(open(kDbExclusive), -40);
    EXPECT_EQ(findingOf().node, 1);
    EXPECT_EQ(fileBytes(), damaged);
}

TEST_F(MarkerTest, ANodeInNoTreeCountsAsDamage) {
    // The first free node drops off the chain.
    const auto head = peekFile<std::int32_t>(254);
    ASSERT_GT(head, 0);
    patchFile(254, bytesOf(peekFile<std::int32_t>(nodeOffset(head) + 4)));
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
