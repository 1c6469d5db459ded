// The changes that the editor makes to a filter. None of them alters which parentheses belong together.
// A selection is the rising positions of conditions in the list.
#pragma once

#include <span>

#include "querycond/query_condition.h"

namespace tamrel::tafilter {

/// Two or more neighbours, with no parenthesis whose partner lies outside them.
bool canGroup(const QueryConditions& conditions, std::span<const int> selection);
void group(QueryConditions& conditions, std::span<const int> selection);

/// The partners of their parentheses go with them.
void removeConditions(QueryConditions& conditions, std::span<const int> selection);

/// The parentheses stay.
void replaceCondition(QUERYCOND& old, const QUERYCOND& replacement);

}  // namespace tamrel::tafilter
