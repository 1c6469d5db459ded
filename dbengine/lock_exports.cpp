// File locks, read locks, record locks and semaphores.

#include "base/clock.h"
#include "dbengine/cursor.h"
#include "dbengine/veldb.h"
#include "handle/handles.h"
#include "handle/semaphores.h"
#include "records/records.h"

namespace tamrel {

using namespace dbengine;

namespace {

template <typename Work>
bool bracketCall(PSP* psp, Work work) {
    return withConnection(psp, work, kDbInvalidHandle) == kDbOk;
}

DbStatus semaphoreCall(PSP* psp, std::uint32_t semaphore,
                       DbStatus (Semaphores::*call)(ByteView, std::int32_t)) {
    return withConnection(psp, [&](Connection& connection) {
        // All these semaphores share the one key and differ by number. The cast keeps different
        // numbers different: 0xFFFFFFFF becomes -1.
        return (Semaphores(connection).*call)(Key::empty().view(), static_cast<std::int32_t>(semaphore));
    });
}

/// The pauses go round 0, 100, ... 400 milliseconds across all calls, so that rivals fall out of step.
void pauseForRecordLock() {
    static int milliseconds = 0;
    // Sleeps for the value from before the step, so the first call does not wait at all. After 400
    // the stored value is (400 + 100) % 500 = 0, and the round begins again.
    Clock::sleep(std::exchange(milliseconds, (milliseconds + 100) % 500));
}

}  // namespace

bool DBFILELOCK(PSP* psp) {
    // A read-only handle cannot open a write bracket, so it takes a read bracket instead. The
    // bracket stays open after the call, until DBFILEUNLOCK, which has to make the same choice to
    // end the right kind.
    return bracketCall(psp, [](Connection& c) { return c.isReadOnly() ? c.beginRead() : c.beginWrite(); });
}

bool DBFILEUNLOCK(PSP* psp) {
    return bracketCall(psp, [](Connection& c) { return c.isReadOnly() ? c.endRead() : c.endWrite(); });
}

bool DBREADLOCK(PSP* psp) {
    return bracketCall(psp, [](Connection& c) { return c.beginRead(); });
}

bool DBREADUNLOCK(PSP* psp) {
    return bracketCall(psp, [](Connection& c) { return c.endRead(); });
}

DbStatus WAITLOWLOCK(PSP* psp) {
    return withConnection(psp, [](Connection& connection) {
        // An empty read bracket: it succeeds as soon as the file can be locked for reading. Damage
        // is tolerated because nothing is read from the trees here.
        const DbStatus status = connection.reading([] { return kDbOk; }, Connection::Damage::kTolerate);
        return renamed(status, kDbFileLocked, kDbFailed);
    });
}

DbStatus STRTOPEN(PSP* psp) {
    return WAITLOWLOCK(psp);
}

bool DBRECORDLOCK(PSP* psp) {
    return withConnection(psp, [&](Connection& connection) {
               constexpr int kShortestWaitSeconds = 5;
               const int limit = psp->flags & kDbRetryLocked ? connection.settings().maxLockWaitSeconds : 0;
               // Without kDbRetryLocked the limit is 0, yet the wait is still 5 seconds; a setting
               // of 2 also gives 5, and one of 60 gives 60000 milliseconds.
               const std::int64_t deadline = Clock::ticks() + std::max(limit, kShortestWaitSeconds) * 1000;
               for (;; pauseForRecordLock()) {
                   const DbStatus status = Records(connection, *psp).lock();
                   // Waiting helps only against a lock that somebody else may release; any other
                   // status ends the call at once. The clock is read after the attempt, so at
                   // least one is made, and the last may begin up to one pause after the deadline.
                   if ((status != kDbLockedByOther && status != kDbFileLocked) || Clock::ticks() >= deadline)
                       return status;
               }
           }) == kDbOk;
}

bool DBRECORDUNLOCK(PSP* psp) {
    return withConnection(psp, [&](Connection& connection) { return Records(connection, *psp).unlock(); }) ==
           kDbOk;
}

DbStatus DBRECORDTEST(PSP* psp) {
    return withConnection(psp, [&](Connection& connection) { return Records(connection, *psp).testLock(); });
}

bool DBSEMAPHORELOCK(PSP* psp, std::uint32_t semaphore) {
    // Also false if this handle holds the semaphore already, since lock() reports that as
    // kDbLockedByOther.
    return semaphoreCall(psp, semaphore, &Semaphores::lock) == kDbOk;
}

bool DBSEMAPHOREUNLOCK(PSP* psp, std::uint32_t semaphore) {
    return semaphoreCall(psp, semaphore, &Semaphores::unlock) == kDbOk;
}

DbStatus DBSEMAPHORETEST(PSP* psp, std::uint32_t semaphore) {
    // Gives the status itself, because a yes or no could not tell the handle's own lock from
    // another's.
    return semaphoreCall(psp, semaphore, &Semaphores::test);
}

}  // namespace tamrel
