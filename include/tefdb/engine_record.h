// Declared tables for code that works straight on the engine. The descriptions are made by the code that
// makes the schema layer's own, so each side reads what the other wrote. A record kind that is no part of the
// stored schema is declared in the same way, and just never added.
//
//     const tdb::EngineIndexes indexes(kIndexes);
//     if (!database.open(session, path, flags, indexes.kind())) ...
//     Book book;
//     tdb::EngineRecord record(kBooks, book);
//     if (record.find(database, kBookById, id)) ...
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/export.h"
#include "dbengine/database.h"
#include "tefdb/definition.h"
#include "tefdb/key.h"

namespace tamrel::tefdb {
class IndexSet;
}

namespace tamrel::tdb {

/// A file's indexes in the engine's form. What the methods answer is valid while this object lives.
class TAMREL_API EngineIndexes {
public:
    explicit EngineIndexes(std::span<const Index> indexes);
    /// Those that an open file's schema defines, if it has one.
    static std::optional<EngineIndexes> storedIn(PSP* psp);

    const INDEXLIST* list() const;
    /// For opening a database of the schema layer.
    DatabaseKind kind() const;

private:
    explicit EngineIndexes(std::shared_ptr<const tefdb::IndexSet> set) : set_(std::move(set)) {}

    std::shared_ptr<const tefdb::IndexSet> set_;
};

/// The table definitions that a file stores, for those who check or rebuild it: which of them do not load,
/// and the description under which each kind of stored record was written.
class TAMREL_API StoredTables {
public:
    struct Failure {
        std::uint32_t number = 0;
        std::string name;
        TdbStatus status = kTdbOk;
    };

    /// Reads every definition of an open file. A file without a schema has no tables and no failures.
    static StoredTables of(PSP* psp);
    StoredTables(StoredTables&&) noexcept;
    StoredTables& operator=(StoredTables&&) noexcept;
    ~StoredTables();

    /// The tables whose definitions cannot be loaded, and why; kTdbReadFailed with number 0 when the list of
    /// tables itself cannot be read.
    const std::vector<Failure>& failures() const;
    std::size_t tableCount() const;
    /// The description of a stored record of one of the tables, or of the schema's own, or null for a record
    /// of another kind. It lasts as long as this object.
    const DATALIST* describe(std::span<const std::uint8_t> stored) const;

private:
    struct State;

    StoredTables();

    std::unique_ptr<State> state_;
};

/// Carries records between the engine and a row of the caller's, which must outlive it. The calls are those
/// of dbengine/veldb.h, and leave their status in the handle.
class TAMREL_API EngineRecord {
public:
    template <class Row, std::derived_from<Row> CallersRow>
    EngineRecord(const TableDefinition<Row>& definition, CallersRow& row)
        : EngineRecord(definition, static_cast<void*>(static_cast<Row*>(&row))) {}
    ~EngineRecord();

    [[nodiscard]] bool add(PSP* psp);
    [[nodiscard]] bool update(PSP* psp);
    [[nodiscard]] bool remove(PSP* psp);
    [[nodiscard]] bool read(PSP* psp);

    /// These two read the record that they land on, and pass over records marked deleted. After a find, the
    /// status tells an equal key from a neighbour.
    [[nodiscard]] bool find(PSP* psp, std::uint32_t index, const Key& key, DbFindMode mode = kDbEqual);
    [[nodiscard]] bool skip(PSP* psp, std::uint32_t index, DbSkip direction);

private:
    struct State;

    EngineRecord(const TableLayout& layout, void* row);

    std::unique_ptr<State> state_;
};

}  // namespace tamrel::tdb
