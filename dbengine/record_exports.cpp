// The record calls. None repeats itself for kDbRetryLocked: one wait for a lock lasts the session's whole
// limit.

#include <cstring>

#include "dbengine/veldb.h"
#include "handle/handles.h"
#include "records/replicated_records.h"

namespace tamrel {

using namespace dbengine;

namespace {

// Compares the total length of the described fields with the limit of this connection; a length
// equal to the limit still passes.
DbStatus checkLength(const Connection& connection, const DATALIST* description) {
    if (!description) return kDbBadDescription;
    return totalLengthOf(fieldsOf(description)) > connection.recordLimit ? kDbDescriptionTooLong : kDbOk;
}

/// The key of a find, in the file's word order.
DbResult<Key> searchKey(const KeyRules& keys, int index, const void* key, int keyType,
                        std::uint16_t keyLength) {
    if (!isIndex(index)) return kDbBadParameter;
    if (!keys.suits(index, keyType)) return kDbBadKeyType;
    // A binary key is stored with its length in front: five bytes become a 5 and then the bytes.
    // The length goes into a single byte, so isTooLong() has to run first. A null key takes the
    // import below.
    if (keyType == kDbKeyBinary && key)
        return Key()
            .append(static_cast<std::uint8_t>(keyLength))
            .append({static_cast<const std::uint8_t*>(key), keyLength});
    const std::optional<Key> imported = keys.import(index, key);
    if (!imported) return kDbKeyTooLong;
    return *imported;
}

// The given length is tested for every type, but text is also measured up to its terminator.
// Exactly kDbMaxKeyLength is still allowed.
bool isTooLong(const void* key, int keyType, std::uint16_t keyLength) {
    const bool isString = key && (keyType == kDbKeyString || keyType == kDbKeyText);
    return keyLength > kDbMaxKeyLength ||
           (isString && std::strlen(static_cast<const char*>(key)) > kDbMaxKeyLength);
}

// A range and not just kDbOk, so true does not promise an exact hit. A caller who needs to know
// looks at the status.
bool succeeds(DbStatus status) {
    return status >= kDbOk && status <= kDbSmallerKey;
}

/// Runs `work` on the records of the handle. A lock that cannot be had gives `ifLocked`.
template <typename Work>
bool withRecords(PSP* psp, DATALIST* description, DbStatus ifLocked, Work work) {
    // Only kDbFileLocked is renamed, so that each call can report a lock in its own terms; other
    // statuses pass unchanged.
    return succeeds(withConnection(psp, [&](Connection& connection) {
        ReplicatedRecords records(connection, *psp, description);
        return renamed(work(connection, records), kDbFileLocked, ifLocked);
    }));
}

}  // namespace

bool DBRECORDADD(PSP* psp, DATALIST* description) {
    return withRecords(psp, description, kDbNoFileLock,
                       [&](Connection& connection, ReplicatedRecords& records) {
                           // Also refuses a null description, before any record is touched.
                           DB_TRY(checkLength(connection, description));
                           return records.add();
                       });
}

bool DBRECORDUPDATE(PSP* psp, DATALIST* description) {
    // Passes kDbFileLocked as the name for a lock, so the status stays as it is, unlike in
    // DBRECORDADD.
    return withRecords(psp, description, kDbFileLocked,
                       [&](Connection& connection, ReplicatedRecords& records) {
                           DB_TRY(checkLength(connection, description));
                           return records.update();
                       });
}

bool DBRECORDDELETE(PSP* psp, DATALIST* description) {
    // Removing writes no fields, so the description only has to be there and its length is not
    // tested.
    return withRecords(psp, description, kDbNoFileLock, [&](Connection&, ReplicatedRecords& records) {
        return description ? records.remove() : kDbBadDescription;
    });
}

bool DBRECORDREAD(PSP* psp, DATALIST* description) {
    return withRecords(psp, description, kDbNoReadLock, [&](Connection&, ReplicatedRecords& records) {
        return description ? records.read() : kDbBadDescription;
    });
}

bool DBRECORDFINDEX(PSP* psp, DATALIST* description, int index, const void* key, int mode, int keyType,
                    std::uint16_t keyLength) {
    return withRecords(
        psp, description, kDbNoReadLock, [&](Connection& connection, ReplicatedRecords& records) {
            // Cleared before anything can fail, so a refused key does not leave the record of an
            // earlier find as the current one.
            psp->currentRecord = kDbNoRecord;
            if (isTooLong(key, keyType, keyLength)) return kDbKeyTooLong;
            return connection.reading([&]() -> DbStatus {
                // The index and the key type are tested here, after the length, so a key that is
                // too long is reported first even for a bad index.
                DB_ASSIGN(const Key wanted, searchKey(connection.keys(), index, key, keyType, keyLength));
                return records.find(index, wanted.view(), mode);
            });
        });
}

bool DBRECORDFIND(PSP* psp, int index, const void* key, int mode) {
    // Without a description the find is only positioned by the key. The length 0 passes the first
    // test of isTooLong(), which then measures the text itself.
    return DBRECORDFINDEX(psp, nullptr, index, key, mode, kDbKeyText, 0);
}

bool DBRECORDSKIP(PSP* psp, int index, int direction) {
    // Differs from DBRECORDSKIPEX in the status for a lock as well as in the missing description.
    return withRecords(psp, nullptr, kDbFileLocked, [&](Connection&, ReplicatedRecords& records) {
        return isIndex(index) ? records.skip(index, direction) : kDbBadParameter;
    });
}

bool DBRECORDSKIPEX(PSP* psp, DATALIST* description, int index, int direction) {
    return withRecords(psp, description, kDbNoReadLock, [&](Connection&, ReplicatedRecords& records) {
        return isIndex(index) ? records.skip(index, direction) : kDbBadParameter;
    });
}

DbRecordNumber DBRECORDGET(PSP* psp) {
    // Goes through DBRECORDSET, so asking for the number also resets the status to kDbOk.
    return DBRECORDSET(psp, psp ? psp->currentRecord : kDbNoRecord);
}

// Changes only the handle. Whether a record of that number exists is not looked up.
DbRecordNumber DBRECORDSET(PSP* psp, DbRecordNumber record) {
    if (!psp) return kDbNoRecord;
    psp->status = kDbOk;
    return psp->currentRecord = record;
}

std::int32_t DBRECORDCOUNT(PSP* psp) {
    // Stays -1 if the header cannot be read, which sets a failure apart from an empty file with 0.
    std::int32_t count = -1;
    whileReading(psp, [&](Connection& connection) {
        count = connection.header().recordCount;
        return kDbOk;
    });
    return count;
}

// Takes the number inside a write bracket. The status of the handle is kDbOk afterwards even on
// failure, so a caller can tell only by kDbNoRecord.
DbRecordNumber DBUNIQUEIDGET(PSP* psp) {
    DbRecordNumber id = kDbNoRecord;
    const DbStatus status = whileWriting(psp, [&](Connection& connection) -> DbStatus {
        DB_ASSIGN(id, Records::countOff(connection.pager()));
        return kDbOk;
    });
    if (psp) psp->status = kDbOk;
    return status == kDbOk ? id : kDbNoRecord;
}

// Takes `next` as given, without comparing it with the numbers in use. CCONVERT calls it after
// copying, with the number from the old file.
DbStatus CSETREC(PSP* psp, DbRecordNumber next) {
    return whileWriting(psp, [&](Connection& connection) {
        connection.pager().changeHeader().nextRecord = next;
        return kDbOk;
    });
}

// Neither of this pair does anything: record calls between them are not grouped, and the flag of
// the second has no effect.
void DBTRANSACTIONBEGIN(PSP*) {}

void DBTRANSACTIONEND(PSP*, bool) {}

DbStatus DBCHECKDLIST(PSP* psp, const DATALIST* description) {
    return withConnection(psp, [&](Connection& connection) { return checkLength(connection, description); });
}

// Retypes the stamp field in the caller's own description and returns it, so that
// DBRRESTOREREPFIELD can undo this afterwards. Null means that nothing was changed, because there
// is no handle, no stamp field, or no marking of records.
DATALIST* DBRCHECKREPFIELD(PSP* psp, DATALIST* description) {
    const Description fields = fieldsOf(description);
    DATALIST* const stamp =
        psp && ReplicatedRecords::marksRecords(fields, *psp) ? Stamp::findIn(fields) : nullptr;
    if (stamp) Stamp::retype(*stamp);
    return stamp;
}

// Accepts the null that DBRCHECKREPFIELD may return, so the two can be paired without a test.
void DBRRESTOREREPFIELD(PSP*, DATALIST* stamp) {
    if (stamp) stamp->type = kDbFieldStamp;
}

void DBRINITREPFIELD(PSP* psp, DATALIST* stamp) {
    // The length must be exactly kDbStampSize, as the value is the caller's memory. Anything else
    // is left untouched.
    if (psp && stamp && stamp->value && stamp->length == kDbStampSize)
        Stamp(*stamp, *psp).prepareForNewRecord();
}

DATALIST* DBRCHECKUNIQUEFIELD(PSP*, DATALIST* description, int index) {
    return uniqueFieldOf(fieldsOf(description), index);
}

bool DBRFINDRECORDMATCH(PSP* psp, DATALIST* description, int index) {
    return withRecords(
        psp, description, kDbNoReadLock, [&](Connection& connection, ReplicatedRecords& records) {
            // A failure to find the twin returns here, and the buffer keeps what it had.
            DB_TRY(records.findTwin(index));
            const Bytes& stored = records.stored();
            // Copies no more than the buffer holds: of 300 stored bytes, a buffer of 200 gets the
            // first 200, and the call still succeeds. After a shorter record, the rest of the
            // buffer keeps its old bytes.
            std::copy_n(stored.begin(), std::min(stored.size(), connection.recordBuffer.size()),
                        connection.recordBuffer.begin());
            return kDbOk;
        });
}

}  // namespace tamrel
