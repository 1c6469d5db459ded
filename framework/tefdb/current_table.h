#pragma once

#include <memory>
#include <span>
#include <vector>

#include "index_set.h"
#include "record_binding.h"
#include "table_schema.h"

namespace tamrel::tefdb {

/// Where the values of a table that is being selected are to live.
struct FieldSource {
    SCHMFLDINFO* callers = nullptr;  ///< Null for descriptors and buffers of the layer's own.
    std::size_t count = 0;           ///< Of the caller's descriptors; 0 if the caller did not say.
    bool roomForAnyValue = false;    ///< Our own binary buffers hold even a value above the declared size.
};

/// A selected table: its stored definition, and the descriptors through which its records pass.
class CurrentTable {
public:
    CurrentTable(TableSchema schema, std::shared_ptr<const IndexSet> indexes)
        : schema_(std::move(schema)), indexes_(std::move(indexes)) {}
    CurrentTable(const CurrentTable&) = delete;
    CurrentTable& operator=(const CurrentTable&) = delete;

    TdbStatus bind(const FieldSource& source);

    const TableSchema& schema() const { return schema_; }
    std::span<SCHMFLDINFO> fields() const { return binding_.fields(); }
    RecordBinding& binding() { return binding_; }

    /// Null when the table has none.
    SCHMFLDINFO* stampField() const;
    /// The name of the list that holds an enumeration's values.
    const char* valueListOf(const SCHMFLDINFO& field) const;
    TdbStatus describeField(std::size_t number, bool includeHidden, SCHMFIELDDETAILS& details) const;

private:
    void makeOwnFields(bool roomForAnyValue);

    TableSchema schema_;
    std::shared_ptr<const IndexSet> indexes_;
    std::vector<SCHMFLDINFO> ownFields_;
    std::vector<Bytes> ownBuffers_;
    std::vector<Bytes> ownUserData_;
    RecordBinding binding_;
};

}  // namespace tamrel::tefdb
