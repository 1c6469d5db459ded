#pragma once

#include <string_view>

#include "tefsite/records.h"
#include "window/types.h"

namespace tamrel::tefsite {

constexpr int kMaxSitePathLength = decltype(SITE_STRUCT::Site_NetPath)::kMaxLength;

/// Puts a chosen path into a field, or says that it is too long for a site's record.
bool putPath(HWND field, std::string_view path);

/// Lets the user choose a directory for a field; false when none was put there.
bool browseForDataPath(HWND field, std::string_view title);

}  // namespace tamrel::tefsite
