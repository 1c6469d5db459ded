#include "records/records.h"

#include <limits>

#include "handle/semaphores.h"

namespace tamrel::dbengine {
namespace {

constexpr std::uint8_t kEmptyKey[] = {0};

DbStatus findIn(Index index, ByteView key, int mode) {
    switch (mode) {
    case kDbEqual:
        return renamed(renamed(index.find(key), kDbOtherRecord, kDbOk), kDbGreaterKey, kDbNotFound);
    case kDbGreater: return index.findGreater(key);
    case kDbGreaterOrEqual: return renamed(index.find(key), kDbOtherRecord, kDbOk);
    case kDbLess:
    case kDbLessOrEqual: {
        const DbStatus beyond = mode == kDbLess ? index.find(key) : index.findGreater(key);
        if (beyond < kDbNotFound) return beyond;
        DB_TRY(index.prevKey());
        return mode == kDbLess || index.cursorHasKey(key) ? kDbOk : kDbSmallerKey;
    }
    default: return kDbBadParameter;
    }
}

DbStatus skipIn(Index index, int direction) {
    switch (direction) {
    case kDbNext: return index.nextKey();
    case kDbPrevious: return index.prevKey();
    case kDbFirst: return index.first();
    case kDbLast: return index.last();
    default: return kDbBadParameter;
    }
}

}  // namespace

DbStatus Records::add(ConstDescription fields) {
    return connection_.writing([&]() -> DbStatus {
        DB_TRY(checkDescription(fields, connection_.keys(), Use::kWrite));
        const FieldValues values = FieldValues::ofVariables(fields);
        DB_ASSIGN(const Bytes stored, encode(values));
        DB_ASSIGN(const FieldKeys keys, keysOf(fields, values));
        DB_TRY(makeRoom(keys.size(), stored.size()));
        DB_ASSIGN(const DbRecordNumber number, getNextRec());
        const DbStatus status = insert(number, keys, stored);
        if (status != kDbOk && !isFault(status)) DB_TRY(giveBack(number));
        return status;
    });
}

DbStatus Records::adopt(ConstDescription fields, DbRecordNumber number, ByteView stored) {
    return connection_.writing([&]() -> DbStatus {
        stored_ = toBytes(stored);
        DB_ASSIGN(const FieldValues values, FieldValues::ofStored(fields, stored_, order()));
        DB_ASSIGN(const FieldKeys keys, keysOf(fields, values));
        DB_TRY(makeRoom(keys.size(), stored.size()));
        return insert(number, keys, stored);
    });
}

DbStatus Records::update(ConstDescription fields) {
    return connection_.writing([&]() -> DbStatus {
        DB_TRY(checkDescription(fields, connection_.keys(), Use::kWrite));
        DB_ASSIGN(const FieldKeys oldKeys, keysToChange(fields));
        const FieldValues values = FieldValues::ofVariables(fields);
        DB_ASSIGN(const Bytes stored, encode(values));
        DB_ASSIGN(const FieldKeys newKeys, keysOf(fields, values));
        DB_TRY(makeRoom(newKeys.size(), stored.size()));
        DB_TRY(chgKeyList(oldKeys, newKeys));
        return records().replace(kEmptyKey, psp_.currentRecord, stored);
    });
}

DbStatus Records::remove(ConstDescription fields) {
    return connection_.writing([&]() -> DbStatus {
        DB_TRY(checkDescription(fields, connection_.keys(), Use::kRead));
        DB_ASSIGN(const FieldKeys keys, keysToChange(fields));
        const DbRecordNumber number = psp_.currentRecord;
        for (const FieldKey& key : keys) DB_TRY(renamed(delKey(key, number), kDbNotFound, kDbOk));
        DB_TRY(records().remove(kEmptyKey, number));
        Header& header = connection_.pager().changeHeader();
        if (header.recordCount > 0) header.recordCount -= 1;
        psp_.currentRecord = kDbNoRecord;
        DB_TRY(giveBack(number));
        return Semaphores(connection_).releaseKey(kRecordsIndex);
    });
}

DbResult<FieldValues> Records::fetch(ConstDescription fields) {
    DB_TRY(connection_.reading([&]() -> DbStatus {
        DB_TRY(checkDescription(fields, connection_.keys(), Use::kRead));
        if (const auto& held = connection_.keyLock(kRecordsIndex); held && held->record != psp_.currentRecord)
            DB_TRY(Semaphores(connection_).releaseKey(kRecordsIndex));
        const DbStatus status = load();
        return isMissing(status) ? reportMissing(status) : status;
    }));
    DbResult<FieldValues> values = FieldValues::ofStored(fields, stored_, order());
    if (values.status == kDbOk) psp_.recordByte = stored_[kRecordByteOffset];
    return values;
}

DbStatus Records::load() {
    if (psp_.currentRecord == kDbNoRecord) return kDbNoCurrentRecord;
    return connection_.reading([&] {
        Index index = records();
        DB_TRY(index.findExact(kEmptyKey, psp_.currentRecord));
        return index.readData(stored_);
    });
}

DbStatus Records::find(int index, ByteView key, int mode) {
    return arrive(index, connection_.reading([&] { return findIn(connection_.index(index), key, mode); }));
}

DbStatus Records::skip(int index, int direction) {
    return arrive(index, connection_.reading([&] { return skipIn(connection_.index(index), direction); }));
}

DbStatus Records::lock() {
    const auto take = [&] {
        DB_TRY(checkCurrentExists());
        return Semaphores(connection_).lockKey(kRecordsIndex, kEmptyKey, psp_.currentRecord);
    };
    return connection_.isShared() ? connection_.writing(take) : take();
}

DbStatus Records::unlock() {
    if (!connection_.keyLock(kRecordsIndex) && psp_.currentRecord == kDbNoRecord) return kDbNoCurrentRecord;
    return Semaphores(connection_).unlockKey(kRecordsIndex, kEmptyKey, psp_.currentRecord);
}

DbStatus Records::testLock() {
    if (const auto& held = connection_.keyLock(kRecordsIndex); !held || held->record != psp_.currentRecord)
        DB_TRY(checkCurrentExists());
    return Semaphores(connection_).testKey(kRecordsIndex, kEmptyKey, psp_.currentRecord);
}

DbResult<DbRecordNumber> Records::countOff(Pager& pager) {
    const DbRecordNumber number = pager.header().nextRecord;
    if (number < 0 || number == std::numeric_limits<DbRecordNumber>::max()) return kDbDiskError;
    pager.changeHeader().nextRecord = number + 1;
    return number;
}

DbStatus Records::giveBack(DbRecordNumber number) {
    if (!connection_.options.reuseRecordNumbers) return kDbOk;
    const DbStatus status = connection_.index(kReleasedNumbersIndex).add(kEmptyKey, number);
    if (status == kDbOk) connection_.pager().changeHeader().releasedNumbers += 1;
    return renamed(status, kDbKeyExists, kDbOk);
}

DbResult<Records::FieldKeys> Records::keysOf(ConstDescription fields, const FieldValues& values) const {
    FieldKeys keys;
    keys.reserve(std::ranges::count_if(fields, isKeyed));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!isKeyed(fields[i])) continue;
        DB_ASSIGN(const Key key, values.keyOf(i, connection_.keys()));
        keys.push_back({fields[i].index, fields[i].unique != kDbDuplicates, key});
    }
    return keys;
}

DbResult<Records::FieldKeys> Records::keysToChange(ConstDescription fields) {
    if (psp_.currentRecord == kDbNoRecord) return kDbNoCurrentRecord;
    if (connection_.isShared() && connection_.options.changesNeedLock && testLock() != kDbLockedBySelf)
        return kDbNotLocked;
    if (const DbStatus status = load(); status != kDbOk)
        return isMissing(status) ? kDbRecordDataError : status;
    DB_ASSIGN(const FieldValues values, FieldValues::ofStored(fields, stored_, order()));
    return keysOf(fields, values);
}

DbResult<Bytes> Records::encode(const FieldValues& values) const {
    Bytes stored = values.encode(psp_.recordByte, order());
    if (stored.size() > connection_.recordLimit) return kDbBufferOverflow;
    if (!Index::fits(sizeof kEmptyKey, stored.size())) return kDbBadParameter;
    return stored;
}

/// Grows the file first, so that a full disk stops a change before it has begun.
DbStatus Records::makeRoom(std::size_t keyCount, std::size_t recordSize) {
    const std::size_t furtherSegments = Index::segmentsFor(sizeof kEmptyKey, recordSize) - 1;
    return connection_.pager().reserve(
        static_cast<int>(records().nodesPerAdd() * (keyCount + 1) + furtherSegments));
}

DbResult<DbRecordNumber> Records::getNextRec() {
    if (connection_.options.reuseRecordNumbers && connection_.header().releasedNumbers > 0) {
        Index released = connection_.index(kReleasedNumbersIndex);
        const DbStatus status = released.first();
        if (isFault(status)) return status;
        if (status == kDbOk) {
            const DbRecordNumber number = released.cursor().record;
            DB_TRY(released.remove(kEmptyKey, number));
            connection_.pager().changeHeader().releasedNumbers -= 1;
            return number;
        }
    }
    return countOff(connection_.pager());
}

DbStatus Records::insert(DbRecordNumber number, const FieldKeys& keys, ByteView stored) {
    DbStatus status = kDbOk;
    std::size_t added = 0;
    while (added < keys.size() && (status = addKey(keys[added], number)) == kDbOk) ++added;
    if (status == kDbOk)
        status = renamed(records().add(kEmptyKey, number, stored), kDbKeyExists, kDbRecordDataError);
    if (status != kDbOk) {
        while (!isFault(status) && added-- > 0)
            DB_TRY(renamed(delKey(keys[added], number), kDbNotFound, kDbCorruptNode));
        return status;
    }
    Header& header = connection_.pager().changeHeader();
    if (header.recordCount < std::numeric_limits<std::int32_t>::max()) header.recordCount += 1;
    psp_.currentRecord = number;
    return kDbOk;
}

DbStatus Records::addKey(const FieldKey& key, DbRecordNumber number) {
    return connection_.index(key.index).add(key.key.view(), number, {}, key.unique);
}

DbStatus Records::delKey(const FieldKey& key, DbRecordNumber number) {
    return connection_.index(key.index).remove(key.key.view(), number);
}

/// If one of the new keys is refused, all the old ones stay.
DbStatus Records::chgKeyList(const FieldKeys& from, const FieldKeys& to) {
    for (std::size_t i = 0; i < to.size(); ++i) {
        const DbStatus status = moveKey(from[i], to[i]);
        if (status == kDbOk) continue;
        while (!isFault(status) && i-- > 0)
            DB_TRY(renamed(moveKey(to[i], from[i]), kDbFailed, kDbCorruptNode));
        return status;
    }
    return kDbOk;
}

/// If the new key is refused, the old one stays.
DbStatus Records::moveKey(const FieldKey& from, const FieldKey& to) {
    if (connection_.keys().compareKeys(from.index, from.key.view(), to.key.view()) == 0) return kDbOk;
    DB_TRY(delKey(from, psp_.currentRecord));
    const DbStatus status = addKey(to, psp_.currentRecord);
    if (status == kDbOk || isFault(status)) return status;
    DB_TRY(renamed(addKey({from.index, false, from.key}, psp_.currentRecord), kDbKeyExists, kDbCorruptNode));
    return status;
}

DbStatus Records::arrive(int index, DbStatus status) {
    psp_.currentRecord = status >= 0 ? connection_.index(index).cursor().record : kDbNoRecord;
    connection_.lastSearchedIndex = index;
    return status;
}

DbStatus Records::checkCurrentExists() {
    if (psp_.currentRecord == kDbNoRecord) return kDbNoCurrentRecord;
    return connection_.reading([&] {
        return renamed(records().findExact(kEmptyKey, psp_.currentRecord), kDbNotFound, kDbNoCurrentRecord);
    });
}

/// The current record is not all there. If a key has led to it, that key is deleted.
DbStatus Records::reportMissing(DbStatus status) {
    if (psp_.flags & kDbKeepDanglingKeys) return kDbNotFound;
    const int index = connection_.lastSearchedIndex;
    if (index < 1 || index > kDbLastUserIndex) return status;
    const Cursor cursor = connection_.index(index).cursor();
    if (cursor.record != psp_.currentRecord || connection_.index(index).recall() != kDbOk) return status;
    if (connection_.isReadOnly()) return kDbIncompleteRecord;

    // Somebody may get in before the write lock, so look again.
    return connection_.writing([&] {
        const DbStatus now = load();
        if (!isMissing(now)) return now;
        return firstFailure(connection_.index(index).remove(cursor.key.view(), cursor.record),
                            kDbIncompleteRecord);
    });
}

}  // namespace tamrel::dbengine
