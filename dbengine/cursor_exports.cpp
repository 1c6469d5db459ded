// The cursor operations and key locks.

#include "dbengine/cursor.h"
#include "handle/handles.h"
#include "handle/semaphores.h"

namespace tamrel {

using namespace dbengine;

namespace {

// A null pointer is accepted only with length 0, which gives an empty record; null with length 5,
// or a negative length, is kDbBadParameter.
DbResult<ByteView> dataOf(const void* data, int length) {
    if (length < 0 || (length > 0 && !data)) return kDbBadParameter;
    return ByteView(static_cast<const std::uint8_t*>(data), length);
}

/// One call on one index, inside its bracket.
class CursorCall {
public:
    CursorCall(Connection& connection, PSP& psp, int number)
        : connection_(connection), psp_(psp), number_(number), locks_(connection) {}

    Index index() { return connection_.index(number_); }
    Semaphores& locks() { return locks_; }

    int number() const { return number_; }

    /// The stored key parameter, in the file's word order.
    DbResult<Key> givenKey() const {
        const std::optional<Key> imported = connection_.keys().import(number_, connection_.parameters.key);
        if (!imported) return kDbBadParameter;
        return *imported;
    }

    /// Hands the entry under the cursor to the caller, if `status` says that one was reached.
    DbStatus deliver(DbStatus status) {
        CursorParameters& given = connection_.parameters;
        // The old results are wiped before the status is looked at, so after a failure the handle
        // shows no key or length from an earlier call. recordPointer stays as it was.
        psp_.dataLength = psp_.returnedLength = 0;
        std::ranges::fill(psp_.key, 0);
        if (status < 0) return status;
        // A copy, because convert changes the bytes in place and the cursor must keep the file's
        // word order.
        Key key = index().cursor().key;
        connection_.keys().convert(number_, key.bytes());
        std::ranges::copy(key.view(), psp_.key);
        psp_.recordPointer = index().cursor().record;
        // Without a buffer the caller still gets the key and the record number, with both lengths
        // at 0.
        if (!given.buffer || given.size <= 0) return status;

        Bytes data;
        DB_TRY(index().readData(data));
        // returnedLength is the size of the stored record and dataLength what was copied: 140
        // bytes read into a buffer of 100 give 140 and 100.
        psp_.returnedLength = static_cast<std::uint16_t>(data.size());
        psp_.dataLength = static_cast<std::uint16_t>(std::min<std::size_t>(data.size(), given.size));
        std::copy_n(data.begin(), psp_.dataLength, static_cast<std::uint8_t*>(given.buffer));
        // The buffer becomes the stored data, so that _CCHGCUR can write the record back after the
        // caller has edited it in place. The length is that of the copied part.
        given.data = given.buffer;
        given.length = psp_.dataLength;
        return status;
    }

    /// The common add, on the stored parameters.
    DbStatus store() {
        const CursorParameters& given = connection_.parameters;
        DB_ASSIGN(const ByteView data, dataOf(given.data, given.length));
        // This kind works on the cursor, and CCHGCUR stores no key, so it branches off before
        // givenKey is asked.
        if (given.addKind == kDbChangeCurrent) return changeCurrent(data);
        DB_ASSIGN(const Key key, givenKey());
        const std::int32_t record = psp_.recordPointer;
        switch (given.addKind) {
        case kDbChange: return change(key.view(), record, data);
        // Only kDbNotFound leads on to the add; a lock held by someone else, or another failure,
        // is returned as it is.
        case kDbSave: {
            const DbStatus status = change(key.view(), record, data);
            return status == kDbNotFound ? add(key.view(), record, data, false) : status;
        }
        case kDbAddUnique:
        case kDbAddDuplicate: return add(key.view(), record, data, given.addKind == kDbAddUnique);
        default: return kDbBadParameter;
        }
    }

    DbStatus remove() {
        DB_ASSIGN(const Key key, givenKey());
        DB_TRY(claim(key.view(), psp_.recordPointer));
        return index().remove(key.view(), psp_.recordPointer);
    }

    DbStatus delCur() {
        // Entries of these three indexes can be deleted without a key lock, even where
        // changesNeedLock is set.
        const bool needsLock =
            number_ != kScratchIndex && number_ != kReleasedNumbersIndex && number_ != kSemaphoreIndex;
        DB_ASSIGN(const Cursor cursor, cursorToChange(needsLock));
        DB_TRY(index().remove(cursor.key.view(), cursor.record));
        // The lock goes last, because cursorToChange has to find it still held. If the removal
        // fails, the handle keeps it.
        return locks_.releaseKey(number_);
    }

private:
    DbStatus add(ByteView key, std::int32_t record, ByteView data, bool unique) {
        // Room is reserved first, so a call that fails for lack of it leaves the index and this
        // handle's key lock as they were.
        DB_TRY(makeRoom(key, data));
        DB_TRY(locks_.releaseKey(number_));
        return index().add(key, record, data, unique);
    }

    DbStatus change(ByteView key, std::int32_t record, ByteView data) {
        DB_TRY(makeRoom(key, data));
        // claim gives up this handle's own lock, so a change by key ends it, whereas changeCurrent
        // leaves it in place.
        DB_TRY(claim(key, record));
        return index().replace(key, record, data);
    }

    DbStatus changeCurrent(ByteView data) {
        DB_ASSIGN(const Cursor cursor, cursorToChange(true));
        DB_TRY(makeRoom(cursor.key.view(), data));
        return index().replace(cursor.key.view(), cursor.record, data);
    }

    /// The cursor, whose entry still exists and may be changed by this handle.
    DbResult<Cursor> cursorToChange(bool needsLock) {
        DB_TRY(renamed(index().recall(), kDbNoCurrentRecord, kDbNotFound));
        const Cursor cursor = index().cursor();
        // Where a lock is needed, nothing but kDbLockedBySelf will do, so an entry that nobody has
        // locked is refused too.
        if (needsLock && connection_.isShared() && connection_.options.changesNeedLock &&
            locks_.testKey(number_, cursor.key.view(), cursor.record) != kDbLockedBySelf)
            return kDbNotLocked;
        return cursor;
    }

    DbStatus makeRoom(ByteView key, ByteView data) {
        if (!Index::fits(key.size(), data.size())) return kDbBadParameter;
        // The first segment is left out of the sum, so an entry of 3 segments reserves
        // nodesPerAdd() + 2.
        const int furtherSegments = static_cast<int>(Index::segmentsFor(key.size(), data.size())) - 1;
        return connection_.pager().reserve(index().nodesPerAdd() + furtherSegments);
    }

    /// Makes sure that the entry exists and that nobody else has locked it.
    DbStatus claim(ByteView key, std::int32_t record) {
        // The handle's own lock goes first; otherwise testKey could answer kDbLockedBySelf, which
        // would be returned in place of kDbOk.
        DB_TRY(locks_.releaseKey(number_));
        DB_TRY(index().findExact(key, record));
        // Locks are taken on the key as it is stored, which may differ in case.
        return renamed(locks_.testKey(number_, index().cursor().key.view(), record), kDbUnlocked, kDbOk);
    }

    Connection& connection_;
    PSP& psp_;
    int number_;
    Semaphores locks_;
};

enum class Bracket { kRead, kWrite };

// Turns the handle into its connection, checks the index number before a CursorCall is built on
// it, and runs the work inside the chosen bracket. The CursorCall lives for this one call only.
template <typename Work>
DbStatus onIndex(PSP* psp, int index, Bracket bracket, Work work) {
    return withConnection(psp, [&](Connection& connection) {
        if (!isIndex(index)) return kDbBadParameter;
        CursorCall call(connection, *psp, index);
        const auto run = [&]() -> DbStatus { return work(call); };
        return bracket == Bracket::kRead ? connection.reading(run) : connection.writing(run);
    });
}

/// On the index of the stored parameters.
template <typename Work>
DbStatus onStoredIndex(PSP* psp, Bracket bracket, Work work) {
    // Without a connection the 0 is never looked at, since withConnection then has nothing to run
    // the work on.
    const std::shared_ptr<Connection> connection = connectionOf(psp);
    return onIndex(psp, connection ? connection->parameters.index : 0, bracket, work);
}

/// Stores the parameters in the handle, and gives that back.
PSP* given(PSP* psp, const CursorParameters& parameters, std::optional<std::int32_t> record = {}) {
    if (const std::shared_ptr<Connection> connection = connectionOf(psp)) {
        // The whole set is replaced, so members that a caller does not name return to their
        // defaults: after CFIRST no key, data or visit is left from the call before.
        connection->parameters = parameters;
        if (record) psp->recordPointer = *record;
    }
    return psp;
}

// Moving the cursor gives up the key lock held on this index. That goes for recall too, by which
// CGETCUR reads the current entry again.
DbStatus step(PSP* psp, DbStatus (Index::*move)()) {
    return onStoredIndex(psp, Bracket::kRead, [&](CursorCall& call) {
        DB_TRY(call.locks().releaseKey(call.number()));
        return call.deliver((call.index().*move)());
    });
}

// Changes only the kind and keeps the other stored parameters, which an earlier call must have
// set. A handle without a connection is left for ___CADD to report.
DbStatus addAs(PSP* psp, DbAddKind kind) {
    if (const std::shared_ptr<Connection> connection = connectionOf(psp))
        connection->parameters.addKind = kind;
    return ___CADD(psp);
}

// Works on the entry under the cursor, which a find or a step must have reached before. Only
// MSETLOCK, which uses the write bracket, recalls the entry first; clearing and testing go by the
// remembered key, even if the entry has gone since.
DbStatus keyLockCall(PSP* psp, int index, Bracket bracket,
                     DbStatus (Semaphores::*operation)(int, ByteView, std::int32_t)) {
    return onIndex(psp, index, bracket, [&](CursorCall& call) {
        const Cursor cursor = call.index().cursor();
        if (cursor.state != Cursor::kOnEntry) return kDbNoCurrentRecord;
        if (bracket == Bracket::kWrite) DB_TRY(call.index().recall());
        return (call.locks().*operation)(index, cursor.key.view(), cursor.record);
    });
}

}  // namespace

DbStatus __CADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length,
                int kind) {
    // The values are matched by position with the first five members of CursorParameters, so their
    // order there matters.
    return ___CADD(given(psp, {index, key, data, length, kind}, record));
}

DbStatus ___CADD(PSP* psp) {
    return onStoredIndex(psp, Bracket::kWrite, [](CursorCall& call) { return call.store(); });
}

DbStatus CUNQADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return __CADD(psp, index, key, record, data, length, kDbAddUnique);
}

DbStatus _CUNQADD(PSP* psp) {
    return addAs(psp, kDbAddUnique);
}

DbStatus CDUPADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return __CADD(psp, index, key, record, data, length, kDbAddDuplicate);
}

DbStatus _CDUPADD(PSP* psp) {
    return addAs(psp, kDbAddDuplicate);
}

DbStatus CCHANGE(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return __CADD(psp, index, key, record, data, length, kDbChange);
}

DbStatus _CCHANGE(PSP* psp) {
    return addAs(psp, kDbChange);
}

DbStatus CSAVE(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return __CADD(psp, index, key, record, data, length, kDbSave);
}

DbStatus _CSAVE(PSP* psp) {
    return addAs(psp, kDbSave);
}

DbStatus CCHGCUR(PSP* psp, int index, const void* data, int length) {
    return _CCHGCUR(given(psp, {.index = index, .data = data, .length = length}));
}

DbStatus _CCHGCUR(PSP* psp) {
    return addAs(psp, kDbChangeCurrent);
}

DbStatus CDELETE(PSP* psp, int index, const void* key, std::int32_t record) {
    return _CDELETE(given(psp, {index, key}, record));
}

DbStatus _CDELETE(PSP* psp) {
    return onStoredIndex(psp, Bracket::kWrite, [](CursorCall& call) { return call.remove(); });
}

DbStatus __CDLT(PSP* psp) {
    return _CDELETE(psp);
}

DbStatus CDELCUR(PSP* psp, int index) {
    return _CDELCUR(given(psp, {index}));
}

DbStatus _CDELCUR(PSP* psp) {
    return onStoredIndex(psp, Bracket::kWrite, [](CursorCall& call) { return call.delCur(); });
}

DbStatus CFIND(PSP* psp, int index, const void* key, std::int32_t record, void* buffer, int size) {
    return _CFIND(given(psp, {.index = index, .key = key, .buffer = buffer, .size = size}, record));
}

DbStatus _CFIND(PSP* psp) {
    return onStoredIndex(psp, Bracket::kRead, [&](CursorCall& call) -> DbStatus {
        DB_ASSIGN(const Key wanted, call.givenKey());
        DB_TRY(call.locks().releaseKey(call.number()));
        // recordPointer goes in as the record wanted and comes back from deliver as the one found.
        return call.deliver(call.index().find(wanted.view(), psp->recordPointer));
    });
}

DbStatus CFIRST(PSP* psp, int index, void* buffer, int size) {
    return _CFIRST(given(psp, {.index = index, .buffer = buffer, .size = size}));
}

DbStatus _CFIRST(PSP* psp) {
    return step(psp, &Index::first);
}

DbStatus CLAST(PSP* psp, int index, void* buffer, int size) {
    return _CLAST(given(psp, {.index = index, .buffer = buffer, .size = size}));
}

DbStatus _CLAST(PSP* psp) {
    return step(psp, &Index::last);
}

DbStatus CNEXT(PSP* psp, int index, void* buffer, int size) {
    return _CNEXT(given(psp, {.index = index, .buffer = buffer, .size = size}));
}

DbStatus _CNEXT(PSP* psp) {
    return step(psp, &Index::nextKey);
}

DbStatus CPREV(PSP* psp, int index, void* buffer, int size) {
    return _CPREV(given(psp, {.index = index, .buffer = buffer, .size = size}));
}

DbStatus _CPREV(PSP* psp) {
    return step(psp, &Index::prevKey);
}

DbStatus CGETCUR(PSP* psp, int index, void* buffer, int size) {
    return _CGETCUR(given(psp, {.index = index, .buffer = buffer, .size = size}));
}

DbStatus _CGETCUR(PSP* psp) {
    return step(psp, &Index::recall);
}

DbStatus CNEXTREP(PSP* psp, int index, void* buffer, int size, bool (*visit)(PSP*, int, void*, int)) {
    return _CNEXTREP(given(psp, {.index = index, .buffer = buffer, .size = size, .visit = visit}));
}

DbStatus _CNEXTREP(PSP* psp) {
    // The walk goes on from where the cursor stands. kDbOk is returned only when visit answers
    // false; running out of entries ends the loop with the status of _CNEXT.
    return whileReading(psp, [&](Connection& connection) {
        // A copy, because the callback may run other operations on the handle.
        const CursorParameters walk = connection.parameters;
        if (!walk.visit) return kDbBadParameter;
        for (bool more = true; more;) {
            DB_TRY(_CNEXT(psp));
            more = walk.visit(psp, walk.index, walk.buffer, psp->dataLength);
            // Puts the walk's parameters back for the next _CNEXT, since deliver has changed data
            // and length, and the callback perhaps more. The cursor is not put back, so a callback
            // that moves it on this index changes where the walk goes on.
            given(psp, walk);
        }
        return kDbOk;
    });
}

std::int32_t GETCURSEG(PSP* psp, int index) {
    const std::shared_ptr<Connection> connection = connectionOf(psp);
    // A stored 0, a handle without a connection and a bad index all answer 0, so the caller cannot
    // tell them apart.
    return connection && isIndex(index) ? connection->currentSegments[index] : 0;
}

DbStatus FPUTCURSEG(PSP* psp, int index, std::int32_t value) {
    return withConnection(psp, [&](Connection& connection) {
        if (!isIndex(index)) return kDbBadParameter;
        connection.currentSegments[index] = value;
        return kDbOk;
    });
}

DbStatus MSETLOCK(PSP* psp, int index) {
    return keyLockCall(psp, index, Bracket::kWrite, &Semaphores::lockKey);
}

DbStatus MCLRLOCK(PSP* psp, int index) {
    return keyLockCall(psp, index, Bracket::kRead, &Semaphores::unlockKey);
}

DbStatus MTSTLOCK(PSP* psp, int index) {
    return keyLockCall(psp, index, Bracket::kRead, &Semaphores::testKey);
}

}  // namespace tamrel
