// The cursor operations, key locks and header counters.

#include "dbengine/cursor.h"
#include "handle/handles.h"
#include "handle/semaphores.h"
#include "records/records.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// One call on one index, inside its bracket.
class CursorCall {
public:
    CursorCall(Connection& connection, PSP& psp, int number)
        : connection_(connection), psp_(psp), number_(number), locks_(connection) {}

    Index index() { return connection_.index(number_); }
    Semaphores& locks() { return locks_; }

    DbResult<Key> import(const void* key) const {
        const std::optional<Key> imported = connection_.keys().import(number_, key);
        if (!imported) return kDbBadParameter;
        return *imported;
    }

    /// Hands the entry under the cursor to the caller, if `status` says that one was reached.
    DbStatus deliver(DbStatus status, void* buffer, int size) {
        psp_.dataLength = psp_.returnedLength = 0;
        std::ranges::fill(psp_.key, 0);
        if (status < 0) return status;
        Key key = index().cursor().key;
        connection_.keys().convert(number_, key.bytes());
        std::ranges::copy(key.view(), psp_.key);
        psp_.recordPointer = index().cursor().record;
        if (!buffer || size <= 0) return status;

        Bytes data;
        DB_TRY(index().readData(data));
        psp_.returnedLength = static_cast<std::uint16_t>(data.size());
        psp_.dataLength = static_cast<std::uint16_t>(std::min<std::size_t>(data.size(), size));
        std::copy_n(data.begin(), psp_.dataLength, static_cast<std::uint8_t*>(buffer));
        return status;
    }

    DbStatus add(ByteView key, std::int32_t record, ByteView data, bool unique) {
        DB_TRY(makeRoom(key, data));
        DB_TRY(locks_.releaseKey(number_));
        return index().add(key, record, data, unique);
    }

    DbStatus change(ByteView key, std::int32_t record, ByteView data) {
        DB_TRY(makeRoom(key, data));
        DB_TRY(claim(key, record));
        return index().replace(key, record, data);
    }

    DbStatus remove(ByteView key, std::int32_t record) {
        DB_TRY(claim(key, record));
        return index().remove(key, record);
    }

    /// The cursor, whose entry still exists and may be changed by this handle.
    DbResult<Cursor> cursorToChange(bool needsLock) {
        DB_TRY(renamed(index().recall(), kDbNoCurrentRecord, kDbNotFound));
        const Cursor cursor = index().cursor();
        if (needsLock && connection_.isShared() && connection_.options.changesNeedLock &&
            locks_.testKey(number_, cursor.key.view(), cursor.record) != kDbLockedBySelf)
            return kDbNotLocked;
        return cursor;
    }

    DbStatus makeRoom(ByteView key, ByteView data) {
        if (!Index::fits(key.size(), data.size())) return kDbBadParameter;
        const int furtherSegments = static_cast<int>(Index::segmentsFor(key.size(), data.size())) - 1;
        return connection_.pager().reserve(index().nodesPerAdd() + furtherSegments);
    }

private:
    /// Makes sure that the entry exists and that nobody else has locked it.
    DbStatus claim(ByteView key, std::int32_t record) {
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

template <typename Work>
DbStatus onIndex(PSP* psp, int index, Bracket bracket, Work work) {
    return withConnection(psp, [&](Connection& connection) {
        if (!isIndex(index)) return kDbBadParameter;
        CursorCall call(connection, *psp, index);
        const auto run = [&]() -> DbStatus { return work(call); };
        return bracket == Bracket::kRead ? connection.reading(run) : connection.writing(run);
    });
}

DbStatus step(PSP* psp, int index, DbStatus (Index::*move)(), void* buffer, int size) {
    return onIndex(psp, index, Bracket::kRead, [&](CursorCall& call) {
        DB_TRY(call.locks().releaseKey(index));
        return call.deliver((call.index().*move)(), buffer, size);
    });
}

DbResult<ByteView> dataOf(const void* data, int length) {
    if (length < 0 || (length > 0 && !data)) return kDbBadParameter;
    return ByteView(static_cast<const std::uint8_t*>(data), length);
}

/// Runs `work` with the caller's key and data.
template <typename Work>
DbStatus store(PSP* psp, int index, const void* key, const void* data, int length, Work work) {
    return onIndex(psp, index, Bracket::kWrite, [&](CursorCall& call) -> DbStatus {
        DB_ASSIGN(const Key imported, call.import(key));
        DB_ASSIGN(const ByteView bytes, dataOf(data, length));
        return work(call, imported.view(), bytes);
    });
}

DbStatus keyLockCall(PSP* psp, int index, Bracket bracket,
                     DbStatus (Semaphores::*operation)(int, ByteView, std::int32_t)) {
    return onIndex(psp, index, bracket, [&](CursorCall& call) {
        const Cursor cursor = call.index().cursor();
        if (cursor.state != Cursor::kOnEntry) return kDbNoCurrentRecord;
        if (bracket == Bracket::kWrite) DB_TRY(call.index().recall());
        return (call.locks().*operation)(index, cursor.key.view(), cursor.record);
    });
}

bool isOwnTree(int tree) {
    return tree >= 1 && tree <= kLastTree;
}

}  // namespace

DbStatus CUNQADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return store(psp, index, key, data, length, [&](CursorCall& call, ByteView k, ByteView bytes) {
        return call.add(k, record, bytes, true);
    });
}

DbStatus CDUPADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return store(psp, index, key, data, length, [&](CursorCall& call, ByteView k, ByteView bytes) {
        return call.add(k, record, bytes, false);
    });
}

DbStatus CCHANGE(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return store(psp, index, key, data, length,
                 [&](CursorCall& call, ByteView k, ByteView bytes) { return call.change(k, record, bytes); });
}

DbStatus CSAVE(PSP* psp, int index, const void* key, std::int32_t record, const void* data, int length) {
    return store(psp, index, key, data, length, [&](CursorCall& call, ByteView k, ByteView bytes) {
        const DbStatus status = call.change(k, record, bytes);
        return status == kDbNotFound ? call.add(k, record, bytes, false) : status;
    });
}

DbStatus CDELETE(PSP* psp, int index, const void* key, std::int32_t record) {
    return store(psp, index, key, nullptr, 0,
                 [&](CursorCall& call, ByteView k, ByteView) { return call.remove(k, record); });
}

DbStatus CFIND(PSP* psp, int index, const void* key, std::int32_t record, void* buffer, int size) {
    return onIndex(psp, index, Bracket::kRead, [&](CursorCall& call) -> DbStatus {
        DB_ASSIGN(const Key wanted, call.import(key));
        DB_TRY(call.locks().releaseKey(index));
        return call.deliver(call.index().find(wanted.view(), record), buffer, size);
    });
}

DbStatus CFIRST(PSP* psp, int index, void* buffer, int size) {
    return step(psp, index, &Index::first, buffer, size);
}

DbStatus CLAST(PSP* psp, int index, void* buffer, int size) {
    return step(psp, index, &Index::last, buffer, size);
}

DbStatus CNEXT(PSP* psp, int index, void* buffer, int size) {
    return step(psp, index, &Index::next, buffer, size);
}

DbStatus CPREV(PSP* psp, int index, void* buffer, int size) {
    return step(psp, index, &Index::previous, buffer, size);
}

DbStatus CGETCUR(PSP* psp, int index, void* buffer, int size) {
    return step(psp, index, &Index::recall, buffer, size);
}

DbStatus CNEXTREP(PSP* psp, int index, void* buffer, int size, bool (*visit)(PSP*, int, void*, int)) {
    return whileReading(psp, [&](Connection&) {
        if (!visit) return kDbBadParameter;
        do DB_TRY(CNEXT(psp, index, buffer, size));
        while (visit(psp, index, buffer, psp->dataLength));
        return kDbOk;
    });
}

DbStatus CDELCUR(PSP* psp, int index) {
    return onIndex(psp, index, Bracket::kWrite, [&](CursorCall& call) -> DbStatus {
        const bool needsLock =
            index != kScratchIndex && index != kReleasedNumbersIndex && index != kSemaphoreIndex;
        DB_ASSIGN(const Cursor cursor, call.cursorToChange(needsLock));
        DB_TRY(call.index().remove(cursor.key.view(), cursor.record));
        return call.locks().releaseKey(index);
    });
}

DbStatus CCHGCUR(PSP* psp, int index, const void* data, int length) {
    return onIndex(psp, index, Bracket::kWrite, [&](CursorCall& call) -> DbStatus {
        DB_ASSIGN(const ByteView bytes, dataOf(data, length));
        DB_ASSIGN(const Cursor cursor, call.cursorToChange(true));
        DB_TRY(call.makeRoom(cursor.key.view(), bytes));
        return call.index().replace(cursor.key.view(), cursor.record, bytes);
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

DbStatus CNEXTREC(PSP* psp) {
    return whileWriting(psp, [&](Connection& connection) -> DbStatus {
        DB_ASSIGN(psp->recordPointer, Records::countOff(connection.pager()));
        return kDbOk;
    });
}

DbStatus CGETCNT(PSP* psp) {
    return whileReading(psp, [&](Connection& connection) {
        psp->recordPointer = connection.header().recordCount;
        return kDbOk;
    });
}

DbStatus CSETCNT(PSP* psp, std::int32_t count) {
    return whileWriting(psp, [&](Connection& connection) {
        connection.pager().changeHeader().recordCount = count;
        return kDbOk;
    });
}

DbStatus CGETCUST(PSP* psp, void* buffer, int size) {
    return whileReading(psp, [&](Connection& connection) {
        if (!buffer || size < 0) return kDbBadParameter;
        psp->dataLength = static_cast<std::uint16_t>(connection.header().customLength);
        psp->returnedLength = static_cast<std::uint16_t>(std::min<int>(psp->dataLength, size));
        std::copy_n(connection.header().custom, psp->returnedLength, static_cast<std::uint8_t*>(buffer));
        return psp->returnedLength < psp->dataLength ? kDbBufferOverflow : kDbOk;
    });
}

DbStatus CSETCUST(PSP* psp, const void* data, int length) {
    return whileWriting(psp, [&](Connection& connection) -> DbStatus {
        DB_ASSIGN(const ByteView bytes, dataOf(data, length));
        if (bytes.size() > sizeof(DBCUSTOMINFO)) return kDbBadParameter;
        connection.pager().changeHeader().setCustom(bytes);
        return kDbOk;
    });
}

DbStatus ADDROOT(PSP* psp, int index, int tree) {
    return whileWriting(psp, [&](Connection& connection) {
        if (!isIndex(index) || !isOwnTree(tree)) return kDbBadParameter;
        if (connection.header().treeOf(index) == tree) return kDbOk;
        DB_TRY(connection.checkEmpty(index));  // its entries would stay behind, out of reach
        if (!connection.header().hasTree(tree))
            DB_TRY(Tree(connection.pager(), connection.keys(), tree).plant());
        connection.pager().changeHeader().indexTrees[index - 1] = static_cast<std::uint8_t>(tree);
        return kDbOk;
    });
}

DbStatus DROPROOT(PSP* psp, int tree) {
    return whileWriting(psp, [&](Connection& connection) {
        if (!isOwnTree(tree) || !connection.header().hasTree(tree)) return kDbBadParameter;
        DB_TRY(Tree(connection.pager(), connection.keys(), tree).fell());
        std::ranges::replace(connection.pager().changeHeader().indexTrees, tree, 0);
        return kDbOk;
    });
}

}  // namespace tamrel
