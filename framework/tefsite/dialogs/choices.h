// A site's network type and time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "window/types.h"

namespace tamrel::tefsite {

/// Both take a value of Site_NetType.
std::string networkTypeName(std::uint32_t type);
std::optional<std::uint32_t> chooseNetworkType(HWND owner, std::uint32_t type);

/// Empty for a zone that does not exist.
std::string timeZoneName(int zone);
std::optional<int> chooseTimeZone(HWND owner, int zone);

}  // namespace tamrel::tefsite
