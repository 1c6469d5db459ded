// What a check or a rebuild learns from the schema that a file stores.

#include <map>

#include "current_table.h"
#include "dbengine/maintenance.h"
#include "dbengine/veldb.h"
#include "tefdb/engine_record.h"

namespace tamrel::tdb {

using namespace tefdb;

namespace {

/// A description of our own, whose values point at a buffer that nothing reads: the engine only needs to
/// see that a field has a variable.
std::vector<DATALIST> copyOf(const DATALIST* description, Bytes& scratch) {
    std::vector<DATALIST> copy;
    for (; description->type != kDbFieldEnd; ++description) {
        copy.push_back(*description);
        if (copy.back().value) copy.back().value = scratch.data();
    }
    copy.emplace_back();
    return copy;
}

}  // namespace

struct StoredTables::State {
    std::vector<Failure> failures;
    std::size_t tables = 0;
    Bytes scratch = Bytes(kLongerThanAnyValue);
    std::vector<std::vector<DATALIST>> descriptions;
    /// By checksum; null where two kinds share one, since a record of either cannot be told apart.
    std::map<std::uint16_t, const DATALIST*> byChecksum;

    void add(const DATALIST* description) {
        const DATALIST* copy = descriptions.emplace_back(copyOf(description, scratch)).data();
        const auto [place, isNew] = byChecksum.emplace(DBDESCRIPTIONCHECKSUM(copy), copy);
        if (!isNew && !sameKind(place->second, copy)) place->second = nullptr;
    }

    static bool sameKind(const DATALIST* a, const DATALIST* b) {
        for (;; ++a, ++b) {
            if (a->type != b->type || a->keyType != b->keyType || a->unique != b->unique ||
                a->index != b->index)
                return false;
            if (a->type == kDbFieldEnd) return true;
        }
    }
};

StoredTables::StoredTables() : state_(std::make_unique<State>()) {}
StoredTables::StoredTables(StoredTables&&) noexcept = default;
StoredTables& StoredTables::operator=(StoredTables&&) noexcept = default;
StoredTables::~StoredTables() = default;

StoredTables StoredTables::of(PSP* psp) {
    StoredTables result;
    State& state = *result.state_;
    // Other files may use the indexes of the schema for their own records.
    DBCUSTOMINFO signature;
    if (DBREADCUSTOMINFORMATION(psp, &signature) != kDbOk || signature.tag != kSchemaTag) return result;
    TEFDB handle;
    Diagnostics diagnostics(handle);
    std::vector<TableName> tables;
    {
        SystemTable items(psp, diagnostics);
        const TdbStatus listed = items.listTables(tables);
        if (listed == kTdbNoMoreRecords) return result;
        if (listed != kTdbOk) state.failures.push_back({0, "", listed});
        state.add(items.recordDescription());
    }
    for (const TableName& id : tables) {
        SystemTable items(psp, diagnostics);
        TableSchema schema;
        auto indexes = std::make_shared<IndexSet>();
        TdbStatus status = TableSchema::load(items, id, schema);
        if (status == kTdbOk) status = IndexSet::load(items, schema.key(), *indexes);
        if (status == kTdbOk) {
            CurrentTable table(std::move(schema), indexes);
            status = table.bind({});
            if (status == kTdbOk) state.add(table.binding().readingDescription());
        }
        if (status != kTdbOk) state.failures.push_back({id.number, id.name, status});
        ++state.tables;
    }
    return result;
}

const std::vector<StoredTables::Failure>& StoredTables::failures() const {
    return state_->failures;
}

std::size_t StoredTables::tableCount() const {
    return state_->tables;
}

const DATALIST* StoredTables::describe(std::span<const std::uint8_t> stored) const {
    if (stored.size() < 2) return nullptr;
    // The checksum is in the file's word order, and the schema layer writes Intel order only.
    const auto found = state_->byChecksum.find(static_cast<std::uint16_t>(stored[0] | stored[1] << 8));
    return found == state_->byChecksum.end() ? nullptr : found->second;
}

}  // namespace tamrel::tdb
