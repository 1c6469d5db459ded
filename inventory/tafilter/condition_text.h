// How the editor words a condition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "querycond/query_condition.h"

namespace tamrel::tafilter {

/// Empty for a code that is no operator.
std::string_view operatorText(std::uint16_t operation);

/// For the condition that is being edited.
std::string previewText(const QUERYCOND& condition, bool isFirst, bool showCategory);

struct TextRun {
    std::string text;
    bool bold = false;
};

/// A line of the list of conditions.
std::vector<TextRun> describeCondition(const QUERYCOND& condition, bool isFirst, bool showCategory);

}  // namespace tamrel::tafilter
