#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace tamrel::view {

/// Takes a piece of the text; false when it cannot, which ends the copy.
using TextWriter = std::function<bool(std::string_view utf8)>;

/// Views a file in a window that nobody sees, and hands `write` what Select All and Copy give, in UTF-8: a
/// text as it goes, in pieces, a table at the end.
Status copyText(const std::string& path, const TextWriter& write);

}  // namespace tamrel::view
