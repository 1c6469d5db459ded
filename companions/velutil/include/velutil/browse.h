#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/path.h"
#include "window/types.h"

namespace tamrel {

// Lets the user choose a directory, beginning at `start`; nothing when that is cancelled. A path of more than
// `maxLength` characters is refused with a message, and the user chooses again.
TAMREL_API std::optional<std::string> Util_BrowsePath(HWND owner, std::string_view title,
                                                      std::string_view start = {},
                                                      std::size_t maxLength = kMaxPathLength);

}  // namespace tamrel
