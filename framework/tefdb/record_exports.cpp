// The exports for handles, records and locks.
#include <algorithm>

#include "field_value.h"
#include "table_object.h"
#include "tefdb/tefdb.h"

namespace tamrel {
namespace {

// The engine's lock and unlock functions share one signature, so all six file, read and record
// exports run through here. They also share the failure code: an unlock that the engine refuses is
// handed to outcome() with kTdbLockFailed, just as a lock is.
TdbStatus lockCall(TEFDB* handle, bool (*call)(PSP*)) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->outcome(call(object->psp()), kTdbLockFailed) : kTdbNoObject;
}

TdbStatus semaphoreCall(TEFDB* handle, bool (*call)(PSP*, std::uint32_t), std::uint32_t semaphore) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->outcome(call(object->psp(), semaphore), kTdbLockFailed) : kTdbNoObject;
}

TdbStatus writeCall(TEFDB* handle, bool (*call)(PSP*, DATALIST*), TdbStatus failure) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->write(call, failure) : kTdbNoObject;
}

// Passes the engine's number through unchanged. A handle without an object gives 0, which a caller
// cannot tell from an engine answer of 0.
std::int32_t numberCall(TEFDB* handle, std::int32_t (*call)(PSP*)) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? call(object->psp()) : 0;
}

}  // namespace

// A null path or another kind gives null before anything is built. Otherwise the caller gets a
// handle whatever came of open(), so a non-null answer shows just that the arguments were
// accepted. The handle belongs to the new object, and TDBDONE ends both.
TEFDB* TDBINIT(const char* secondText, const char* path, std::uint32_t openFlags, std::uint16_t kind) {
    if (!path || kind != kTdbObjectKind) return nullptr;
    auto* object = new CLTEFDB(secondText, path, openFlags);
    object->open();
    return &object->handle();
}

// Deletes the object that TDBINIT made, so the handle must not be used again afterwards.
TdbStatus TDBDONE(TEFDB* handle) {
    const CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    delete object;
    return kTdbOk;
}

// With a tableHandle, the table is opened through openTable(), which receives that variable to
// fill in. Without one, the given handle itself moves to the table, as SCHMSETCURRENTTBL does.
// Table 0 is refused here for both ways, whereas SCHMSETCURRENTTBL leaves that case to select().
TdbStatus SCHMOPENTABLE(TEFDB* handle, TdbTableId table, SCHMFLDINFO* fields, TEFDB** tableHandle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (table == 0) return kTdbNoTableToOpen;
    return tableHandle ? object->openTable(table, {fields}, *tableHandle) : object->select(table, {fields});
}

// Ends the object behind whichever handle it is given. After an open with a null tableHandle that
// is the handle the caller began with, so closing the table ends that handle as well.
TdbStatus SCHMCLOSETABLE(TEFDB* handle) {
    return TDBDONE(handle);
}

TdbStatus SCHMSETCURRENTTBL(TEFDB* handle, TdbTableId table, SCHMFLDINFO* fields) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->select(table, {fields}) : kTdbNoObject;
}

TdbStatus SCHMCRITICALSECTION(TEFDB* handle, std::uint16_t on) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    object->connection().setCriticalSection(on);
    return kTdbOk;
}

// Takes just the engine handle out of the structure. Both the structure and its psp are checked
// first, so borrow() receives a non-null pointer.
TdbStatus TDBSHAREDB(TEFDB* handle, const TDBSHAREDDB* database) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!database || !database->psp) return kTdbBadArgument;
    object->borrow(database->psp);
    return kTdbOk;
}

// Answers the level just set, not the one before it. Setting level 0 therefore looks the same as
// having no object.
std::uint32_t TDBSETERRORLEVEL(TEFDB* handle, std::uint32_t level) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return 0;
    object->diagnostics().setLevel(level);
    return level;
}

// The answer is the engine's flag value, not 1, when setRawMode() answers true. While that flag is
// set in the engine handle, RecordBinding moves with find() and skip() without reading the record
// into the fields.
std::uint16_t TDBSETRAWMODE(TEFDB* handle, std::uint16_t on) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object && object->setRawMode(on) ? kDbRawStamps : 0;
}

TdbStatus TDBRECORDFIND(TEFDB* handle, std::uint32_t index, const void* key, std::uint16_t mode,
                        std::uint16_t keyLength) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->find(index, key, mode, keyLength) : kTdbNoObject;
}

TdbStatus TDBRECORDSKIP(TEFDB* handle, std::uint32_t index, std::uint16_t direction) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->skip(index, direction) : kTdbNoObject;
}

// Differs from TDBRECORDSKIP in going through skipLive() instead of skip().
TdbStatus TDBRECORDSKIPEX(TEFDB* handle, std::uint32_t index, std::uint16_t direction) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->skipLive(index, direction) : kTdbNoObject;
}

TdbStatus TDBRECORDREAD(TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->read() : kTdbNoObject;
}

// The three writing exports differ in the engine function and the failure code alone. Each engine
// function has the signature that RecordBinding::write() takes as its operation.
TdbStatus TDBRECORDADD(TEFDB* handle) {
    return writeCall(handle, DBRECORDADD, kTdbAddFailed);
}
TdbStatus TDBRECORDUPDATE(TEFDB* handle) {
    return writeCall(handle, DBRECORDUPDATE, kTdbUpdateFailed);
}
TdbStatus TDBRECORDDELETE(TEFDB* handle) {
    return writeCall(handle, DBRECORDDELETE, kTdbDeleteFailed);
}

std::int32_t TDBRECORDGET(TEFDB* handle) {
    return numberCall(handle, DBRECORDGET);
}
std::int32_t TDBRECORDCOUNT(TEFDB* handle) {
    return numberCall(handle, DBRECORDCOUNT);
}
std::int32_t TDBUNIQUEIDGET(TEFDB* handle) {
    return numberCall(handle, DBUNIQUEIDGET);
}

// Needs a current table, unlike TDBRECORDGET, which asks the engine for its number without that
// check.
TdbStatus TDBRECORDSET(TEFDB* handle, std::int32_t position) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!object->table()) return object->diagnostics().noTable();
    return object->setCurrent(position);
}

// The object does this count itself, while TDBRECORDCOUNT hands on the engine's own figure.
std::uint32_t TDBTBLRECORDCOUNT(TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? object->countRecords() : 0;
}

// The flat record holds the fields back to back, each in a slot of dwMaxBufSize bytes: sizes 4, 10
// and 2 start at 0, 4 and 14. The array must have at least handle->dwNumFlds descriptors.
TdbStatus TDBCOPYRECORDEX(TEFDB* handle, void* flat, SCHMFLDINFO* fields, std::uint32_t size,
                          std::uint16_t toFlat) {
    if (!CLTEFDB::enter(handle)) return kTdbNoObject;
    if (!flat) return kTdbBadRecordBuffer;
    if (!fields) return kTdbBadArgument;
    ByteSpan rest(static_cast<std::uint8_t*>(flat), size);
    for (const SCHMFLDINFO& field : std::span(fields, handle->dwNumFlds)) {
        const ByteView value = tefdb::currentBytesOf(field);
        // Measured by the field's present value, in both directions. With 8 bytes left, a 10-byte
        // field whose value has 6 bytes is still copied, through a slot cut to 8; a value of 9
        // bytes ends the loop.
        if (value.size() > rest.size()) break;
        const ByteSpan slot = rest.first(std::min<std::size_t>(field.dwMaxBufSize, rest.size()));
        if (toFlat)
            std::ranges::copy(value, slot.begin());
        else if (field.lpValue)
            std::ranges::copy(slot, tefdb::bufferOf(field).begin());
        // Advances past the slot even if a field without a buffer was skipped, so that later
        // fields keep their offsets.
        rest = rest.subspan(slot.size());
    }
    return kTdbOk;
}

TdbStatus TDBCOPYRECORD(TEFDB* handle, void* flat, SCHMFLDINFO* fields, std::uint32_t size) {
    return TDBCOPYRECORDEX(handle, flat, fields, size, true);
}

// Pairs the fields by position, so both arrays need handle->dwNumFlds entries in matching order.
// The first value that cannot be copied ends the call, and the fields before it keep their new
// values.
TdbStatus TDBCOPYRECORDVIAFIELDS(TEFDB* handle, SCHMFLDINFO* destination, const SCHMFLDINFO* source) {
    if (!CLTEFDB::enter(handle)) return kTdbNoObject;
    if (!destination || !source) return kTdbBadArgument;
    for (std::size_t i = 0; i < handle->dwNumFlds; ++i)
        if (!tefdb::copyValue(source[i], destination[i])) return kTdbFailed;
    return kTdbOk;
}

TdbStatus TDBFILELOCK(TEFDB* handle) {
    return lockCall(handle, DBFILELOCK);
}
TdbStatus TDBFILEUNLOCK(TEFDB* handle) {
    return lockCall(handle, DBFILEUNLOCK);
}
TdbStatus TDBREADLOCK(TEFDB* handle) {
    return lockCall(handle, DBREADLOCK);
}
TdbStatus TDBREADUNLOCK(TEFDB* handle) {
    return lockCall(handle, DBREADUNLOCK);
}
TdbStatus TDBRECORDLOCK(TEFDB* handle) {
    return lockCall(handle, DBRECORDLOCK);
}
TdbStatus TDBRECORDUNLOCK(TEFDB* handle) {
    return lockCall(handle, DBRECORDUNLOCK);
}
TdbStatus TDBSEMAPHORELOCK(TEFDB* handle, std::uint32_t semaphore) {
    return semaphoreCall(handle, DBSEMAPHORELOCK, semaphore);
}
TdbStatus TDBSEMAPHOREUNLOCK(TEFDB* handle, std::uint32_t semaphore) {
    return semaphoreCall(handle, DBSEMAPHOREUNLOCK, semaphore);
}

// Gives the engine's answer as it is, not a TdbStatus; without an object it is 0.
int TDBRECORDTEST(TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? DBRECORDTEST(object->psp()) : 0;
}

int TDBSEMAPHORETEST(TEFDB* handle, std::uint32_t semaphore) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object ? DBSEMAPHORETEST(object->psp(), semaphore) : 0;
}

// The status reports whether the handle had an object. What the engine made of the call is not
// part of it, and the same holds for TDBTRANSACTIONEND.
TdbStatus TDBTRANSACTIONBEGIN(TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    DBTRANSACTIONBEGIN(object->psp());
    return kTdbOk;
}

TdbStatus TDBTRANSACTIONEND(TEFDB* handle, std::uint16_t success) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    DBTRANSACTIONEND(object->psp(), success);
    return kTdbOk;
}

}  // namespace tamrel
