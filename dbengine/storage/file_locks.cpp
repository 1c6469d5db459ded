#include "storage/file_locks.h"

#include <algorithm>
#include <set>

#include "base/clock.h"
#include "base/process.h"

namespace tamrel::dbengine {
namespace {

constexpr ByteRange kAllReadBytes{kReadBytes, kUserSlots};
/// Positions 1 and on, where the waiters stand; a newcomer looks at all of them in one call. While they move
/// up one by one, each move a round trip on a file server, a position in front may be free for a while
/// when those behind it are not.
constexpr ByteRange kQueue{kWriteByte + 1, kUserSlots};
constexpr ByteRange kWriteByteAndQueue{kWriteByte, kUserSlots + 1};

/// A writer that has waited its way through the queue may take the lock again for so long, whenever it is
/// free. Those who wait are asleep, so passing it on after every change would leave it idle nearly all the
/// time. Only the queue gives a new turn, so whoever waits is delayed by this and one bracket at most for
/// each writer in front.
constexpr std::int64_t kTurnMicroseconds = 5000;

ByteRange shareByte(int slot) {
    return {kShareBytes + slot};
}
ByteRange readByte(int slot) {
    return {kReadBytes + slot};
}
/// Position 0 is the write byte.
ByteRange queueByte(int position) {
    return {kWriteByte + position};
}

/// The pauses of one wait, which may have several stages. Each stage may take the whole wait time: a queue
/// gives up on the one in front when that one has not moved for so long, not when the queue is long.
class Wait {
public:
    explicit Wait(const LockPolicy& policy)
        : limit_(policy.waitSeconds * std::int64_t{1'000'000}),
          deadline_(realMicroseconds() + limit_),
          fixedPause_(policy.retryMilliseconds * std::int64_t{1000}) {}

    std::int64_t deadline() const { return deadline_; }
    /// False, without sleeping, once the time is up.
    bool pause() {
        const std::int64_t left = deadline_ - realMicroseconds();
        if (left <= 0) return false;
        if (fixedPause_ == 0) {
            if (!backoff_) backoff_.emplace(left / 1000 + 1);
            return backoff_->wait();
        }
        sleepRealMicroseconds(std::min(fixedPause_, left));
        return true;
    }
    void nextStage() {
        deadline_ = realMicroseconds() + limit_;
        backoff_.reset();
    }

private:
    std::int64_t limit_;
    std::int64_t deadline_;
    std::int64_t fixedPause_;
    std::optional<Backoff> backoff_;
};

}  // namespace

bool FileLocks::enter(bool exclusive) {
    if (exclusive && file_.isWritable()) return tryLock({kSharingByte}, LockKind::kExclusive);
    // The sharing modes keep others out of an exclusive open already; this looks for opens of another kind.
    return (!exclusive || isFree({kSharingByte}, LockKind::kExclusive)) &&
           tryLock({kSharingByte}, LockKind::kShared);
}

void FileLocks::moveTo(File replacement) {
    // A read-only open holds shared locks only, so both opens can hold them for the moment.
    const File old = std::exchange(file_, std::move(replacement));
    tryLock({kSharingByte}, LockKind::kShared);
    for (int slot = 0; slot < kUserSlots; ++slot)
        if (slots_[slot]) tryLock(shareByte(slot), LockKind::kShared);
    if (readSlot_) tryLock(readByte(*readSlot_), LockKind::kShared);
}

bool FileLocks::netLockTest() const {
    // What the file's server does with locks stays so while this process runs, and a second open costs a
    // file server a dozen round trips. Only a success is kept: a failure is tried again.
    static auto& enforcing = *new std::set<FileId>;
    if (enforcing.contains(file_.id())) return true;
    // An open that denies all others has no second one; it is as safe as the sharing modes are.
    const Result<File> second = File::open(file_.path());
    const bool enforced = second ? second->isLockedByOther({kSharingByte}).valueOr(false)
                                 : second.error() == Error::kSharingViolation;
    if (enforced) enforcing.insert(file_.id());
    return enforced;
}

std::optional<int> FileLocks::claimSlot() {
    const int start = static_cast<int>(randomNumber() % kUserSlots);
    const LockKind kind = file_.isWritable() ? LockKind::kExclusive : LockKind::kShared;
    for (int i = 0; i < kUserSlots; ++i) {
        const int slot = (start + i) % kUserSlots;
        if (slots_[slot]) continue;
        // A read-only open looks before it takes its shared lock, since a lock test over its own lock would
        // not be a test on a file server. Two such opens may then share a slot, as readers they can.
        if (kind == LockKind::kShared && !isFree(shareByte(slot), LockKind::kExclusive)) continue;
        if (!tryLock(shareByte(slot), kind)) continue;
        slots_.set(slot);
        return slot;
    }
    return std::nullopt;
}

void FileLocks::releaseSlot(int slot) {
    slots_.reset(slot);
    file_.unlock(shareByte(slot)).ignore();
}

bool FileLocks::isSlotInUse(int slot) const {
    return slot < kUserSlots && (slots_[slot] || !isFree(shareByte(slot), LockKind::kExclusive));
}

bool FileLocks::lockRead(const LockPolicy& policy) {
    // Readers pass readers, but no writer, whether it holds the write byte or waits anywhere for it.
    if (isFree(kWriteByteAndQueue, LockKind::kShared) && tryLockRead(policy.slot)) return true;
    // Waiting to catch the write byte free would starve behind steady writers.
    if (!takeTurn(LockKind::kShared, policy)) return false;
    const bool locked = tryLockRead(policy.slot);
    file_.unlock(queueByte(0)).ignore();
    return locked;
}

bool FileLocks::tryLockRead(int slot) {
    if (tryLock(readByte(slot), LockKind::kShared)) readSlot_ = slot;
    return holdsRead();
}

void FileLocks::unlockRead() {
    if (readSlot_) file_.unlock(readByte(*readSlot_)).ignore();
    readSlot_.reset();
}

bool FileLocks::lockWrite(const LockPolicy& policy) {
    if (!policy.queued) return waitFor(queueByte(0), policy);
    const bool mayGoFirst = realMicroseconds() < turnEnd_ || isFree(kQueue, LockKind::kExclusive);
    if (mayGoFirst && tryLock(queueByte(0), LockKind::kExclusive)) return true;
    if (!takeTurn(LockKind::kExclusive, policy)) return false;
    turnEnd_ = realMicroseconds() + kTurnMicroseconds;
    return true;
}

bool FileLocks::excludeReaders(const LockPolicy& policy) {
    if (!readersExcluded_) readersExcluded_ = waitFor(kAllReadBytes, policy);
    return readersExcluded_;
}

void FileLocks::unlockWrite(std::optional<int> readSlot) {
    // The readers no later than the write byte, so that a reader let in by it finds its read byte free. A
    // file server keeps the two locks apart, but ends both in one call.
    readersExcluded_ = false;
    if (!readSlot && !readSlot_) {
        file_.unlock({kReadBytes, kUserSlots + 1}).ignore();
        return;
    }
    file_.unlock(kAllReadBytes).ignore();
    if (readSlot) tryLockRead(*readSlot);
    file_.unlock(queueByte(0)).ignore();
}

bool FileLocks::tryLock(ByteRange range, LockKind kind) {
    // A file system without locks grants them all; netLockTest() tells.
    const Status status = file_.tryLock(range, kind);
    return status.ok() || status.error() == Error::kNotSupported;
}

bool FileLocks::isFree(ByteRange range, LockKind kind) const {
    const Result<bool> locked = file_.isLockedByOther(range, kind);
    return locked ? !*locked : locked.error() == Error::kNotSupported;
}

bool FileLocks::waitFor(ByteRange range, const LockPolicy& policy) {
    if (tryLock(range, LockKind::kExclusive)) return true;
    for (Wait wait(policy); wait.pause();)
        if (tryLock(range, LockKind::kExclusive)) return true;
    return false;
}

int FileLocks::findQueueEnd(LockKind kind, std::int64_t until) {
    // A free position behind everybody, found by trying: a file server's lock test may not say where the
    // lock in the way lies, or that there is one. A gap that a waiter leaves as it moves up is passed over.
    const auto isLast = [&](int position) {
        return isFree({kWriteByte + position + 1, static_cast<std::uint64_t>(kUserSlots - position)},
                      LockKind::kExclusive);
    };
    // Others wait for this look to end, so it ends with the wait's time even short of the last position;
    // the first is always tried, as a wait of no time may still find the queue empty.
    for (int position = 1; position <= kUserSlots; ++position) {
        if (position > 1 && realMicroseconds() >= until) break;
        if (!tryLock(queueByte(position), kind)) continue;
        if (isLast(position)) return position;
        file_.unlock(queueByte(position)).ignore();
    }
    return 0;
}

bool FileLocks::takeTurn(LockKind kind, const LockPolicy& policy) {
    // Newcomers look for the end one at a time. The test of the positions behind one's own locks them all for
    // a moment, so that others looking at once are refused there and pass every free position by; where each
    // try is a round trip, as on a file server, they may keep each other from finding the end for minutes.
    // An open that may only lock shared looks on its own.
    const bool mayJoin = file_.isWritable();
    Wait wait(policy);
    int position = 0;
    while (position == 0) {
        if (!mayJoin || tryLock({kJoinByte}, LockKind::kExclusive)) {
            position = findQueueEnd(kind, wait.deadline());
            if (mayJoin) file_.unlock({kJoinByte}).ignore();
            if (position != 0) break;
        }
        if (!wait.pause()) return false;
    }
    for (; position > 0; --position) {
        wait.nextStage();
        bool advanced = tryLock(queueByte(position - 1), kind);
        while (!advanced && wait.pause()) advanced = tryLock(queueByte(position - 1), kind);
        file_.unlock(queueByte(position)).ignore();
        if (!advanced) return false;
    }
    return true;
}

}  // namespace tamrel::dbengine
