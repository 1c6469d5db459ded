/*
 * Sets several processes and handles on one database file and checks who gets in, who waits, who
 * is refused with which status, and what the file holds afterwards. Child processes play the other
 * workstations: they open handles of their own, run a piece of work and pause, so a test can move
 * them forward step by step. Where only a lock matters, a test takes the byte itself through a
 * plain File. The byte ranges lie end to end: user slots from 513, readers from 1689, then the
 * write byte, the queue positions and the join byte.
 */
#include "fixture.h"
#include "testing/child_process.h"
#include "testing/test_clock.h"

namespace tamrel {
namespace {

// The queue positions follow this byte: position 1 is byte 2866, and position 1176, the last, is
// byte 4041. A change to the engine's byte ranges has to be made here as well.
constexpr std::uint64_t kWriteByte = 2865;
// Lies right behind position 1176. A newcomer needs it to look for the end of the queue, so
// holding it keeps others from joining.
constexpr std::uint64_t kJoinByte = 4042;

// Each test starts with a closed file whose single record is number 1, named "counter", with the
// text "0".
class LockingTest : public EngineTest {
protected:
    void SetUp() override {
        create();
        ASSERT_TRUE(db.add(Item("counter", "0")));
        db.close();
    }

    /// Another workstation, which runs `work` on a handle of its own. Start it while `db` is closed.
    ChildProcess workstation(const std::function<bool(Database&)>& work, std::uint16_t flags = 0) {
        return ChildProcess([&] {
            Database own;
            return own.open(session, kPath, flags, kKind) && work(own) ? 0 : 1;
        });
    }

    /// One that runs `work`, and pauses with whatever locks that has taken.
    ChildProcess holder(const std::function<bool(Database&)>& work) {
        // The pause comes before `own` goes out of scope, so its locks stay until the child is
        // resumed or killed. A child whose `work` fails ends with exit code 1 and does not pause
        // here.
        ChildProcess child = workstation([&](Database& own) {
            if (!work(own)) return false;
            ChildProcess::pause();
            return true;
        });
        EXPECT_TRUE(child.waitUntilPaused());
        return child;
    }

    /// One that opens the file and pauses, before and after `work`.
    ChildProcess later(const std::function<bool(Database&)>& work) {
        // holder() waits for the first pause only, so the caller gets a child that has the file
        // open and has not begun `work`. The second pause is holder()'s own, and reaching it
        // proves that `work` returned true.
        return holder([&](Database& own) {
            ChildProcess::pause();
            return work(own);
        });
    }

    static void proceed(ChildProcess& child) {
        child.resume();
        ASSERT_TRUE(child.waitUntilPaused());
    }

    /// Until a waiter stands at `position` with nobody behind. Whoever only looks whether positions are
    /// free locks them for a moment, the one behind along with it; on a file server that moment is a round
    /// trip long, so it is not taken for a waiter.
    static void awaitQueuePosition(std::uint64_t position) {
        const File watcher = must(File::open(kPath));
        // The loop asks about the position again after the one behind it was found free, because
        // somebody who only looked may have let go in between.
        const auto held = [&](std::uint64_t at) { return must(watcher.isLockedByOther({kWriteByte + at})); };
        while (!(held(position) && !held(position + 1) && held(position))) sleepRealMicroseconds(100);
    }

    // A failed find or read gives -1. A writer would store that as 0 and a reader takes it for a
    // step back, so either spoils the result.
    static int counterIn(Database& database, Item& item) {
        return database.find(Item::kByName, "counter") && database.read(item) ? leadingInteger(item.text)
                                                                              : -1;
    }
};

TEST_F(LockingTest, EightWritersAndAReaderLoseNothing) {
    constexpr int kWriters = 8;
    constexpr int kRounds = 2000;
    const auto write = [](Database& own) {
        Item item;
        for (int round = 0; round < kRounds; ++round) {
            // The lock spans the read and the update. Without it two writers could both read 41
            // and both write 42, and a round would be lost.
            FileLock lock(own);
            item.text.assignCut(std::to_string(counterIn(own, item) + 1));
            if (!lock || !own.update(item) || !lock.release()) return false;
        }
        return true;
    };
    const auto read = [](Database& own) {
        Item item;
        // Ends at 8 * 2000 = 16000, the sum of all rounds. exchange() hands back the previous
        // reading, so a count that falls fails the child.
        for (int seen = 0; seen < kWriters * kRounds; sleepRealMicroseconds(200)) {
            const int now = counterIn(own, item);
            if (now < std::exchange(seen, now)) return false;
        }
        return true;
    };
    ChildProcess reader = workstation(read, kDbReadOnly);
    std::vector<ChildProcess> writers;
    for (int i = 0; i < kWriters; ++i) writers.push_back(workstation(write));
    for (ChildProcess& writer : writers) ASSERT_EQ(writer.wait(), 0);

    ASSERT_EQ(open(), 0);
    Item item;
    ASSERT_EQ(counterIn(db, item), kWriters * kRounds);
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(BCHECK(db), 0);
}

TEST_F(LockingTest, AFileHas1176UserSlots) {
    ChildProcess other = holder([](Database&) { return true; });
    // With the child's handle these take all 1176 slots, read-only ones included, so `db` is one
    // too many until the child dies.
    std::vector<Database> handles(1175);
    for (std::size_t i = 0; i < handles.size(); ++i)
        ASSERT_TRUE(handles[i].open(session, kPath, i < 600 ? kDbReadOnly : 0, kKind)) << i;
    EXPECT_EQ(open(), -109);
    other.kill();
    EXPECT_EQ(open(), 0);
}

TEST_F(LockingTest, AWriterKeepsEverybodyOut) {
    ChildProcess writer = later([](Database& own) { return DBFILELOCK(own); });
    session.setLockTimeout(0);
    ASSERT_EQ(open(), 0);
    Item item;
    ASSERT_EQ(counterIn(db, item), 0);
    proceed(writer);

    // The argument is evaluated before the body runs, so this reads the status that the call in
    // the argument has left.
    const auto statusOf = [&](bool) { return db.status(); };
    EXPECT_EQ(statusOf(db.add(Item("new"))), -505);
    EXPECT_EQ(statusOf(db.remove(item)), -505);
    EXPECT_EQ(statusOf(db.update(item)), -102);
    EXPECT_EQ(statusOf(db.read(item)), -504);
    EXPECT_EQ(statusOf(db.find(Item::kByName, "counter")), -504);
    EXPECT_EQ(statusOf(DBRECORDFIND(db, Item::kByName, std::string(243, 'x').c_str(), kDbEqual)), -45);
    EXPECT_EQ(statusOf(DBFILELOCK(db)), -102);
    EXPECT_EQ(WAITLOWLOCK(db), -1);
    EXPECT_EQ(db.uniqueId(), -1);
    EXPECT_EQ(open(), -101);
    writer.kill();
    EXPECT_EQ(open(), 0);
}

TEST_F(LockingTest, AChangeThatAReaderOutlastsIsDropped) {
    ChildProcess reader = holder([](Database& own) { return DBREADLOCK(own); });
    session.setLockTimeout(0);
    ASSERT_EQ(open(), 0);
    const Bytes before = fileBytes();
    Item item;
    ASSERT_EQ(counterIn(db, item), 0);
    EXPECT_FALSE(db.update(Item("counter", "1")));
    EXPECT_EQ(db.status(), -102);
    EXPECT_EQ(fileBytes(), before);

    reader.kill();
    ASSERT_TRUE(db.add(Item("other")));
    EXPECT_EQ(counterIn(db, item), 0);
}

TEST_F(LockingTest, AReadLockOutlivesAFileLockInsideIt) {
    ASSERT_EQ(open(), 0);
    session.setLockTimeout(0);
    File other = must(File::open(kPath, {Access::kReadWrite}));
    // Bytes 1689 to 2864 hold the readers' locks and end right before the write byte. `other` is a
    // separate handle, so the locks of `db` count as somebody else's.
    const auto hasReader = [&] { return must(other.isLockedByOther({1689, 1176})); };
    {
        const ReadLock reading(db);
        EXPECT_TRUE(db.add(Item("new")));
        EXPECT_TRUE(hasReader());
        // Makes the next file lock fail. The failure must leave the read lock in place, just as
        // the successful add did.
        must(other.tryLock({kWriteByte}));
        EXPECT_FALSE(DBFILELOCK(db));
        EXPECT_TRUE(hasReader());
    }
    EXPECT_FALSE(hasReader());
    EXPECT_FALSE(DBREADUNLOCK(db));
    EXPECT_FALSE(DBFILEUNLOCK(db));
}

TEST_F(LockingTest, WritersAndReadersAreServedInTheOrderOfTheirArrival) {
    std::vector<ChildProcess> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(later([i](Database& own) { return own.add(Item(nameOf(i))); }));
        // Puts a reader between the writers: writer 0, reader, writer 1 and writer 2 stand at
        // positions 1 to 4. A count of 2 is the counter and the first change.
        if (i == 0) waiting.push_back(later([](Database& own) { return own.count() == 2; }));
    }
    ASSERT_EQ(open(), 0);
    FileLock lock(db);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        waiting[i].resume();
        // The next child is resumed only once this one stands in the queue, or the order of
        // arrival would be left to chance.
        awaitQueuePosition(1 + i);
    }
    ASSERT_TRUE(lock.release());
    ASSERT_TRUE(db.add(Item(nameOf(3))));

    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(db.find(Item::kByName, nameOf(i).c_str()));
        // Record 1 is the counter, so names 0 to 3 get the numbers 2 to 5 if they came in order.
        EXPECT_EQ(db.current(), 2 + i);
    }
    EXPECT_TRUE(waiting[1].waitUntilPaused()) << "the reader saw the first change alone";
}

TEST_F(LockingTest, ANewcomerGoesBehindWhoeverWaitsAnywhereInTheQueue) {
    // While the queue moves up, the write byte and the positions in front of a waiter are free for as long
    // as it takes to move, which is a round trip or more on a file server.
    struct Case {
        std::uint64_t position;
        LockKind waiting;
        bool readerGoesFirst;
    };
    // The write byte is free in all three cases, so a newcomer is refused only for the byte locked
    // further back. A reader may pass if the one who waits is a reader too.
    const Case cases[] = {
        {2, LockKind::kExclusive, false},
        {1176, LockKind::kExclusive, false},
        {2, LockKind::kShared, true},
    };
    ASSERT_EQ(open(), 0);
    session.setLockTimeout(0);
    for (int i = 0; const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "a " << (test.waiting == LockKind::kShared ? "reader" : "writer")
                                        << " waits at position " << test.position);
        File waiter = must(File::open(kPath, {Access::kReadWrite}));
        must(waiter.tryLock({kWriteByte + test.position}, test.waiting));
        EXPECT_FALSE(db.add(Item(nameOf(i))));
        EXPECT_EQ(db.find(Item::kByName, "counter"), test.readerGoesFirst);
        waiter.close();
        EXPECT_TRUE(db.add(Item(nameOf(i++))));
    }
}

TEST_F(LockingTest, AWriterWaitsThroughAQueueThatMovesHoweverLongItTakes) {
    // Every turn in front ends within the wait limit, the two of them together do not.
    constexpr std::uint16_t kWaitSeconds = 3;
    constexpr std::int64_t kTurnMicroseconds = 2'000'000;
    // Set before the children start, because a process does not see what this one later changes in
    // its own memory.
    session.setLockTimeout(kWaitSeconds);
    ChildProcess first = later([](Database& own) {
        FileLock lock(own);
        sleepRealMicroseconds(kTurnMicroseconds);
        return lock && lock.release();
    });
    ChildProcess last = later([](Database& own) { return own.add(Item("last")); });
    ASSERT_EQ(open(), 0);
    {
        FileLock lock(db);
        ASSERT_TRUE(lock);
        first.resume();
        awaitQueuePosition(1);
        last.resume();
        awaitQueuePosition(2);
        // Keeps both waiting through one turn. `first` then sleeps as long again, so `last` waits
        // 2 + 2 = 4 seconds against a limit of 3.
        sleepRealMicroseconds(kTurnMicroseconds);
    }
    // `last` stood in the queue before the sleep began, so counting from here errs on the short
    // side.
    const std::int64_t waitingSince = realMicroseconds() - kTurnMicroseconds;
    ASSERT_TRUE(first.waitUntilPaused());
    ASSERT_TRUE(last.waitUntilPaused()) << "the last writer gave up";
    EXPECT_GT(realMicroseconds() - waitingSince, kWaitSeconds * std::int64_t{1'000'000});
    ASSERT_TRUE(db.find(Item::kByName, "last"));
}

TEST_F(LockingTest, AQueueThatStandsStillIsGivenUpAfterTheWaitLimit) {
    // A waiter in front that never moves, and another newcomer that never finds the end.
    for (const std::uint64_t held : {kWriteByte + 1, kJoinByte}) {
        session.setLockTimeout(1);
        ChildProcess last = later([](Database& own) {
            const std::int64_t start = realMicroseconds();
            const bool added = own.add(Item("last"));
            const std::int64_t waited = realMicroseconds() - start;
            return !added && waited >= 1'000'000 && waited < 2'500'000;
        });
        ASSERT_EQ(open(), 0);
        File waiter = must(File::open(kPath, {Access::kReadWrite}));
        FileLock lock(db);
        ASSERT_TRUE(lock);
        // In the first round `last` has to wait behind position 1; in the second it cannot get the
        // join byte and does not reach the queue. `db` holds the write lock in both.
        must(waiter.tryLock({held}));
        last.resume();
        EXPECT_TRUE(last.waitUntilPaused()) << held;
        last.kill();
        ASSERT_TRUE(lock.release());
        db.close();
    }
}

TEST_F(LockingTest, NewcomersLookForTheEndOfTheQueueOneAtATime) {
    ChildProcess writer = later([](Database& own) { return own.add(Item("new")); });
    ASSERT_EQ(open(), 0);
    File looking = must(File::open(kPath, {Access::kReadWrite}));
    FileLock lock(db);
    ASSERT_TRUE(lock);
    must(looking.tryLock({kJoinByte}));
    writer.resume();
    sleepRealMicroseconds(300'000);
    EXPECT_FALSE(must(must(File::open(kPath)).isLockedByOther({kWriteByte + 1}))) << "it looked meanwhile";
    must(looking.unlock({kJoinByte}));
    awaitQueuePosition(1);
    ASSERT_TRUE(lock.release());
    ASSERT_TRUE(writer.waitUntilPaused());
    EXPECT_TRUE(db.find(Item::kByName, "new"));
}

TEST_F(LockingTest, ASteadyWriterSoonGivesWayToWhoeverWaits) {
    // Waiting behind this one gives `db` a turn, in which it may take the free lock without queueing.
    ChildProcess first = later([](Database& own) {
        const FileLock lock(own);
        ChildProcess::pause();
        awaitQueuePosition(1);
        return true;
    });
    ASSERT_EQ(open(), 0);
    proceed(first);
    // Comes before the next call, which blocks this process until `first` gives way. In the other
    // order it would wait on a paused child.
    first.resume();
    ASSERT_GT(db.uniqueId(), 0);

    File waiter = must(File::open(kPath, {Access::kReadWrite}));
    must(waiter.tryLock({kWriteByte + 1}));
    session.setLockTimeout(0);
    constexpr int kMoreThanATurnHolds = 20000;
    // Each call needs the lock. The calls succeed while the turn lasts, then the waiter at
    // position 1 makes one fail. If the turn had no end, the bound would stop the loop.
    for (int changes = 0; db.uniqueId() > 0; ++changes) ASSERT_LT(changes, kMoreThanATurnHolds);
}

TEST_F(LockingTest, HandlesOfOneProcessShareLocksAndChanges) {
    session.setLockTimeout(0);
    Database reader;
    Database second;
    ASSERT_TRUE(reader.open(session, kPath, kDbReadOnly, kKind));
    const ReadLock reading(reader);
    ASSERT_TRUE(second.open(session, "c:\\test.db", 0, kKind));
    ASSERT_EQ(open(), 0);

    ASSERT_TRUE(DBFILELOCK(db));
    ASSERT_TRUE(DBFILELOCK(second));
    EXPECT_TRUE(db.add(Item("first")));
    EXPECT_TRUE(second.add(Item("second")));
    EXPECT_EQ(reader.count(), 3);
    EXPECT_FALSE(reader.add(Item("third")));
    EXPECT_EQ(reader.status(), -33);
    EXPECT_TRUE(DBFILEUNLOCK(db));
    // `second` still has its file lock, and closing must give it up, or the write byte stays
    // locked.
    EXPECT_TRUE(second.close());
    EXPECT_FALSE(must(must(File::open(kPath)).isLockedByOther({kWriteByte})));
    EXPECT_EQ(peekFile<std::int32_t>(262), 3) << "the record count";
}

TEST_F(LockingTest, ACursorFindsItsPlaceAfterAnotherUsersChange) {
    ChildProcess other = later([](Database& own) {
        bool done = own.find(Item::kByName, "counter") && own.remove(Item());
        for (int i = 0; i < 200; ++i) done = done && own.add(Item(nameOf(i)));
        return done;
    });
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(db.skip(Item::kByName, kDbFirst));
    proceed(other);
    Item item;
    EXPECT_FALSE(db.read(item));
    EXPECT_EQ(db.status(), -1);
    ASSERT_TRUE(db.skip(Item::kByName, kDbNext) && db.read(item));
    EXPECT_EQ(item.name, nameOf(0));
}

TEST_F(LockingTest, SemaphoresAndRecordLocksLastAsLongAsTheirOwner) {
    const TestClock clock;
    ChildProcess owner = holder([](Database& own) {
        return DBSEMAPHORELOCK(own, 7) && DBSEMAPHORELOCK(own, 8) && own.skip(Item::kByName, kDbFirst) &&
               DBRECORDLOCK(own);
    });
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(db.skip(Item::kByName, kDbFirst));
    // In these checks -104 means held by another user, -105 held by this handle, and -106 free.
    EXPECT_FALSE(DBSEMAPHORELOCK(db, 7));
    EXPECT_EQ(db.status(), -104);
    EXPECT_FALSE(DBSEMAPHOREUNLOCK(db, 7));
    EXPECT_EQ(DBSEMAPHORETEST(db, 8), -104);
    EXPECT_EQ(DBSEMAPHORETEST(db, 9), -106);
    const std::int64_t start = Clock::ticks();
    EXPECT_FALSE(DBRECORDLOCK(db));
    EXPECT_EQ(db.status(), -104);
    EXPECT_GE(Clock::ticks() - start, 5000);

    owner.kill();
    EXPECT_TRUE(DBSEMAPHORELOCK(db, 7));
    EXPECT_EQ(DBSEMAPHORETEST(db, 7), -105);
    EXPECT_FALSE(DBSEMAPHORELOCK(db, 7));
    EXPECT_EQ(DBSEMAPHORETEST(db, 8), -106);
    EXPECT_TRUE(DBSEMAPHOREUNLOCK(db, 7));
    EXPECT_EQ(DBSEMAPHORETEST(db, 7), -106);

    ASSERT_TRUE(DBRECORDLOCK(db));
    ASSERT_TRUE(db.read(Item()));
    EXPECT_EQ(DBRECORDTEST(db), -105);
    // add() makes the new record current, and reading it gives up the lock on record 1.
    ASSERT_TRUE(db.add(Item("other")) && db.read(Item()));
    db.setCurrent(1);
    EXPECT_EQ(DBRECORDTEST(db), -106) << "reading another record unlocks";
}

TEST_F(LockingTest, TheNextUserOfASlotDoesNotInheritItsSemaphores) {
    File others = must(File::open(kPath, {Access::kReadWrite}));
    // Bytes 514 to 1688 are all the slots but the first, so both opens of `db` get the slot at
    // 513. Semaphores left behind under that slot would then show up as held.
    must(others.tryLock({513 + 1, 1175}));
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(DBSEMAPHORELOCK(db, 7) && DBSEMAPHORELOCK(db, 8));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(DBSEMAPHORETEST(db, 7), -106);
    EXPECT_EQ(DBSEMAPHORETEST(db, 8), -106);
}

}  // namespace
}  // namespace tamrel
