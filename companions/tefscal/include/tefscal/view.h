#pragma once

// The scale layer: a table as the user has arranged it, with chosen columns, a filter and an order. It
// keeps only the records' addresses, reads them in batches, and fetches the texts of the rows in sight.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/status.h"
#include "tefscal/field_file.h"
#include "tefscal/row_source.h"

namespace tamrel {

struct Filter {
    std::string name;            ///< Of its file; empty if it has none.
    QueryConditions conditions;  ///< Their values are OEM.
};

/// A condition that is joined by AND to those before it. The value is ANSI here.
TAMREL_API QUERYCOND makeCondition(const FieldName& field, QueryOperator operation, std::string_view value);

struct ViewDescription {
    std::string database;  ///< Or a table view file that names one.
    /// Empty for the table that the first column names.
    std::string table;
    /// Where the columns are read from, and where the user's choice is kept. May be empty or missing.
    std::string fieldFile;
    /// Serve when the field file does not; without either, every visible field is a column.
    std::vector<FieldName> defaultColumns;
    Filter filter;
    /// Null for a table of the schema layer.
    std::function<std::unique_ptr<RowSource>(const std::string& database)> makeSource;
};

struct SortOrder {
    std::size_t field = 0;
    bool descending = false;

    bool operator==(const SortOrder&) const = default;
};

struct ScaleRow {
    std::vector<std::string> cells;  ///< One for each column; all empty if the record has gone.
    int colorIndex = 0;
};

class TAMREL_API TSCAL {
public:
    /// The view has no rows until it reads.
    static Result<std::unique_ptr<TSCAL>> open(ViewDescription description);

    const ViewDescription& description() const { return description_; }
    /// The database itself, also when the description names a table view file.
    const std::string& databasePath() const { return databasePath_; }
    const std::vector<ScaleField>& fields() const { return source_->fields(); }
    std::optional<std::size_t> findField(const FieldName& name) const;

    /// Places in fields().
    const std::vector<std::size_t>& columns() const { return columns_; }
    const ScaleField& column(std::size_t number) const { return fields()[columns_[number]]; }
    /// Also keeps them in the field file, which is all that can fail.
    Status setColumns(std::vector<std::size_t> columns);

    /// These three forget the rows, which must be read again.
    void restart();
    void setSortOrder(std::optional<SortOrder> order);
    /// Refuses, and changes nothing, if a condition names no field.
    Status setFilter(Filter filter);
    const std::optional<SortOrder>& sortOrder() const { return order_; }

    bool isReading() const { return phase_ != Phase::kComplete; }
    /// Looks at so many more records. A sorted view has no rows until the last is read. A failure ends the
    /// reading.
    Status readMore(std::size_t records);
    Status readAll();

    std::size_t rowCount() const { return rows_.size(); }
    std::optional<RecordAddress> recordOf(std::size_t row) const;
    std::optional<std::size_t> rowOf(RecordAddress record) const;
    /// Takes a row out of a view that has been read; its record stays. False if there is no such row.
    bool dropRow(std::size_t row);
    /// Valid until the next call. `row` is below rowCount().
    const ScaleRow& row(std::size_t row);
    /// The text of any field of a row, read afresh.
    Result<std::string> text(std::size_t row, const FieldName& field);

private:
    enum class Phase { kFresh, kReading, kComplete };
    struct KeyedRecord {
        std::string key;
        RecordAddress record;
    };
    class SourceUse;

    TSCAL(ViewDescription description, std::string databasePath, std::unique_ptr<RowSource> source);
    void chooseColumns(const std::vector<FieldName>& names);
    void consider(RecordAddress record);
    void finishReading();
    std::vector<ScaleRow> fetchPage(std::size_t page);

    ViewDescription description_;
    std::string databasePath_;
    std::unique_ptr<RowSource> source_;
    bool isSourceOpen_ = false;
    std::vector<std::size_t> columns_;
    std::vector<std::size_t> conditionFields_;
    std::optional<SortOrder> order_;
    Phase phase_ = Phase::kFresh;
    std::vector<RecordAddress> rows_;
    std::vector<KeyedRecord> unsorted_;
    std::map<std::size_t, std::vector<ScaleRow>> pages_;
};

/// The database that a table view file (*.tbv) names; nothing if the path is not such a file.
TAMREL_API std::optional<std::string> TScal_ResolveTableView(std::string_view path);

inline std::optional<RecordAddress> TScal_GetRowRecord(const TSCAL* view, std::size_t row) {
    return view ? view->recordOf(row) : std::nullopt;
}

}  // namespace tamrel
