#pragma once

#include <string>

#include "base/status.h"

namespace tamrel::view {

/// Views a file in a window that nobody sees, and gives what Select All and Copy put on the clipboard, in
/// UTF-8.
Result<std::string> copyText(const std::string& path);

}  // namespace tamrel::view
