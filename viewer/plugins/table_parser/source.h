#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tefdb/types.h"
#include "viewer/table_records.h"

namespace tamrel::table_parser {

/// Where the cells of one load come from.
class Source {
public:
    virtual ~Source() = default;

    /// Sets the table's counts, widths, order and handle. May ask the user which table is meant.
    virtual ViewerStatus open() = 0;
    /// Saves the table's state. Called only after open() has succeeded.
    virtual void close() = 0;

    struct Heading {
        std::string name;
        bool isKey = false;
    };
    virtual Heading heading(int column) = 0;
    /// Fills in a cell of the table, which comes in empty and stays so if it cannot be read.
    virtual void fetch(SSCELL& cell) = 0;
    /// A paint, copy or search is over; the next should see what others have written meanwhile.
    virtual void endPass() {}
    /// Writes the data of one of the objects that open() has put into the table.
    virtual void writeObject(const SSEMBED&, const char* /*path*/) {}
};

/// Each parser defines these two.
extern const char* const kParserName;
std::shared_ptr<Source> makeSource(SSTABLE& table);

/// The text of a binary field: its bytes in hexadecimal, or as characters when the view says "OEM Text".
std::string binaryText(const SSTABLE& table, std::string_view bytes);

inline bool isBinary(TdbFieldType type) {
    return type == kFieldVarBinary || type == kFieldLongVarBinary;
}

/// Numbers stand at the right; dates and times count as numbers, but stand at the left.
inline void alignByType(SSCELL& cell, TdbFieldType type) {
    cell.isNumeric = type > kFieldLongVarChar && type != kFieldCustom && type != kFieldEnumeration;
    const bool isTime = type == kFieldTime || type == kFieldDate || type == kFieldDateTime;
    cell.alignment = cell.isNumeric && !isTime ? CellAlignment::kRight : CellAlignment::kLeft;
}

}  // namespace tamrel::table_parser
