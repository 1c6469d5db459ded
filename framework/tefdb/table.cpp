#include "tefdb/table.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/file.h"
#include "base/file_system.h"
#include "base/scope_exit.h"
#include "base/try_code.h"
#include "declared_table.h"
#include "field_value.h"
#include "table_object.h"

namespace tamrel::tdb {

using namespace tefdb;

namespace {

bool meansAbsent(int engineCode) {
    return engineCode == kDbNotFound || engineCode == kDbRecordDeleted || engineCode == kDbKeyTooLong;
}

/// A writer that died may have left a key without its record. Taken for the end, it would hide all beyond it.
TdbStatus passDanglingKeys(CLTEFDB& object, TdbStatus moved, std::uint32_t index, bool forwards) {
    const auto isDangling = [psp = object.psp()] {
        return psp->status == kDbNotFound && psp->currentRecord != kDbNoRecord;
    };
    TdbStatus status = moved;
    while ((status == kTdbNotFound || status == kTdbNoMoreRecords) && isDangling())
        status = object.skipLive(index, forwards ? kDbNext : kDbPrevious);
    return status == kTdbNoMoreRecords ? moved : status;
}

/// How long a creator waits for another that is making the same file.
constexpr std::int64_t kCreationWaitMilliseconds = 10'000;

/// Where a new file is built before it takes its name: the name with "~$" added, which no creation marker
/// has, as a marker ends in '~'. A name that ends in '~' is built in place.
std::optional<std::string> draftPathFor(std::string_view path) {
    if (path.empty() || path.back() == '~') return std::nullopt;
    return std::string(path) + "~$";
}

void discardDraft(const std::string& draft) {
    for (const std::string& path : {draft, preImagePathOf(draft)})
        if (fileExists(path)) deleteFile(path, ReadOnlyFile::kAllow).ignore();
}

/// Probes that leave no failure behind in the handle.
bool holdsAll(CLTEFDB& object, Database::Tables tables, Database::ValueLists valueLists) {
    const CLTEFDB::NamedValueList* found = nullptr;
    const bool holds = std::ranges::all_of(tables,
                                           [&](const TableLayout& table) {
                                               return object.select(table.head.number, {}) == kTdbOk;
                                           }) &&
                       std::ranges::all_of(valueLists, [&](const ValueList& list) {
                           return object.findValueList(list.name, found) == kTdbOk;
                       });
    if (!holds) object.diagnostics().forgetEngineError();
    return holds;
}

}  // namespace

Database::Database(std::string_view path, std::uint32_t openFlags)
    : handle_(TDBINIT(nullptr, std::string(path).c_str(), openFlags, kTdbObjectKind)) {}

TdbStatus Database::create(Tables tables, ValueLists valueLists) {
    CLTEFDB& object = *handle_->lpclTefDB;
    Connection& connection = object.connection();
    connection.setCriticalSection(true);
    const ScopeExit endCriticalSection([&] { connection.setCriticalSection(false); });

    const std::string& path = connection.path();
    if (const std::optional<std::string> draft = draftPathFor(path); draft && status() != kTdbOk) {
        TdbStatus reserved = connection.reserve(object.diagnostics());
        for (Backoff backoff(kCreationWaitMilliseconds); reserved == kTdbBeingCreated && backoff.wait();)
            reserved = connection.reserve(object.diagnostics());
        TAMREL_TRY_CODE(reserved);
        if (!fileExists(path)) return createWhole(*draft, tables, valueLists);
        // This handle could not open it when it looked, as it was missing or being made: another has made it
        // since, and it stands if it holds all that this one would have made. One that lacks some is refused,
        // as adding to it fails on what it has.
        TAMREL_TRY_CODE(object.open());
        if (holdsAll(object, tables, valueLists)) return selectLast(tables);
    }
    return addAll(tables, valueLists);
}

TdbStatus Database::addAll(Tables tables, ValueLists valueLists) {
    // One lock for all saves a wait for the disk at each step. A missing file gets it once it exists.
    std::optional<FileLock> lock;
    for (const TableLayout& table : tables) {
        if (!lock && status() == kTdbOk) TAMREL_TRY_CODE(lock.emplace(*this).status());
        TAMREL_TRY_CODE(add(table));
    }
    for (const ValueList& list : valueLists) TAMREL_TRY_CODE(add(list));
    return lock ? lock->release() : kTdbOk;
}

TdbStatus Database::selectLast(Tables tables) {
    if (tables.size() == 0) return kTdbOk;
    return handle_->lpclTefDB->select((tables.end() - 1)->get().head.number, {});
}

TdbStatus Database::createWhole(const std::string& draft, Tables tables, ValueLists valueLists) {
    CLTEFDB& object = *handle_->lpclTefDB;
    const std::string& path = object.connection().path();
    // What a creator that died left there is of no use to anybody, as nobody else knows the name.
    discardDraft(draft);
    const auto fail = [&](TdbStatus status, int engineCode) {
        discardDraft(draft);
        return object.diagnostics().engineFailed(status, engineCode);
    };
    {
        Database built(draft, object.connection().openFlags());
        if (const TdbStatus status = built.addAll(tables, valueLists))
            return fail(status, built.engineError());
    }
    // The name goes to a file that is whole on the disk, or a machine that is switched off may leave one that
    // is not under it.
    Result<File> written = File::open(draft, {.access = Access::kReadWrite});
    if (!written || !written->sync().ok()) return fail(kTdbCannotCreate, kDbDiskError);
    written->close();
    deleteFile(preImagePathOf(draft)).ignore();
    const Status named = renameFile(draft, path);
    // Whoever made it without this layer's marker came first, and theirs stands.
    if (!named.ok() && named.error() != Error::kAlreadyExists) return fail(kTdbCannotCreate, kDbDiskError);
    if (!named.ok()) discardDraft(draft);

    TAMREL_TRY_CODE(object.open());
    return named.ok() || holdsAll(object, tables, valueLists) ? selectLast(tables)
                                                              : addAll(tables, valueLists);
}

TdbStatus Database::add(const TableLayout& table) {
    const DeclaredEntry entry(table);
    const TdbStatus status = SCHMADDTABLEENTRY(handle(), entry.get());
    // The entry's descriptors are about to go, so the handle gets some of its own.
    CLTEFDB& object = *handle_->lpclTefDB;
    if (!object.table() || object.table()->fields().data() != entry.get()->lpSFI) return status;
    const TdbStatus selected = object.select(table.head.number, {});
    return status != kTdbOk ? status : selected;
}

TdbStatus Database::add(const ValueList& list) {
    StoredValueList stored{list.operators};
    for (const NamedValue& entry : list.values) {
        stored.values.push_back(entry.value);
        stored.texts.append(entry.text);
    }
    return CLTEFDB::enter(handle())->addValueList(list.name, stored);
}

Cursor::Cursor(Database& database, const TableLayout& layout, void* row)
    : layout_(layout), row_(row), fields_(describeFields(layout, row)), index_(layout.head.number) {
    CLTEFDB& owner = *CLTEFDB::enter(database.handle());
    TEFDB* opened = nullptr;
    status_ = owner.open();
    if (status_ == kTdbOk)
        status_ = owner.openTable(layout.head.number, {fields_.data(), fields_.size()}, opened);
    handle_.reset(opened);
    openError_ = database.engineError();
}

TdbStatus Cursor::find(std::uint32_t index, const Key& key) {
    return search(index, key, kDbEqual);
}
TdbStatus Cursor::findAtOrAfter(std::uint32_t index, const Key& key) {
    return search(index, key, kDbGreaterOrEqual);
}
TdbStatus Cursor::findAfter(std::uint32_t index, const Key& key) {
    return search(index, key, kDbGreater);
}
TdbStatus Cursor::findAtOrBefore(std::uint32_t index, const Key& key) {
    return search(index, key, kDbLessOrEqual);
}
TdbStatus Cursor::findBefore(std::uint32_t index, const Key& key) {
    return search(index, key, kDbLess);
}
TdbStatus Cursor::first(std::uint32_t index) {
    return step(index, kDbFirst);
}
TdbStatus Cursor::last(std::uint32_t index) {
    return step(index, kDbLast);
}
TdbStatus Cursor::next() {
    return step(index_, kDbNext);
}
TdbStatus Cursor::previous() {
    return step(index_, kDbPrevious);
}

template <class Move>
TdbStatus Cursor::moveAndRead(std::uint32_t index, Move move) {
    TAMREL_TRY_CODE(status_);
    CLTEFDB& object = *CLTEFDB::enter(handle());
    index_ = index;
    position_ = kDbNoRecord;

    // Under one lock, so that nobody removes the record between the two steps.
    const tamrel::ReadLock lock(object.psp());
    TAMREL_TRY_CODE(object.outcome(static_cast<bool>(lock), kTdbLockFailed));
    if (const TdbStatus status = move(object)) {
        // The exports answer "no such record" for failures that have no status of their own, too.
        const bool saysAbsent = status == kTdbNotFound || status == kTdbNoMoreRecords;
        return saysAbsent && !meansAbsent(engineError()) ? kTdbReadFailed : status;
    }
    return finishRead(object.table()->binding().movingReads(object.psp()) ? kTdbOk : object.read());
}

TdbStatus Cursor::search(std::uint32_t index, const Key& key, std::uint16_t mode) {
    return moveAndRead(index, [&](CLTEFDB& object) {
        const TdbStatus found = object.find(index, paddedKey(key).c_str(), mode, keyLength(key));
        if (mode == kDbEqual) return found;
        return passDanglingKeys(object, found, index, mode == kDbGreater || mode == kDbGreaterOrEqual);
    });
}

TdbStatus Cursor::step(std::uint32_t index, std::uint16_t direction) {
    return moveAndRead(index, [&](CLTEFDB& object) {
        return passDanglingKeys(object, object.skipLive(index, direction), index,
                                direction == kDbFirst || direction == kDbNext);
    });
}

TdbStatus Cursor::readAt(std::int32_t position) {
    TAMREL_TRY_CODE(status_);
    position_ = kDbNoRecord;
    DBRECORDSET(handle_->lpclTefDB->psp(), position);  // The read says if it is there.
    return finishRead(TDBRECORDREAD(handle()));
}

TdbStatus Cursor::finishRead(TdbStatus status) {
    if (status != kTdbOk && status != kTdbRecordDeleted) return status;
    giveLengthsToRow(layout_, row_, fields_);
    position_ = handle_->lpclTefDB->psp()->currentRecord;
    return status;
}

TdbStatus Cursor::add() {
    return write(TDBRECORDADD);
}
TdbStatus Cursor::update() {
    return write(TDBRECORDUPDATE);
}

TdbStatus Cursor::remove() {
    TAMREL_TRY_CODE(write(TDBRECORDDELETE));
    position_ = kDbNoRecord;
    return kTdbOk;
}

TdbStatus Cursor::write(TdbStatus (*operation)(TEFDB*)) {
    TAMREL_TRY_CODE(status_);
    if (!takeLengthsFromRow(layout_, row_, fields_)) return kTdbBadRecordBuffer;
    // The database's other tables have moved it since. The change itself finds out if it is still there.
    DBRECORDSET(handle_->lpclTefDB->psp(), position_);
    TAMREL_TRY_CODE(operation(handle()));
    position_ = TDBRECORDGET(handle());
    return kTdbOk;
}

TdbStatus Cursor::walk(std::uint32_t index, Match match, std::string_view key,
                       const std::function<bool()>& visit) {
    TAMREL_TRY_CODE(status_);
    const std::string wanted(key);  // It may lie in the row.
    TdbStatus status = match == Match::All ? first(index) : findAtOrAfter(index, wanted);
    while (status == kTdbOk && keyMatches(index, match, wanted) && visit()) status = step(index, kDbNext);
    if (status != kTdbNotFound && status != kTdbNoMoreRecords) return status;
    handle_->engineError = 0;
    return kTdbOk;
}

bool Cursor::keyMatches(std::uint32_t index, Match match, std::string_view key) const {
    if (match == Match::All) return true;
    const auto field = std::ranges::find(fields_, index, &SCHMFLDINFO::dwIndex);
    const SCHMIDX* definition = handle_->lpclTefDB->connection().indexes->find(index);
    if (field == fields_.end() || !definition) return false;

    const std::string_view value =
        textValueOf(*field).substr(0, match == Match::Prefix ? key.size() : std::string_view::npos);
    return definition->byDataType == kIndexStringNoCase ? toLowerAscii(value) == toLowerAscii(key)
                                                        : value == key;
}

}  // namespace tamrel::tdb
