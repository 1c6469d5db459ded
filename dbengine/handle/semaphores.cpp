/*
 * Keeps locks as entries in an index of the file itself, so that all handles sharing the file see
 * them. Locking, unlocking and testing come down to look() or a search, followed by a change in
 * the same write bracket. Key locks are built on top: the locked key and its index are packed into
 * a semaphore key, and the connection notes which one it holds. The methods share one cursor, so
 * an owner is read right after the search that found its entry.
 */
#include "handle/semaphores.h"

namespace tamrel::dbengine {
namespace {

/// A counted key as long as the locked one: the index number, and that key without its last byte.
Key semaphoreKeyFor(int index, ByteView key) {
    // The key 41 42 43 in index 2 gives 03 02 41 42. Keys of one length that differ only in their
    // last byte thus give the same semaphore key, and the record number tells them apart. The test
    // for an empty key keeps size() - 1 from wrapping round.
    Key result;
    result.append(static_cast<std::uint8_t>(key.size())).append(static_cast<std::uint8_t>(index));
    return result.append(key.first(key.empty() ? 0 : key.size() - 1));
}

bool isFor(const std::optional<KeyLock>& lock, const Key& semaphoreKey, std::int32_t record) {
    return lock && lock->record == record &&
           std::ranges::equal(lock->semaphoreKey.view(), semaphoreKey.view());
}

}  // namespace

DbStatus Semaphores::lock(ByteView key, std::int32_t number) {
    if (!connection_.isShared()) return kDbOk;
    return connection_.writing([&] {
        bool isStale = false;
        // Looking and writing share one write bracket, so nobody can take the semaphore between
        // the two.
        const DbStatus state = look(key, number, isStale);
        if (state != kDbUnlocked) return renamed(state, kDbLockedBySelf, kDbLockedByOther);
        std::uint8_t owner[2];
        connection_.header().order().store16(owner, static_cast<std::uint16_t>(connection_.slot()));
        // A stale entry still occupies this key and number, so it is overwritten with the new
        // owner instead of added. The owner is stored in the file's word order, as readOwner()
        // expects.
        return isStale ? entries().replace(key, number, owner) : entries().add(key, number, owner);
    });
}

DbStatus Semaphores::unlock(ByteView key, std::int32_t number) {
    if (!connection_.isShared()) return kDbOk;
    return connection_.writing([&]() -> DbStatus {
        DB_TRY(entries().find(key, number));
        DB_ASSIGN(const int owner, readOwner());
        return owner == connection_.slot() ? entries().remove(key, number) : kDbLockedByOther;
    });
}

DbStatus Semaphores::test(ByteView key, std::int32_t number) {
    // Nobody else can have an exclusive file open, so its semaphores all count as this handle's
    // own.
    if (!connection_.isShared()) return kDbLockedBySelf;
    bool isStale = false;
    const DbStatus state = connection_.reading([&] { return look(key, number, isStale); });
    if (!isStale || connection_.isReadOnly()) return state;
    return connection_.writing([&] {
        // Between the two brackets somebody may have taken over the stale entry, so only this
        // second look decides whether it is removed.
        const DbStatus now = look(key, number, isStale);
        return isStale ? firstFailure(entries().remove(key, number), now) : now;
    });
}

DbStatus Semaphores::removeInherited() {
    if (!connection_.isShared() || connection_.isReadOnly()) return kDbOk;
    // The first search needs only a read bracket, so a file without leftovers is not written to.
    DbStatus status = connection_.reading([&] { return findInherited(); });
    // Only this handle makes entries for its slot, so what was found is still the earlier user's.
    while (status == kDbOk) {
        status = connection_.writing([&] {
            // The key is copied because remove() works with the very cursor that holds it.
            const DbStatus removed = entries().remove(Key(cursor_.key).view(), cursor_.record);
            return isFault(removed) ? removed : findInherited();
        });
    }
    return renamed(status, kDbNotFound, kDbOk);
}

DbStatus Semaphores::lockKey(int index, ByteView key, std::int32_t record) {
    const Key semaphoreKey = semaphoreKeyFor(index, key);
    if (isFor(connection_.keyLock(index), semaphoreKey, record)) return kDbOk;
    // The old lock goes first, as an index has room for one. If lock() then fails, the handle
    // holds none in this index.
    DB_TRY(releaseKey(index));
    DB_TRY(lock(semaphoreKey.view(), record));
    // Noted for an exclusive file too, where lock() writes no entry, so that testKey() still
    // recognizes the lock.
    connection_.keyLock(index) = KeyLock{semaphoreKey, record};
    return kDbOk;
}

DbStatus Semaphores::testKey(int index, ByteView key, std::int32_t record) {
    const Key semaphoreKey = semaphoreKeyFor(index, key);
    if (isFor(connection_.keyLock(index), semaphoreKey, record)) return kDbLockedBySelf;
    // Asked about an exclusive file, test() would answer kDbLockedBySelf, which is wrong for a key
    // that this handle has not locked.
    return connection_.isShared() ? test(semaphoreKey.view(), record) : kDbUnlocked;
}

DbStatus Semaphores::releaseKey(int index) {
    std::optional<KeyLock>& held = connection_.keyLock(index);
    if (!held) return kDbOk;
    const DbStatus status = unlock(held->semaphoreKey.view(), held->record);
    // After a fault or an interruption the note stays, so the release can be tried again. Other
    // outcomes, such as an entry that is gone, count as released.
    if (isFault(status) || status == kDbInterrupted) return status;
    held.reset();
    return kDbOk;
}

DbStatus Semaphores::unlockKey(int index, ByteView key, std::int32_t record) {
    // The key and the record are not compared with the lock that is held; they matter only if
    // there is none.
    if (connection_.keyLock(index)) return releaseKey(index);
    return renamed(testKey(index, key, record), kDbUnlocked, kDbOk);
}

DbResult<int> Semaphores::readOwner() {
    Bytes data;
    const DbStatus status = entries().readData(data);
    if (isFault(status)) return status;
    // An entry that names no slot is nobody's.
    return status == kDbOk && data.size() == 2 ? connection_.header().order().load16(data.data())
                                               : kUserSlots;
}

DbStatus Semaphores::look(ByteView key, std::int32_t number, bool& isStale) {
    isStale = false;
    DB_TRY(renamed(entries().findExact(key, number), kDbNotFound, kDbUnlocked));
    DB_ASSIGN(const int owner, readOwner());
    if (owner == connection_.slot()) return kDbLockedBySelf;
    // If slot 5 made the entry and nobody holds slot 5 now, the semaphore counts as unlocked, and
    // isStale tells the caller that the entry is still there.
    isStale = !connection_.pager().locks().isSlotInUse(owner);
    return isStale ? kDbUnlocked : kDbLockedByOther;
}

DbStatus Semaphores::findInherited() {
    // Goes on from where the cursor stands, so repeated calls walk the index once. The end of the
    // index leaves the loop as the status of nextKey().
    for (;;) {
        DB_TRY(entries().nextKey());
        DB_ASSIGN(const int owner, readOwner());
        if (owner == connection_.slot()) return kDbOk;
    }
}

}  // namespace tamrel::dbengine
