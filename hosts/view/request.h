#pragma once

#include <string_view>

#include "viewer/file_info.h"

namespace tamrel::view {

/// The request that shows a file. A database is known by its signature, whatever its extension.
VWRREQUEST requestFor(std::string_view path);

}  // namespace tamrel::view
