#pragma once

// What a workstation agent learns from TADMIN.DAT in its program directory (docs/formats/agent-settings.md).

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"

namespace tamrel {

inline constexpr std::string_view kAgentSettingsFile = "TADMIN.DAT";

/// The site's data directory; nothing when the settings file is missing or malformed.
TAMREL_API std::optional<std::string> TaUtil_LocateDataDir(std::string_view programDirectory);

/// Nothing unless an ID of three characters is set.
TAMREL_API std::optional<std::string> TaUtil_GetSiteID(std::string_view programDirectory);

/// Whether agents may run: false while the administrator upgrades the site.
TAMREL_API bool TaUtil_CheckUpgrade(std::string_view programDirectory);

}  // namespace tamrel
