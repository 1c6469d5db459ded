// One condition of a filter: the unit of filter files and of every condition array in the suite.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamrel {

/// One bit each, so that a set of operators is a mask.
enum QueryOperator : std::uint16_t {
    kQueryEqual = 1,
    kQueryLess = 2,
    kQueryGreater = 4,
    kQueryLessOrEqual = 8,
    kQueryGreaterOrEqual = 16,
    kQueryNotEqual = 32,
    kQueryContains = 64,  ///< Ignores case.
    kQueryMemberOf = 128,
    kQueryNotMemberOf = 256,
};

constexpr std::uint32_t kQueryEquality = kQueryEqual | kQueryNotEqual;
constexpr std::uint32_t kQueryComparisons =
    kQueryEquality | kQueryLess | kQueryGreater | kQueryLessOrEqual | kQueryGreaterOrEqual;
constexpr std::uint32_t kQueryMembership = kQueryMemberOf | kQueryNotMemberOf;

/// Whether a value that stands in this order to the condition's meets the operator.
constexpr bool queryHolds(std::strong_ordering order, std::uint32_t operation) {
    switch (operation) {
    case kQueryEqual:
    case kQueryContains: return order == 0;
    case kQueryLess: return order < 0;
    case kQueryGreater: return order > 0;
    case kQueryLessOrEqual: return order <= 0;
    case kQueryGreaterOrEqual: return order >= 0;
    case kQueryNotEqual: return order != 0;
    default: return false;
    }
}

constexpr std::uint16_t kQueryOr = 0;
constexpr std::uint16_t kQueryAnd = 1;  ///< Readers take any nonzero connector as AND.

#pragma pack(push, 1)
struct QUERYCOND {
    std::uint8_t opens = 0;              ///< Opening parentheses before the condition.
    std::uint8_t closes = 0;             ///< Closing parentheses after it.
    std::uint16_t connector = kQueryOr;  ///< Joins it to what precedes; ignored on the first condition.
    std::uint16_t operation = 0;         ///< A QueryOperator.
    std::uint16_t reserved = 0;
    char field[65] = {};
    char value[65] = {};
    char category[65] = {};  ///< A category of the field catalog, or a table's internal name.

    // The table windows' own. The filter library zeroes these in a new condition and otherwise keeps them.
    std::int32_t number = 0;  ///< The value as a number, for an enumeration; -1 when there is none.
    std::uint16_t windowWords[11] = {};
};
#pragma pack(pop)
static_assert(sizeof(QUERYCOND) == 229 && offsetof(QUERYCOND, number) == 203);

using QueryConditions = std::vector<QUERYCOND>;

}  // namespace tamrel
