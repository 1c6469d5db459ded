#pragma once

#include <string_view>

namespace tamrel::velutil {

constexpr std::string_view kSuiteCaption = "Tamrel Administrator";

}  // namespace tamrel::velutil
