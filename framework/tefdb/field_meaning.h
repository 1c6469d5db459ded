// What conversions and comparisons both need to know about a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table_object.h"
#include "velkrnl/calendar.h"

namespace tamrel::tefdb {

/// The moment in a Time, Date or DateTime field, with zeros for the part that its type lacks.
Timestamp momentOf(const SCHMFLDINFO& field);
/// Reads the same from a text.
std::optional<Timestamp> parseMoment(std::uint8_t dataType, std::string_view text);
/// Some writers store a year's last two digits: 5 means 2005, as 105 does. An empty date stays empty.
Timestamp withCentury(Timestamp moment);

/// The number that a text starts with, or 0. It may lie outside the range of any field.
std::int64_t parseNumber(std::string_view text);

/// The value list of an enumeration; null if it cannot be read.
const StoredValueList* valueListOf(CLTEFDB& object, const SCHMFLDINFO& field);
std::optional<std::string_view> enumerationText(CLTEFDB& object, const SCHMFLDINFO& field);

/// One of the current table's two callbacks; null if it names none, or the module or the function is missing.
template <class Callback>
Callback findCallback(CLTEFDB& object, std::string TableSchema::*function) {
    if (!object.table()) return nullptr;
    const TableSchema& schema = object.table()->schema();
    return reinterpret_cast<Callback>(object.findFunction(schema.callbackModule, schema.*function));
}

}  // namespace tamrel::tefdb
