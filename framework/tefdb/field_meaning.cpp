/*
 * Gives values and texts one common meaning, so that a field and a condition can be compared.
 * Dates and times become a Timestamp whose missing part is zero, and enumerations are resolved
 * through their value list.
 */
#include "field_meaning.h"

#include "field_value.h"
#include "velkrnl/international.h"

namespace tamrel::tefdb {
namespace {

// Years count from 1900, so 79 becomes 179, which is 2079, while 80 stays 1980.
constexpr std::uint8_t kFirstYearOfLastCentury = 80;
constexpr std::uint8_t kYearsInCentury = 100;

}  // namespace

Timestamp momentOf(const SCHMFLDINFO& field) {
    if (field.byDataType == kFieldTime) return Timestamp::join({}, valueOf<TimeOfDay>(field));
    const auto moment = valueOf<Timestamp>(field);
    return field.byDataType == kFieldDate ? Timestamp::join(moment.date(), {}) : moment;
}

std::optional<Timestamp> parseMoment(std::uint8_t dataType, std::string_view text) {
    // Blank text is a valid empty moment, unlike unreadable text, which gives nothing.
    if (trim(text).empty()) return Timestamp{};
    if (dataType == kFieldDateTime) return Krnl_DateTimeParse(text);
    if (dataType == kFieldDate) {
        if (const std::optional<CalendarDate> date = Krnl_DateParse(text)) return Timestamp::join(*date, {});
    } else if (const std::optional<TimeOfDay> time = Krnl_TimeParse(text)) {
        return Timestamp::join({}, *time);
    }
    return std::nullopt;
}

Timestamp withCentury(Timestamp moment) {
    // An unset date is left alone, or its zero year would turn into 100.
    if (moment.date().isSet() && moment.year < kFirstYearOfLastCentury) moment.year += kYearsInCentury;
    return moment;
}

std::int64_t parseNumber(std::string_view text) {
    return parseInteger(text).value_or(leadingInteger(text));
}

const StoredValueList* valueListOf(CLTEFDB& object, const SCHMFLDINFO& field) {
    // With a current table its schema names the list. Without one, the descriptor's user data is
    // taken as the name.
    const char* name =
        object.table() ? object.table()->valueListOf(field) : static_cast<const char*>(field.lpUserData);
    const CLTEFDB::NamedValueList* found = nullptr;
    if (textOf(name).empty() || object.findValueList(name, found) != kTdbOk) return nullptr;
    return &found->second;
}

std::optional<std::string_view> enumerationText(CLTEFDB& object, const SCHMFLDINFO& field) {
    const StoredValueList* list = valueListOf(object, field);
    return list ? list->textFor(valueOf<std::uint32_t>(field)) : std::nullopt;
}

}  // namespace tamrel::tefdb
