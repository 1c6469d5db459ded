// Workstations as processes of their own: they race, and they die.

#include <sys/mman.h>

#include <atomic>
#include <csignal>
#include <map>
#include <memory>
#include <random>

#include "base/faults.h"
#include "base/file_system.h"
#include "base/format.h"
#include "dbengine/cursor.h"
#include "metering_test.h"
#include "testing/child_process.h"
#include "vellsl/record_cursor.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

/// Memory that the test shares with the workstations that it starts.
template <class T>
auto makeShared() {
    // A shared mapping stays common to parent and child, where ordinary memory would be copied. It
    // must exist before the stations start, or they would not have it.
    void* const memory = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // Only unmaps: no destructor runs. T must hold its data in place, for a pointer to one
    // process's heap would mean nothing in another.
    const auto unmap = [](T* value) { munmap(value, sizeof(T)); };
    // The parentheses zero the plain values, so answers and counters start at 0.
    return std::unique_ptr<T, decltype(unmap)>(new (memory) T());
}

// Runs workstations as child processes against one licence database. Results come back through
// shared memory, and pauses serve as the signals between the test and its stations.
class WorkstationsTest : public MeteringTest {
protected:
    static constexpr int kMaxStations = 64;

    /// Starts them, and lets them all go at once. Each stays alive when its work is done.
    void runTogether(int count, const std::function<void(int)>& work) {
        // One at a time, each is started and awaited at its first pause, so entering the
        // workstation is no part of the race.
        for (int number = 0; number < count; ++number) {
            stations.emplace_back([&] {
                become("U" + std::to_string(number));
                // The starting gate: the station is ready here and goes on when the test resumes
                // it.
                ChildProcess::pause();
                work(number);
                // Tells the test that the work is done, while the process lives on and keeps its
                // seat. A station that dies before this never pauses again.
                ChildProcess::pause();
                return 0;
            });
            ASSERT_TRUE(stations.back().waitUntilPaused());
        }
        for (ChildProcess& station : stations) station.resume();
    }

    // Each station writes only its own element, and the test reads it after that station's second
    // pause, so the array needs no lock.
    std::map<LsStatus, int> requestTogether(int count) {
        const auto answers = makeShared<std::array<LsStatus, kMaxStations>>();
        runTogether(count, [&](int number) { (*answers)[number] = metering.request(kEditor).status; });
        std::map<LsStatus, int> tally;
        // A station that died instead of pausing is left out, so the tally then adds up to less
        // than count.
        for (int number = 0; number < count; ++number)
            if (stations[number].waitUntilPaused()) ++tally[(*answers)[number]];
        return tally;
    }

    /// So many stations at once, or fewer where each turn at the database takes many round trips to a
    /// server: each waits for its turn as long as a user would, and none may outwait that.
    static int stationsAtOnce(int count) { return std::max(16, count / testTimeScale()); }

    /// Of the answers, those of waits that ran out, where the test bears them (see testWaitsMayExpire): taken
    /// out of the tally, which then holds the answers of those that had their turn.
    static int takeOutExpired(std::map<LsStatus, int>& tally) {
        // Where waits may not expire, the failures stay in the tally, and the caller's comparison
        // reports them.
        if (!testWaitsMayExpire()) return 0;
        int expired = 0;
        // A wait that ran out can come back as either status, and both are counted.
        for (const LsStatus status : {kLsSystemFailure, kLsSystemUnavailable})
            if (const auto found = tally.find(status); found != tally.end()) {
                expired += found->second;
                tally.erase(found);
            }
        if (expired) RecordProperty("waits_that_ran_out", expired);
        return expired;
    }

    /// The tally without the answers that none gave.
    static std::map<LsStatus, int> tallyOf(std::initializer_list<std::pair<const LsStatus, int>> answers) {
        std::map<LsStatus, int> tally(answers);
        // Maps are equal only if their keys are. With 5 served, the pair for refusals would be 0,
        // while the counted tally has no such key at all.
        std::erase_if(tally, [](const auto& answer) { return answer.second == 0; });
        return tally;
    }

    // Names the same two statuses as takeOutExpired; the two must agree.
    static bool isExpiredWait(LsStatus status) {
        return testWaitsMayExpire() && (status == kLsSystemFailure || status == kLsSystemUnavailable);
    }

    // Counts the context records and not the licence's own counter, so that a test can compare the
    // two.
    int seatsHeld(const LICENSE_REC& license) {
        return std::ranges::count(metering.contexts(license), false, &CONTEXT_REC::isQueued);
    }

    // Clearing it ends the stations. As a member of the derived class it is destroyed before the
    // clock and the metering of the base.
    std::vector<ChildProcess> stations;
};

// With 50 served, 5 have seats and 45 are refused; with 16 served, 5 and 11. The dead then keep
// their seats for a while before a request may take them.
TEST_F(WorkstationsTest, FiftyShareFiveSeatsWhichTheDeadGiveBack) {
    const int stationCount = stationsAtOnce(50);
    const LICENSE_REC editor = metering.add("Editor", 5, kLicenseEnforced);
    std::map<LsStatus, int> answers = requestTogether(stationCount);
    const int served = stationCount - takeOutExpired(answers);
    EXPECT_EQ(answers, tallyOf({{kLsSuccess, std::min(served, 5)},
                                {kLsNoLicensesAvailable, std::max(served - 5, 0)}}));
    // The steps below need every seat taken. With only 4 served, the next request would rightly
    // succeed.
    if (served < 5) GTEST_SKIP() << "Too many waits ran out for the seats to be full.";
    // Time alone frees nothing: the holders are paused but alive, so their seats still count after
    // a quarter of an hour.
    clock.advanceMinutes(15);
    EXPECT_EQ(metering.request(kEditor).status, kLsNoLicensesAvailable);

    // Now the holders are dead. The fifteen minutes that passed while they lived do not count: 14
    // more are still refused, and the next one brings the seats back.
    stations.clear();
    clock.advanceMinutes(14);
    EXPECT_EQ(metering.request(kEditor).status, kLsNoLicensesAvailable);
    clock.advanceMinutes(1);
    EXPECT_EQ(metering.request(kEditor).status, kLsSuccess);
    // All five seats came back, not just the one that was needed: 5 less 5, and 1 for this
    // request.
    EXPECT_EQ(metering.inUse(editor), 1);
}

// BEN and DAN queue from processes that end at once, while CAT and EVE queue from the test itself
// and so remain alive.
TEST_F(WorkstationsTest, NoSeatWaitsForAUserWhoHasGone) {
    const LICENSE_REC editor = metering.add("Editor", 1, kQueueing);
    const auto queueAndGo = [&](const char* user) {
        // runInChild gives the exit status once the child has ended, so the place in the queue
        // outlives its process. 0 says that the user was queued.
        EXPECT_EQ(runInChild([&] { return requestAs(user).status == kLsQueued ? 0 : 1; }), 0) << user;
    };
    const LsGrant ann = requestAs("ANN");
    queueAndGo("BEN");
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);
    queueAndGo("DAN");
    EXPECT_EQ(requestAs("EVE").status, kLsQueued);
    EXPECT_EQ(usersOf(editor), "ANN:S BEN:Q CAT:Q DAN:Q EVE:Q");
    EXPECT_EQ(releaseAs("ANN", ann), kLsSuccess);
    // The seat passes over BEN, whose place is dropped, and is reserved for CAT. DAN is gone too,
    // but stands behind CAT and has not been looked at yet.
    EXPECT_EQ(usersOf(editor), "CAT:R DAN:Q EVE:Q");

    // An agent that ends takes its user's reservation and places along, and the seat passes on.
    become("CAT");
    EXPECT_EQ(LSLEAVEQUEUES(metering.databasePath().c_str()), kLsSuccess);
    // CAT's reservation goes, DAN is passed over, and EVE is the first in line who is still there.
    EXPECT_EQ(usersOf(editor), "EVE:R");
    become("EVE");
    EXPECT_EQ(LSLEAVEQUEUES(metering.databasePath().c_str()), kLsSuccess);
    // With nobody left in line the seat becomes free, and no reservation or count stays behind.
    EXPECT_EQ(usersOf(editor), "");
    EXPECT_EQ(metering.inUse(editor), 0);
}

// Here the user is alive when the seat is reserved and dies afterwards, so the release cannot
// notice it; the next start has to.
TEST_F(WorkstationsTest, ASeatReservedForAUserWhoDiesPassesOnAtTheNextStart) {
    const LICENSE_REC editor = metering.add("Editor", 1, kQueueing);
    const auto queueAndStay = [&](const char* user) {
        ChildProcess station([=, this] {
            const bool isQueued = requestAs(user).status == kLsQueued;
            // Staying alive here is what makes the release reserve the seat for this user instead
            // of passing over them.
            ChildProcess::pause();
            return isQueued ? 0 : 1;
        });
        EXPECT_TRUE(station.waitUntilPaused()) << user;
        return station;
    };

    // Nobody else waits: the newcomer has the seat.
    LsGrant ann = requestAs("ANN");
    ChildProcess ben = queueAndStay("BEN");
    EXPECT_EQ(releaseAs("ANN", ann), kLsSuccess);
    EXPECT_EQ(usersOf(editor), "BEN:R");
    // The reservation remains in the database; nothing runs at this moment to take it away.
    ben.kill();
    const LsGrant dan = requestAs("DAN");
    EXPECT_EQ(dan.status, kLsSuccess);
    EXPECT_EQ(usersOf(editor), "DAN:S");

    // Someone waits: the seat is reserved for them, and they have it at their next start.
    ChildProcess cat = queueAndStay("CAT");
    EXPECT_EQ(requestAs("EVE").status, kLsQueued);
    EXPECT_EQ(releaseAs("DAN", dan), kLsSuccess);
    EXPECT_EQ(usersOf(editor), "CAT:R EVE:Q");
    cat.kill();
    // FAY's request finds CAT dead, but EVE came first: the seat is reserved for her and FAY goes
    // to the end of the line.
    EXPECT_EQ(requestAs("FAY").status, kLsQueued);
    EXPECT_EQ(usersOf(editor), "EVE:R FAY:Q");
    // EVE's reservation turns into a seat. She is not queued a second time, and the count stays at
    // 1.
    EXPECT_EQ(requestAs("EVE").status, kLsSuccess);
    EXPECT_EQ(usersOf(editor), "EVE:S FAY:Q");
    EXPECT_EQ(metering.inUse(editor), 1);
}

// Autobuild enters new users until the list holds 3. Ten at once succeed only three times if
// checking the count and adding the entry happen in one turn at the file.
TEST_F(WorkstationsTest, NewUsersAtOnceDoNotPassTheLimitOfTheList) {
    const LICENSE_REC editor =
        metering.add("Editor", 3, kLicenseEnforced | kLicenseAutobuild, LicensePolicy::kPerUser);
    std::map<LsStatus, int> answers = requestTogether(10);
    const int served = 10 - takeOutExpired(answers);
    // With all 10 served, 3 are added and 7 refused. If only 2 had their turn, both are added and
    // nobody is refused.
    const int added = std::min(served, 3);
    EXPECT_EQ(answers, tallyOf({{kLsSuccess, added}, {kLsNotAuthorized, served - added}}));
    // One entry for each success: none was lost, and none was written for a user who was refused.
    EXPECT_EQ(metering.authorizations(editor).size(), static_cast<std::size_t>(added));
}

TEST_F(WorkstationsTest, AListChangedAtAnotherWorkstationCountsAtTheNextRequest) {
    const LICENSE_REC editor = metering.add("Editor", 9, kLicenseEnforced);
    // Starts from an empty list, so that the first request is refused.
    LSMAUTHDELETEALL(metering.open(), &editor);
    const auto answers = makeShared<std::array<LsStatus, 3>>();
    // Makes three requests with a pause after each of the first two. The test changes the list
    // during the pauses, so each answer shows which list the station saw.
    ChildProcess station([&] {
        become("ANN");
        // Its files stay open from one request to the next, with what it has read of them.
        const LsStart start(metering.databasePath().c_str());
        (*answers)[0] = metering.request(kEditor).status;
        ChildProcess::pause();
        const LsGrant grant = metering.request(kEditor);
        (*answers)[1] = grant.status;
        // Gives the seat back, so the last request cannot rest on one already held, and the count
        // can end at 0.
        LSRelease(grant.handle, "");
        ChildProcess::pause();
        (*answers)[2] = metering.request(kEditor).status;
        return 0;
    });
    ASSERT_TRUE(station.waitUntilPaused());
    metering.authorize(editor, kNetObjectUser, "ANN");
    station.resume();
    ASSERT_TRUE(station.waitUntilPaused());
    LSMAUTHDELETEALL(metering.open(), &editor);
    station.resume();
    EXPECT_EQ(station.wait(), 0);
    // Refused with the empty list, granted once ANN is on it, refused when she is off again.
    EXPECT_EQ(*answers, (std::array{kLsNotAuthorized, kLsSuccess, kLsNotAuthorized}));
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(WorkstationsTest, ARestartedWorkstationLetsGoOfItsOldSeat) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseEnforced);
    // The child ends without a release and leaves its seat taken. Its exit status is the status of
    // the request, where 0 is success.
    EXPECT_EQ(runInChild([&] { return requestAs("ANN").status; }), 0);
    EXPECT_EQ(requestAs("ANN").status, kLsSuccess);
    // The new start replaces the old use and does not add to it; otherwise the count would be 2.
    EXPECT_EQ(metering.contexts(editor).at(0).useCount, 1);
    EXPECT_EQ(metering.inUse(editor), 1);
}

TEST_F(WorkstationsTest, ALockedDatabaseIsAFailureAndNotAMiss) {
    metering.add("Editor", 1, kLicenseEnforced);
    // Started before the test opens its files and sets its timeout, so the child has neither. The
    // first pause holds it back until the test has opened the database, and the second keeps the
    // lock in force.
    ChildProcess other([&] {
        ChildProcess::pause();
        const DbSession session;
        Database file;
        // If the opening or the lock fails, the child ends without a second pause, and the test
        // stops at its second wait.
        if (openLicenseDatabase(file, session, metering.databasePath()) && DBFILELOCK(file))
            ChildProcess::pause();
        return 0;
    });
    LSSETLOCKINGTIMEOUT(1);
    // The files are opened before the lock is taken, so it is the request that meets the lock and
    // not the opening.
    const LsStart start(metering.databasePath().c_str());
    ASSERT_TRUE(other.waitUntilPaused());
    other.resume();
    ASSERT_TRUE(other.waitUntilPaused());
    // Any answer saying that the program is not metered would let a locked file pass for a missing
    // licence.
    EXPECT_EQ(metering.request(kEditor).status, kLsSystemFailure);
}

TEST_F(WorkstationsTest, AContextThatCannotBeAddedLeaksNoSeat) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseEnforced);
    const DbSession session;
    Database file;
    ASSERT_TRUE(openLicenseDatabase(file, session, metering.databasePath()));
    ContextRow inTheWay;
    // The same identification that the request will build from node, user and licence. It must
    // match exactly, or the request would find nothing in its way and succeed.
    inTheWay.identification.assignCut(Net_AddressToText(Net_GetNodeAddress()) + "ALICE" + editor.id.str());
    ASSERT_TRUE(vellsl::RecordCursor(file, kContextTable).add(inTheWay));

    EXPECT_EQ(metering.request(kEditor).status, kLsSystemFailure);
    // A seat counted before the context was refused must be taken off again, or the only seat
    // would be lost.
    EXPECT_EQ(metering.inUse(editor), 0);
}

// Sets up two kinds of damage: a licence whose count is 4 with no users, and a context whose
// licence is gone.
TEST_F(WorkstationsTest, TheSweepHealsCountsAndRemovesOrphans) {
    LICENSE_REC leaked = MeteredSite::describe("Leaked", 5, 0);
    leaked.inUse = 4;
    leaked = metering.add(leaked);
    const LICENSE_REC editor = metering.add("Editor", 5, 0);
    requestAs("ANN");
    requestAs("ANN", "LEAKED.EXE");
    const DbSession session;
    Database file;
    ASSERT_TRUE(openLicenseDatabase(file, session, metering.databasePath()));
    vellsl::RecordCursor licenses(file, kLicenseTable);
    // Removes the licence record directly. LSMLICENSEDELETE would take the contexts along and
    // leave no orphan to find.
    ASSERT_TRUE(licenses.readAt(editor.address) == vellsl::Found::kYes && licenses.remove());

    EXPECT_EQ(LSMCONTEXTCLEANUP(metering.open()), kLsSuccess);
    // The request raised the count from 4 to 5, but only ANN's context exists, so the sweep sets
    // 1.
    EXPECT_EQ(metering.inUse(leaked), 1);
    EXPECT_EQ(usersOf(editor), "");
}

// Kills a station at its first write, then at its second, and so on through a whole request and
// release. After each death the next user must get on, and the sweep must find the right count.
TEST_F(WorkstationsTest, ADeathAtAnyWriteIsHealed) {
    const LICENSE_REC editor = metering.add("Editor", 50, kLicenseEnforced | kLicenseLogged);
    const auto startAndEnd = [&](const char* user) {
        const LsGrant grant = requestAs(user);
        LSRelease(grant.handle, "");
        return grant;
    };
    std::map<LsStatus, int> failures;
    // The records of more users bring the splits of nodes about.
    for (int holders = 1; holders <= 4; ++holders) {
        requestAs("U" + std::to_string(holders));
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(formatText("%d holders, write %d", holders, nth));
            // Both files are kept and put back at the end of the round, so every death strikes the
            // same starting state.
            const Bytes licenses = must(readFile(metering.databasePath()));
            const Bytes log = must(readFile(metering.logPath()));
            const int exitStatus = runInChild([&] {
                become("ANN");
                // Set inside the child, so the writes of the test itself go through.
                injectFault(Fault::kKill, nth);
                return LSRelease(metering.request(kEditor).handle, "");
            });
            // The child got through without reaching write nth: every write has had its death, and
            // the next number of holders follows.
            if (exitStatus != kKilled) break;

            runInChild([&] { return requestAs("BEN").status; });  // Leaves a seat for the sweep to find.
            if (const LsGrant grant = startAndEnd("ANN"); grant.status != kLsSuccess) {
                // The failure is noted and the file rebuilt, so the remaining writes are still
                // tried. The check after the loops then fails for all of them together.
                ++failures[grant.status];
                ASSERT_TRUE(grant.damagedFile);
                ASSERT_EQ(runProgram("tamrel", {"db", "rebuild", *grant.damagedFile}).exitStatus, 0);
                EXPECT_EQ(startAndEnd("ANN").status, kLsSuccess);
            }
            EXPECT_EQ(LSMCONTEXTCLEANUP(metering.open()), kLsSuccess);
            // Only the holders belong to a living process. With 2 holders the count is 2: BEN's
            // process has ended, and ANN has released.
            EXPECT_EQ(metering.inUse(editor), holders);
            ASSERT_OK(writeFile(metering.databasePath(), licenses));
            ASSERT_OK(writeFile(metering.logPath(), log));
        }
    }
    // The next user puts back what the dead one had begun to change.
    EXPECT_TRUE(failures.empty()) << failures.size();
}

// ANN's context is damaged, BEN is alive and CAT has ended without a release. The sweep must get
// past ANN's key to judge the others.
TEST_F(WorkstationsTest, AKeyWithoutItsRecordHidesNobodyFromTheSweep) {
    const LICENSE_REC editor = metering.add("Editor", 3, kLicenseEnforced);
    const LsGrant ann = requestAs("ANN");
    requestAs("BEN");
    EXPECT_EQ(runInChild([&] { return requestAs("CAT").status; }), 0);
    const DbSession session;
    Database file;
    ASSERT_TRUE(openLicenseDatabase(file, session, metering.databasePath()));
    constexpr int kRecordsIndex = 29;
    // The handle serves as the record number. Only this index loses its entry, so other keys still
    // lead to a record that cannot be read.
    ASSERT_EQ(CDELETE(file, kRecordsIndex, "", ann.handle), kDbOk);

    EXPECT_EQ(LSMCONTEXTCLEANUP(metering.open()), kLsSuccess);
    // BEN alone is counted: CAT is gone, and ANN's record cannot be read.
    EXPECT_EQ(metering.inUse(editor), 1);
    // The sweep passes over the damage, but a request that needs the record names the file that
    // holds it.
    EXPECT_EQ(requestAs("ANN").damagedFile, metering.databasePath());
}

TEST_F(WorkstationsTest, SixtyFourAtRandomNeverRunMoreThanFive) {
    constexpr int kGrants = 60;
    const int stationCount = stationsAtOnce(kMaxStations);
    struct Tally {
        // Shared by all stations, hence atomic. Running covers the time between a grant and just
        // before its release or death.
        std::atomic<int> running, mostAtOnce, grants, failures, expired;
        std::atomic<LsStatus> firstFailure;
    };
    const auto tally = makeShared<Tally>();
    const LICENSE_REC editor = metering.add("Editor", 5, kQueueing);
    metering.modify(editor, [](LICENSE_REC& license) { license.holdMinutes = 1; });

    runTogether(stationCount, [&](int number) {
        // Seeded by number: each station draws the same sequence in every run, though the order
        // among stations still varies.
        std::mt19937 random(number);
        // Checked before each request, so stations already past the check may carry the grants
        // somewhat beyond 60. The first real failure stops everyone.
        while (tally->grants < kGrants && tally->failures == 0 && tally->expired < kGrants) {
            sleepRealMicroseconds(random() % 2000);
            if (random() % 4 == 0) clock.advanceMinutes(1);
            const LsGrant grant = metering.request(kEditor);
            const auto fail = [&](LsStatus status) {
                if (isExpiredWait(status)) {
                    ++tally->expired;
                    return;
                }
                LsStatus none = kLsSuccess;
                // Stores the status only while the field still holds success, so later failures do
                // not replace the first.
                tally->firstFailure.compare_exchange_strong(none, status);
                ++tally->failures;
            };
            if (grant.status != kLsSuccess) {
                // Being queued is no failure; the station comes round and asks again.
                if (grant.status != kLsQueued) fail(grant.status);
                continue;
            }
            // Every fourth grant ends in a death: the 4th, the 8th and so on, 15 of them in 60
            // grants.
            const bool isDoomed = ++tally->grants % 4 == 0;
            const int running = ++tally->running;
            // Raises the shared maximum without a lock. With 3 stored and 5 running, the first
            // exchange fails and loads 3 into most, and the next one writes 5. It ends early if
            // another station has stored as much.
            for (int most = 0; most < running && !tally->mostAtOnce.compare_exchange_weak(most, running);) {
            }
            sleepRealMicroseconds(random() % 20000);
            // Must come before the release. Otherwise another station could get the freed seat
            // while this one still counted, and 6 would show where only 5 ran.
            --tally->running;
            // This signal cannot be caught, so nothing is released and the seat stays taken.
            if (isDoomed) raise(SIGKILL);
            if (const LsStatus released = LSRelease(grant.handle, ""); released != kLsSuccess) fail(released);
        }
    });
    int killed = 0;
    // Waits for every station, and counts those that ended instead of pausing.
    for (ChildProcess& station : stations) killed += !station.waitUntilPaused();

    // At least, because grants may pass 60: 64 grants kill 16 where 15 are asked for. With only 42
    // grants, 10 are asked for.
    EXPECT_GE(killed, std::min(tally->grants.load(), kGrants) / 4);
    EXPECT_LE(tally->mostAtOnce, 5);
    EXPECT_EQ(tally->failures, 0) << std::hex << "the first: " << tally->firstFailure;
    if (tally->expired) RecordProperty("waits_that_ran_out", tally->expired);
    // Holds even with seats left by the killed: these still have their contexts, so counter and
    // records agree.
    EXPECT_EQ(metering.inUse(editor), seatsHeld(editor));
    stations.clear();
    EXPECT_EQ(LSMCONTEXTCLEANUP(metering.open()), kLsSuccess);
    EXPECT_EQ(usersOf(editor), "");
    EXPECT_EQ(metering.inUse(editor), 0);
}

}  // namespace
}  // namespace tamrel
