#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/status.h"
#include "querycond/query_condition.h"
#include "tefdb/types.h"

namespace tamrel {

/// A record's position in its database.
using RecordAddress = std::int32_t;

/// A field that can be shown, sorted by and filtered on. Names are matched without regard to case, and
/// with a blank the same as an underscore; a label serves as a name too.
struct ScaleField {
    std::string name;
    std::string label;
    std::string category;
    std::string categoryLabel;
    TdbFieldType type = kFieldVarChar;
    int width = 0;                    ///< In characters; 0 if the source has no wish.
    bool isKey = false;               ///< An index orders the records by it.
    bool isHidden = false;            ///< Serves filters that name it, but is offered nowhere.
    std::uint32_t operators = 0;      ///< A mask of QueryOperator.
    std::vector<std::string> values;  ///< Those to choose from in a filter.
    std::string example;

    bool isNumber() const { return type >= kFieldInteger && type <= kFieldDouble; }
};

/// Where the rows of a view come from. The view opens its source for a moment at a time, so that an idle
/// window keeps no database in use. Texts are ANSI, but a condition's value is OEM, as stored texts are.
class TAMREL_API RowSource {
public:
    virtual ~RowSource() = default;

    virtual Status open() = 0;
    virtual void close() = 0;
    /// The same list from the first open() on, also while closed.
    virtual const std::vector<ScaleField>& fields() const = 0;

    /// Visits up to `most` records, from the first or from where the last scan stopped, and answers
    /// whether more may follow. The visitor may load() the record.
    virtual Result<bool> scan(bool fromStart, std::size_t most,
                              const std::function<void(RecordAddress)>& visit) = 0;

    /// Makes a record the one that the calls below speak of. Fails if it has gone.
    virtual Status load(RecordAddress record) = 0;
    virtual std::string text(std::size_t field) = 0;
    /// Orders the records when compared as bytes.
    virtual std::string sortKey(std::size_t field) = 0;
    virtual bool matches(std::size_t field, const QUERYCOND& condition) = 0;
    /// 1 to 4 for a record that is shown in a colour.
    virtual int colorIndex() { return 0; }
};

/// A table of the schema layer, by its internal name; the first one if that is empty.
TAMREL_API std::unique_ptr<RowSource> schemaTableSource(std::string database, std::string table);

}  // namespace tamrel
