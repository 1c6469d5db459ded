#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "connection.h"
#include "current_table.h"
#include "diagnostics.h"
#include "tefdb/tefdb.h"
#include "value_list.h"

namespace tamrel {

/// What stands behind a TEFDB handle: a database, possibly shared with other handles, and one current table.
class CLTEFDB {
public:
    /// The owner of a database that is not yet open.
    CLTEFDB(const char* secondText, std::string_view path, std::uint32_t openFlags);
    CLTEFDB(const CLTEFDB&) = delete;
    CLTEFDB& operator=(const CLTEFDB&) = delete;
    ~CLTEFDB();

    /// The object behind a handle, with the handle's engine error cleared for a new call; or null.
    static CLTEFDB* enter(TEFDB* handle);

    TEFDB& handle() { return handle_; }
    tefdb::Diagnostics& diagnostics() { return diagnostics_; }
    tefdb::Connection& connection() { return *connection_; }
    PSP* psp() { return connection_->psp(); }
    /// Null until a table has been selected.
    tefdb::CurrentTable* table() { return table_.get(); }

    // The file and its records: table_object.cpp.

    TdbStatus open();
    void borrow(PSP* psp);
    /// A second handle on the same database, with that table selected.
    TdbStatus openTable(TdbTableId table, const tefdb::FieldSource& fields, TEFDB*& opened);

    TdbStatus find(std::uint32_t index, const void* key, std::uint16_t mode, std::uint16_t keyLength);
    TdbStatus skip(std::uint32_t index, std::uint16_t direction);
    TdbStatus skipLive(std::uint32_t index, std::uint16_t direction);
    /// Makes the record at the position current, if it exists; kDbNoRecord makes none current.
    TdbStatus setCurrent(std::int32_t position);
    TdbStatus read();
    TdbStatus write(bool (*operation)(PSP*, DATALIST*), TdbStatus failure);
    std::uint32_t countRecords();
    /// Answers whether it was on.
    bool setRawMode(bool on);

    /// kTdbOk after an engine call that succeeded, else what its failure maps to.
    TdbStatus outcome(bool succeeded, TdbStatus failure) {
        return succeeded ? kTdbOk : diagnostics_.engineFailed(failure, psp()->status);
    }

    // The schema: table_object_schema.cpp.

    TdbStatus select(TdbTableId table, const tefdb::FieldSource& fields);
    /// Does not select it.
    TdbStatus addTable(const tefdb::TableSchema& schema, std::span<const SCHMIDX> indexes,
                       std::uint32_t fileFlags);
    TdbStatus appendIndexes(std::span<const SCHMIDX> indexes);
    TdbStatus listTables(std::vector<tefdb::TableName>& tables);
    /// Shows a table in the handle without selecting it; showCurrentTable() takes that back.
    void showTable(const tefdb::TableName& table);
    void showCurrentTable();

    TdbStatus addValueList(std::string_view name, const tefdb::StoredValueList& list);
    using NamedValueList = std::pair<const std::string, tefdb::StoredValueList>;
    /// A list is read once, and then stays as long as this object.
    TdbStatus findValueList(std::string_view name, const NamedValueList*& list);

    /// A module's function, or null. It is looked for only once.
    void* findFunction(const std::string& module, const std::string& function);

    // Validation: validation.cpp.

    TAMREL_API TdbStatus SCHMVALIDATESCHM(std::uint16_t* cleared);
    TAMREL_API TdbStatus SCHMVALIDATEINDEX();

private:
    CLTEFDB(std::shared_ptr<tefdb::Connection> connection, const char* secondText, bool isOwner);

    TdbStatus finishOpening(TdbStatus status);
    TdbStatus loadTable(const tefdb::TableName& id, tefdb::SystemTable& items,
                        const tefdb::FieldSource& fields);
    TdbStatus storeTable(const tefdb::TableSchema& schema, const tefdb::IndexSet& declared,
                         std::uint32_t fileFlags);
    TdbStatus storeFileItems(tefdb::SystemTable& items, const tefdb::TableSchema& schema,
                             std::uint32_t fileFlags);
    template <class Change>
    TdbStatus underFileLock(Change change);

    TEFDB handle_;
    tefdb::Diagnostics diagnostics_{handle_};
    std::shared_ptr<tefdb::Connection> connection_;
    bool isOwner_;
    std::unique_ptr<tefdb::CurrentTable> table_;
    std::map<std::string, tefdb::StoredValueList, std::less<>> valueLists_;
    std::map<std::pair<std::string, std::string>, void*> functions_;

    // What the handle points at.
    std::string secondText_;
    FixedText<kTdbPathSize> path_;
    FixedText<kTdbNameSize> tableName_;
    FixedText<kTdbNameSize> tableLabel_;
};

}  // namespace tamrel
