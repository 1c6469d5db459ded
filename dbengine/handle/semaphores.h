#pragma once

#include "handle/connection.h"

namespace tamrel::dbengine {

/// Semaphores and key locks: entries of the semaphore index whose data is the owner's user slot. An entry
/// counts only while somebody holds that slot. Each call takes the brackets that it needs; an exclusive file
/// needs none.
class Semaphores {
public:
    explicit Semaphores(Connection& connection) : connection_(connection) {}

    /// kDbLockedByOther if it is held, even by this handle.
    DbStatus lock(ByteView key, std::int32_t number);
    /// Gives the status of the search if there is no such semaphore.
    DbStatus unlock(ByteView key, std::int32_t number);
    DbStatus test(ByteView key, std::int32_t number);
    /// Removes what an earlier user of this handle's slot has left behind.
    DbStatus removeInherited();

    // A handle holds at most one key lock in each index.
    DbStatus lockKey(int index, ByteView key, std::int32_t record);
    DbStatus testKey(int index, ByteView key, std::int32_t record);
    /// Does nothing if it holds none.
    DbStatus releaseKey(int index);
    /// Releases the lock; without one, gives kDbOk unless somebody else has locked this entry.
    DbStatus unlockKey(int index, ByteView key, std::int32_t record);

private:
    Index entries() { return connection_.index(kSemaphoreIndex, cursor_); }
    /// Of the entry under the cursor.
    DbResult<int> readOwner();
    /// The state of a semaphore; the cursor stands on its entry if there is one.
    DbStatus look(ByteView key, std::int32_t number, bool& isStale);
    DbStatus findInherited();

    Connection& connection_;
    Cursor cursor_;
};

}  // namespace tamrel::dbengine
