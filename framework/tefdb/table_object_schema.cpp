// The part of CLTEFDB that reads and changes the stored schema.
#include <algorithm>

#include "base/try_code.h"
#include "table_object.h"

namespace tamrel {

using namespace tefdb;

namespace {

// A table identifier up to this value is a number; a larger one is the address of a name. So 23 is
// looked up as a number and 0x10000 is read as a pointer to text.
constexpr TdbTableId kLastTableNumber = 0xFFFF;
constexpr std::size_t kLeastWorkBufferSize = 4096;

/// kTdbOk if neither the table's number nor its name is in use.
TdbStatus checkIsNew(SystemTable& items, const TableName& id, Diagnostics& diagnostics) {
    TableName existing;
    TdbStatus status = items.findTable(id.number, existing);
    // The name is looked up only if the number is free, so kTdbNotFound after this line means that
    // both are.
    if (status == kTdbNotFound) status = items.findTable(id.name, existing);
    if (status == kTdbNotFound) return items.forgive();
    // A table that was found is reported like a duplicate key that the engine itself refused.
    return status == kTdbOk ? diagnostics.engineFailed(kTdbAddFailed, kDbKeyExists) : status;
}

TdbStatus checkKeysAreDefined(const TableSchema& schema, const IndexSet& indexes) {
    const auto isDefined = [&](const SCHMFLDINFO& field) {
        // Index 0 marks a field that is no key, so it needs no definition.
        return field.dwIndex == 0 || indexes.find(field.dwIndex);
    };
    return std::ranges::all_of(schema.fields, isDefined) ? kTdbOk : kTdbUnknownIndex;
}

}  // namespace

template <class Change>
TdbStatus CLTEFDB::underFileLock(Change change) {
    FileLock lock(psp());
    TAMREL_TRY_CODE(outcome(static_cast<bool>(lock), kTdbLockFailed));
    // A failed change returns its own status, without reaching release(). After a good change, a
    // failed release still makes the whole call fail.
    TAMREL_TRY_CODE(change());
    return outcome(lock.release(), kTdbLockFailed);
}

TdbStatus CLTEFDB::select(TdbTableId table, const FieldSource& fields) {
    TAMREL_TRY_CODE(open());
    if (table == 0) return kTdbNoTableGiven;
    // Copied first, because callers pass the name that is in the handle.
    const std::string name = table > kLastTableNumber ? reinterpret_cast<const char*>(table) : "";
    // From here on a failure leaves no table selected. The earlier returns, for a file that does
    // not open or for table 0, keep the former one.
    table_.reset();

    const ReadLock lock(psp());
    // Declared after the lock and so destroyed before it: the engine's current record is put back
    // while the lock still holds.
    SystemTable items(psp(), diagnostics_);
    TableName id;
    TdbStatus status = table > kLastTableNumber ? items.findTable(name, id)
                                                : items.findTable(static_cast<std::uint32_t>(table), id);
    if (status == kTdbOk) status = loadTable(id, items, fields);
    // Needed after a failure too, or the handle would go on describing the table that was just
    // dropped.
    showCurrentTable();
    return status;
}

TdbStatus CLTEFDB::loadTable(const TableName& id, SystemTable& items, const FieldSource& fields) {
    TableSchema schema;
    auto indexes = std::make_shared<IndexSet>();
    TAMREL_TRY_CODE(TableSchema::load(items, id, schema));
    TAMREL_TRY_CODE(IndexSet::load(items, schema.key(), *indexes));

    auto table = std::make_unique<CurrentTable>(std::move(schema), indexes);
    TAMREL_TRY_CODE(table->bind(fields));
    TAMREL_TRY_CODE(outcome(DBADDNDX(psp(), indexes->engineList()), kTdbIndexesRefused));
    // Both members are set only after every step that can fail. The index set belongs to the
    // connection, so the other handles on it see the new one as well.
    connection_->indexes = std::move(indexes);
    table_ = std::move(table);
    return kTdbOk;
}

void CLTEFDB::showTable(const TableName& table) {
    // The table's number doubles as the number of its primary index, which countRecords() walks.
    handle_.dwPrimIdx = table.number;
    storeTextCut(tableName_.chars, table.name);
}

void CLTEFDB::showCurrentTable() {
    static const TableSchema kNone;
    // Without a table the empty schema clears the fields, so no name or count of an earlier table
    // lingers.
    const TableSchema& schema = table_ ? table_->schema() : kNone;
    showTable(schema.id);
    storeTextCut(tableLabel_.chars, schema.label);
    handle_.dwNumFlds = static_cast<std::uint32_t>(schema.fields.size());
    // Counted from the connection's set and not from the table, so a caller must replace that set
    // before calling this.
    handle_.dwNumIdxs = static_cast<std::uint32_t>(connection_->indexes->descriptors().size());
    handle_.dwLinkId = schema.linkField;
    handle_.dwRollupFld = schema.stampField;
    handle_.dwTableGroup = schema.group;
}

TdbStatus CLTEFDB::addTable(const TableSchema& schema, std::span<const SCHMIDX> indexes,
                            std::uint32_t fileFlags) {
    if (handle_.status == kTdbBadPath) return kTdbBadPath;
    IndexSet declared;
    // Gathered before the file is touched, so a list that append() refuses changes nothing on the
    // disk.
    TAMREL_TRY_CODE(declared.append(indexes));
    if (!connection_->isOpen()) {
        // A definition that will be refused must not leave an empty file behind.
        if (indexes.empty()) return kTdbNoIndexes;
        TAMREL_TRY_CODE(checkKeysAreDefined(schema, declared));
        TAMREL_TRY_CODE(finishOpening(connection_->openOrCreate(declared, diagnostics_)));
    }
    // The check that the table is new and the writing of its items share one lock, so that no
    // other writer can add the same table in between.
    return underFileLock([&] { return storeTable(schema, declared, fileFlags); });
}

TdbStatus CLTEFDB::storeTable(const TableSchema& schema, const IndexSet& declared, std::uint32_t fileFlags) {
    SystemTable items(psp(), diagnostics_, schema.id);
    IndexSet stored;
    const TdbStatus loaded = IndexSet::load(items, "", stored);
    if (loaded != kTdbOk && loaded != kTdbNotFound) return loaded;
    items.forgive();

    // The first table brings the indexes for the whole file. A later one may declare none and use
    // the stored ones, or declare some that agree with them; otherwise it gets kTdbIndexesDiffer.
    const bool isFirst = stored.descriptors().empty();
    if (isFirst && declared.descriptors().empty()) return kTdbNoIndexes;
    if (!isFirst && !declared.descriptors().empty() && !declared.agreesWith(stored)) return kTdbIndexesDiffer;
    // Checked against the set that will be in force: the declared one for a first table, the
    // stored one after that.
    TAMREL_TRY_CODE(checkKeysAreDefined(schema, isFirst ? declared : stored));
    TAMREL_TRY_CODE(checkIsNew(items, schema.id, diagnostics_));

    // Comes before any item is written, so a refusal by the engine leaves no description of
    // indexes it does not have.
    if (isFirst) TAMREL_TRY_CODE(outcome(DBINDEXDUPDATE(psp(), declared.engineList()), kTdbIndexesRefused));
    // The table's own items go first: they are taken back if one fails, and then nothing bears its name.
    TAMREL_TRY_CODE(schema.store(items));
    if (isFirst) TAMREL_TRY_CODE(declared.store(items));
    return storeFileItems(items, schema, fileFlags);
}

TdbStatus CLTEFDB::storeFileItems(SystemTable& items, const TableSchema& schema, std::uint32_t fileFlags) {
    std::uint32_t bufferSize = 0;
    TAMREL_TRY_CODE(items.readIfPresent(kWholeFile, property::kWorkBufferSize, bufferSize));
    // The stored size can grow but not shrink. With 4096 stored, a record length of 6000 raises it
    // to 6000, and a later table of 500 leaves it there. A missing item counts as 0.
    const std::size_t largest =
        std::max({kLeastWorkBufferSize, schema.recordLength(), std::size_t{bufferSize}});
    TAMREL_TRY_CODE(items.replace(kWholeFile, {property::kWorkBufferSize, largest}));

    // Flags add up over the tables: those already in the handle are kept and written back together
    // with the new ones.
    handle_.dwTDBflags |= fileFlags;
    TAMREL_TRY_CODE(items.replace(kWholeFile, {property::kFileFlags, handle_.dwTDBflags}));
    // Only the first table to get this far sets the time; later ones leave it alone.
    return items.addIfMissing(kWholeFile,
                              {property::kCreationTime, bytesOf(TDBDATE::from(Timestamp::now().date()))});
}

TdbStatus CLTEFDB::appendIndexes(std::span<const SCHMIDX> indexes) {
    if (!isOwner_) return kTdbSharedHandle;
    if (!table_) return diagnostics_.noTable();
    // A fresh set is filled, so that a failure at any step leaves the connection with the one it
    // had.
    auto all = std::make_shared<IndexSet>();
    // Loading, appending and storing share one lock, or indexes added by another writer in between
    // would be lost. TAMREL_TRY_CODE inside the lambda leaves only the lambda; the outer one
    // passes the status on.
    TAMREL_TRY_CODE(underFileLock([&] {
        SystemTable items(psp(), diagnostics_, table_->schema().id);
        TAMREL_TRY_CODE(IndexSet::load(items, table_->schema().key(), *all));
        TAMREL_TRY_CODE(all->append(indexes));
        TAMREL_TRY_CODE(outcome(DBINDEXDUPDATE(psp(), all->engineList()), kTdbUpdateFailed));
        return all->store(items);
    }));
    connection_->indexes = std::move(all);
    showCurrentTable();
    return kTdbOk;
}

TdbStatus CLTEFDB::listTables(std::vector<TableName>& tables) {
    TAMREL_TRY_CODE(open());
    const ReadLock lock(psp());
    return SystemTable(psp(), diagnostics_).listTables(tables);
}

TdbStatus CLTEFDB::addValueList(std::string_view name, const StoredValueList& list) {
    TAMREL_TRY_CODE(open());
    return underFileLock([&] {
        // With no table selected, the items name an empty writer with number 0.
        SystemTable items(psp(), diagnostics_, table_ ? table_->schema().id : TableName{});
        return list.store(items, name);
    });
}

TdbStatus CLTEFDB::findValueList(std::string_view name, const NamedValueList*& list) {
    auto cached = valueLists_.find(name);
    // A cached list is answered without opening the file or taking a lock. Failures are not
    // cached, so a missing list is looked for again at the next call.
    if (cached == valueLists_.end()) {
        TAMREL_TRY_CODE(open());
        const ReadLock lock(psp());
        SystemTable items(psp(), diagnostics_);
        StoredValueList loaded;
        TAMREL_TRY_CODE(StoredValueList::load(items, name, loaded));
        cached = valueLists_.emplace(name, std::move(loaded)).first;
    }
    // The pointer stays good when more lists are added, because a std::map does not move its
    // entries.
    list = &*cached;
    return kTdbOk;
}

}  // namespace tamrel
