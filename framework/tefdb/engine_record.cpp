/*
 * Carries a program's row to and from the engine's records. The State behind an EngineRecord ties
 * the row's layout and address to field descriptors and a binding made from them. Writes take the
 * field lengths from the row before the engine is called, and reads give them back afterwards.
 * State refers to the layout and the row without copying them, so both must outlive the record.
 */
#include "tefdb/engine_record.h"

#include <cassert>

#include "connection.h"
#include "declared_table.h"
#include "record_binding.h"

namespace tamrel::tdb {

using namespace tefdb;

namespace {

IndexSet makeIndexSet(std::span<const Index> indexes) {
    IndexSet set;
    // In a build without asserts a refused declaration leaves the set empty, as append is all or
    // nothing.
    [[maybe_unused]] const TdbStatus status = set.append(describeIndexes(indexes));
    assert(status == kTdbOk && "the declared indexes are unsound");
    return set;
}

}  // namespace

EngineIndexes::EngineIndexes(std::span<const Index> indexes)
    : set_(std::make_shared<IndexSet>(makeIndexSet(indexes))) {}

std::optional<EngineIndexes> EngineIndexes::storedIn(PSP* psp) {
    TEFDB handle;
    Diagnostics diagnostics(handle);
    SystemTable items(psp, diagnostics);
    auto set = std::make_shared<IndexSet>();
    // The empty owner turns off the fallback to definitions kept under a table's number.
    if (IndexSet::load(items, "", *set) != kTdbOk) return std::nullopt;
    return EngineIndexes(std::move(set));
}

// The list belongs to the shared set, so the pointer holds while some EngineIndexes still shares
// that set.
const INDEXLIST* EngineIndexes::list() const {
    return set_->engineList();
}

DatabaseKind EngineIndexes::kind() const {
    return {kSchemaTag, kSchemaVersion, kRecordBufferSize, list()};
}

struct EngineRecord::State {
    const TableLayout& layout;
    void* row;
    std::vector<SCHMFLDINFO> fields;
    RecordBinding binding;

    bool write(PSP* psp, bool (*operation)(PSP*, DATALIST*)) {
        // A bad length stops the operation before the engine sees it, and this applies to a delete
        // too.
        if (takeLengthsFromRow(layout, row, fields)) return binding.write(psp, operation);
        psp->status = kDbBadFieldLength;
        return false;
    }

    bool read(PSP* psp) {
        const bool live = binding.read(psp);
        // A deleted record still passes its lengths to the row, although the result is false.
        if (live || psp->status == kDbRecordDeleted) giveLengthsToRow(layout, row, fields);
        return live;
    }

    template <class Move>
    bool moveAndRead(PSP* psp, Move move) {
        // The lock is held over both the move and the read, until this function returns.
        const ReadLock lock(psp);
        if (!lock || !move()) return false;
        // The read below may overwrite the move's status, so it is kept here and put back for the
        // caller.
        const DbStatus landed = psp->status;
        // Some moves already fetch the record, and those need no second read.
        if (!binding.movingReads(psp) && !binding.read(psp)) return false;
        giveLengthsToRow(layout, row, fields);
        psp->status = landed;
        return true;
    }
};

EngineRecord::EngineRecord(const TableLayout& layout, void* row)
    : state_(new State{layout, row, describeFields(layout, row)}) {
    [[maybe_unused]] const TdbStatus status =
        state_->binding.bind(state_->fields, makeIndexSet(layout.head.indexes));
    assert(status == kTdbOk && "a field names an index that is not declared");
}

EngineRecord::~EngineRecord() = default;

bool EngineRecord::add(PSP* psp) {
    return state_->write(psp, DBRECORDADD);
}
bool EngineRecord::update(PSP* psp) {
    return state_->write(psp, DBRECORDUPDATE);
}
bool EngineRecord::remove(PSP* psp) {
    return state_->write(psp, DBRECORDDELETE);
}
bool EngineRecord::read(PSP* psp) {
    return state_->read(psp);
}

bool EngineRecord::find(PSP* psp, std::uint32_t index, const Key& key, DbFindMode mode) {
    const std::span<const Index> indexes = state_->layout.head.indexes;
    // The index must be one that the layout declares, because its type decides how the engine
    // reads the key.
    const auto declared = std::ranges::find(indexes, index, &Index::number);
    assert(declared != indexes.end());
    return state_->moveAndRead(psp, [&] {
        return state_->binding.find(psp, index, paddedKey(key).c_str(), mode, engineKeyType(declared->type),
                                    keyLength(key));
    });
}

bool EngineRecord::skip(PSP* psp, std::uint32_t index, DbSkip direction) {
    return state_->moveAndRead(psp, [&] { return state_->binding.skip(psp, index, direction); });
}

}  // namespace tamrel::tdb
