#pragma once

#include <string_view>

namespace tamrel::ovlink {

/// Serves OpenView until it ends, and gives the program's exit status.
int runLink(std::string_view commandLine);

}  // namespace tamrel::ovlink
