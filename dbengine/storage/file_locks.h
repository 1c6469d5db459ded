#pragma once

#include <bitset>
#include <optional>

#include "base/file.h"
#include "storage/format.h"

namespace tamrel::dbengine {

/// How one handle waits for locks.
struct LockPolicy {
    int slot = 0;
    std::uint16_t waitSeconds = 0;
    std::uint32_t retryMilliseconds = 0;  ///< 0 lets the pauses start short and grow.
    bool queued = true;
};

/// The byte-range locks that this process holds in one file's lock area. A writer excludes other writers by
/// the write byte and readers by all the read bytes; a reader holds one read byte.
class FileLocks {
public:
    explicit FileLocks(File& file) : file_(file) {}

    /// Announces this open as shared or exclusive; false if another one forbids that.
    bool enter(bool exclusive);
    /// Moves the locks of a read-only open to another open of the file, which takes its place.
    void moveTo(File replacement);
    /// Whether locks are enforced: a second open of the file is refused what this one holds.
    bool netLockTest() const;

    std::optional<int> claimSlot();
    void releaseSlot(int slot);
    bool isSlotInUse(int slot) const;

    bool holdsRead() const { return readSlot_.has_value(); }
    bool lockRead(const LockPolicy& policy);
    /// Neither waits nor gives way to a writer that has not begun to write.
    bool tryLockRead(int slot);
    void unlockRead();

    bool lockWrite(const LockPolicy& policy);
    /// For the holder of the write lock: waits for the readers to leave, and keeps them out.
    bool excludeReaders(const LockPolicy& policy);
    /// Ends both. With a slot, its read byte is taken without a gap.
    void unlockWrite(std::optional<int> readSlot);

private:
    bool tryLock(ByteRange range, LockKind kind);
    bool isFree(ByteRange range, LockKind kind) const;
    bool waitFor(ByteRange range, const LockPolicy& policy);
    /// Takes the free position behind all who wait, if it finds one before `until` (real time): 0 if not.
    int findQueueEnd(LockKind kind, std::int64_t until);
    /// Joins the queue, and leaves it holding the write byte.
    bool takeTurn(LockKind kind, const LockPolicy& policy);

    File& file_;
    std::bitset<kUserSlots> slots_;
    std::optional<int> readSlot_;
    bool readersExcluded_ = false;
    std::int64_t turnEnd_ = 0;
};

}  // namespace tamrel::dbengine
