#pragma once

#include <string_view>

#include "base/text.h"
#include "querycond/query_condition.h"

namespace tamrel {

/// Whether a text meets the operator and the condition's text. Both are ANSI, and case does not count.
inline bool queryHoldsForText(std::string_view text, std::string_view wanted, std::uint32_t operation) {
    if (operation == kQueryContains) return findIgnoringCase(text, wanted) != std::string_view::npos;
    return queryHolds(compareIgnoringCase(text, wanted) <=> 0, operation);
}

}  // namespace tamrel
