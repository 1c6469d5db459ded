/*
 * Opens a database file and finds, reads and writes the records of one selected table on behalf of
 * a C-style handle. Each object embeds the TEFDB that callers hold, and enter() leads from that
 * handle back to the object. Handles made by openTable() share one Connection, and so one engine
 * handle with one current record, but each has its own table. Record calls need a selected table,
 * and most turn the engine's yes or no into a status through outcome(), which also passes on the
 * engine's code.
 */
#include "table_object.h"

#include "base/drives.h"
#include "base/module.h"
#include "base/path.h"
#include "base/try_code.h"
#include "field_value.h"

namespace tamrel {

using namespace tefdb;

namespace {

bool isValidDatabasePath(std::string_view path) {
    // The test for an empty path has to come first, as back() must not be called on an empty view.
    return !path.empty() && !isPathSeparator(path.back()) && isValidFileName(fileNameOf(path)) &&
           !hasWildcards(path) && fullPath(path).ok();
}

}  // namespace

CLTEFDB::CLTEFDB(const char* secondText, std::string_view path, std::uint32_t openFlags)
    : CLTEFDB(std::make_shared<Connection>(std::string(path), openFlags), secondText, true) {}

CLTEFDB::CLTEFDB(std::shared_ptr<Connection> connection, const char* secondText, bool isOwner)
    : connection_(std::move(connection)), isOwner_(isOwner), secondText_(textOf(secondText)) {
    // The handle points into this object from here on, so the object must stay at its address;
    // that is why it cannot be copied.
    handle_.lpclTefDB = this;
    handle_.lpszSecondText = secondText ? secondText_.c_str() : nullptr;
    handle_.lpszDBFile = path_.chars;
    handle_.lpszInternalTblName = tableName_.chars;
    handle_.lpszExternalTblName = tableLabel_.chars;
    handle_.dwTDBflags = kTdbFlagOpen;
    // A path too long for the fixed buffer is refused as well. The status lasts: open() and
    // addTable() look at it before they touch the connection.
    if ((isOwner && !isValidDatabasePath(connection_->path())) || !path_.assign(connection_->path()))
        handle_.status = kTdbBadPath;
}

CLTEFDB::~CLTEFDB() {
    // A shared handle that goes away must not end the database for the others. Those that outlast
    // the owner still keep the Connection object alive through their shared_ptr.
    if (isOwner_) connection_->close();
}

CLTEFDB* CLTEFDB::enter(TEFDB* handle) {
    if (!handle) return nullptr;
    handle->engineError = 0;
    return handle->lpclTefDB;
}

TdbStatus CLTEFDB::open() {
    if (handle_.status == kTdbBadPath) return kTdbBadPath;
    return connection_->isOpen() ? kTdbOk : finishOpening(connection_->open(diagnostics_));
}

TdbStatus CLTEFDB::finishOpening(TdbStatus status) {
    handle_.status = static_cast<std::uint16_t>(status);
    if (status != kTdbOk) return status;

    // A file whose flags cannot be read is open all the same; selecting a table will say what is wrong.
    std::uint32_t flags = 0;
    SystemTable items(psp(), diagnostics_);
    // After a failed read the flags remain 0, so the handle shows kTdbFlagOpen alone.
    if (items.read(kWholeFile, property::kFileFlags, flags) != kTdbOk) items.forgive();
    handle_.dwTDBflags = flags | kTdbFlagOpen;
    return kTdbOk;
}

void CLTEFDB::borrow(PSP* psp) {
    connection_->borrow(psp);
    if (!psp->isOpen()) return;
    finishOpening(kTdbOk);
    // The engine handle is a different one now, so a table selected earlier has to give it its
    // indexes again.
    if (table_) DBADDNDX(psp, connection_->indexes->engineList());
}

TdbStatus CLTEFDB::openTable(TdbTableId table, const FieldSource& fields, TEFDB*& opened) {
    opened = nullptr;
    if (open() != kTdbOk || (handle_.dwTDBflags & kTdbFlagForeign)) return kTdbCannotMakeTableHandle;

    std::unique_ptr<CLTEFDB> object(new CLTEFDB(connection_, handle_.lpszSecondText, false));
    object->handle_.dwTDBflags = handle_.dwTDBflags;
    const TdbStatus status = object->select(table, fields);
    // Copied out before the return, because after a failure the new object is destroyed along with
    // its handle.
    handle_.engineError = object->handle_.engineError;
    if (status == kTdbOk) opened = &object.release()->handle_;
    return status;
}

TdbStatus CLTEFDB::find(std::uint32_t index, const void* key, std::uint16_t mode, std::uint16_t keyLength) {
    if (!key) return kTdbNoKey;
    if (mode > kDbLessOrEqual) return kTdbBadFindMode;
    if (!table_) return diagnostics_.noTable();
    const SCHMIDX* definition = connection_->indexes->find(index);
    // This answer leaves the engine error as it was, which is how Cursor::moveAndRead() can tell
    // it from an absent record.
    if (!definition) return kTdbNotFound;
    const DbKeyType keyType = engineKeyType(definition->byDataType);
    return outcome(table_->binding().find(psp(), index, key, mode, keyType, keyLength), kTdbNotFound);
}

TdbStatus CLTEFDB::skip(std::uint32_t index, std::uint16_t direction) {
    if (!table_) return diagnostics_.noTable();
    // Asks the engine directly, whereas skipLive() goes through the table's binding.
    return outcome(DBRECORDSKIP(psp(), static_cast<int>(index), direction), kTdbNoMoreRecords);
}

TdbStatus CLTEFDB::skipLive(std::uint32_t index, std::uint16_t direction) {
    if (!table_) return diagnostics_.noTable();
    return outcome(table_->binding().skip(psp(), index, direction), kTdbNoMoreRecords);
}

TdbStatus CLTEFDB::read() {
    if (!table_) return diagnostics_.noTable();
    // kDbRecordDeleted is let through as a success, because the stamp field below decides what the
    // caller is told. A table without one gets kTdbOk.
    TAMREL_TRY_CODE(
        outcome(table_->binding().read(psp()) || psp()->status == kDbRecordDeleted, kTdbReadFailed));
    const SCHMFLDINFO* stamp = table_->stampField();
    const bool deleted = stamp && valueOf<char>(*stamp) == kTdbStampDeleted && !connection_->isRaw();
    return deleted ? kTdbRecordDeleted : kTdbOk;
}

TdbStatus CLTEFDB::setCurrent(std::int32_t position) {
    if (!table_) return diagnostics_.noTable();
    DBRECORDSET(psp(), position);
    if (position == kDbNoRecord) return kTdbOk;  // No record is a place too, which callers restore.
    if (table_->binding().exists(psp())) return kTdbOk;
    // Kept before the next DBRECORDSET(), which works on the same PSP and may overwrite it. After
    // a failure no record is current; the earlier position is not restored.
    const DbStatus status = psp()->status;
    DBRECORDSET(psp(), kDbNoRecord);
    return diagnostics_.engineFailed(status == kDbNotFound ? kTdbNotFound : kTdbReadFailed, status);
}

TdbStatus CLTEFDB::write(bool (*operation)(PSP*, DATALIST*), TdbStatus failure) {
    if (!table_) return diagnostics_.noTable();
    return outcome(table_->binding().write(psp(), operation), failure);
}

std::uint32_t CLTEFDB::countRecords() {
    const ReadLock lock(psp());
    std::uint32_t count = 0;
    // With three records, kDbFirst counts one, two kDbNext steps make it three, and the next step
    // fails and ends the loop. The walk moves the shared current record.
    for (DbSkip direction = kDbFirst; skip(handle_.dwPrimIdx, direction) == kTdbOk; direction = kDbNext)
        ++count;
    // Running out of records is the normal end. Another engine error stays in the handle, and then
    // the count covers only what was reached.
    if (handle_.engineError == kDbNotFound) diagnostics_.forgetEngineError();
    return count;
}

bool CLTEFDB::setRawMode(bool on) {
    std::uint16_t& flags = psp()->flags;
    const bool wasOn = flags & kDbRawStamps;
    flags = static_cast<std::uint16_t>(on ? flags | kDbRawStamps : flags & ~kDbRawStamps);
    return wasOn;
}

void* CLTEFDB::findFunction(const std::string& module, const std::string& function) {
    // The new entry starts as null and stays so if the module or function is not found, so a
    // failed search is not repeated either.
    const auto [entry, isNew] = functions_.try_emplace({module, function});
    if (isNew && !function.empty() && isValidFileName(module))
        if (const Result<Module> loaded = Module::load(module)) entry->second = loaded->findSymbol(function);
    return entry->second;
}

}  // namespace tamrel
