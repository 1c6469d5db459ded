// Tests a field's value against one condition of a filter.
#include <compare>
#include <optional>
#include <string>

#include "field_meaning.h"
#include "field_value.h"
#include "querycond/text_condition.h"
#include "tefdb/tefdb.h"

namespace tamrel {

using namespace tefdb;

namespace {

/// VELNET7's membership test, which answers 0 for a member.
using MembershipTest = std::uint16_t (*)(std::uint16_t network, const char* server, const char* group,
                                         const char* user);

// The number matters just for an enumeration whose condition has no text.
struct Condition {
    std::string text;  ///< ANSI.
    std::uint32_t number;
    std::uint32_t operation;
};

std::optional<bool> testText(CLTEFDB& object, const std::string& value, const Condition& condition) {
    if (condition.operation != kQueryMemberOf && condition.operation != kQueryNotMemberOf)
        return queryHoldsForText(value, condition.text, condition.operation);
    const auto test =
        reinterpret_cast<MembershipTest>(object.findFunction("VELNET7.DLL", "NetIsMemberOfGroup"));
    // Without the function there is no verdict, which is different from "not a member".
    if (!test) return std::nullopt;
    const bool isMember = test(0, "", condition.text.c_str(), value.c_str()) == 0;
    // For kQueryNotMemberOf the right side is false, so a user outside the group gives false ==
    // false, and the condition holds.
    return isMember == (condition.operation == kQueryMemberOf);
}

bool testEnumeration(CLTEFDB& object, const SCHMFLDINFO& field, const Condition& condition) {
    if (condition.text.empty())
        return queryHolds(valueOf<std::uint32_t>(field) <=> condition.number, condition.operation);
    // A value that has no text in its list fails the condition, whatever the operation is.
    const std::optional<std::string_view> text = enumerationText(object, field);
    return text && queryHoldsForText(*text, condition.text, condition.operation);
}

/// Nothing when the field cannot be compared.
std::optional<bool> test(CLTEFDB& object, const SCHMFLDINFO& field, const Condition& condition) {
    switch (field.byDataType) {
    case kFieldVarChar:
    // The field holds OEM text and the condition ANSI, so the value is converted before the two
    // are compared.
    case kFieldLongVarChar: return testText(object, oemToAnsi(textValueOf(field)), condition);
    case kFieldChar:
        return queryHolds(std::int64_t{valueOf<std::uint8_t>(field)} <=> parseNumber(condition.text),
                          condition.operation);
    case kFieldInteger:
    case kFieldSmallInt:
        // Both sides are 64 bits wide, so a SmallInt is compared with 70000 itself and not with
        // 4464, its low 16 bits.
        return queryHolds(numberOf(field) <=> parseNumber(condition.text), condition.operation);
    case kFieldTime:
    case kFieldDate:
    case kFieldDateTime: {
        // Text that cannot be read counts as an empty moment, just as blank text does.
        const Timestamp wanted = parseMoment(field.byDataType, condition.text).value_or(Timestamp{});
        // Both sides are brought to the same form first, so a stored year of 5 equals a wanted
        // 105. Time fields have no date and pass through unchanged.
        return queryHolds(withCentury(momentOf(field)) <=> withCentury(wanted), condition.operation);
    }
    case kFieldEnumeration:
    case kFieldColorEnumeration: return testEnumeration(object, field, condition);
    default: return std::nullopt;
    }
}

}  // namespace

// Writes the verdict to the caller's result and reports problems through the status. When the
// field cannot be compared, the status is still kTdbOk and the result keeps what the caller put
// there, so callers should set it beforehand.
TdbStatus TDBEVALUATE(TEFDB* handle, const SCHMFLDINFO* field, const char* text, std::uint32_t number,
                      std::uint32_t operation, std::uint16_t* result) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!field || !field->lpValue) return kTdbNoField;
    if (!result) return kTdbBadArgument;
    // A custom field is judged by the table's own callback, whose status is passed on as it is.
    // The callback gets an empty string in place of a null text.
    if (field->byDataType == kFieldCustom) {
        const auto callback = findCallback<TdbQueryCallback>(*object, &TableSchema::queryFunction);
        return callback ? callback(handle, field, text ? text : "", operation, result) : kTdbOk;
    }
    if (const std::optional<bool> verdict =
            test(*object, *field, {oemToAnsi(textOf(text)), number, operation}))
        *result = *verdict;
    return kTdbOk;
}

}  // namespace tamrel
