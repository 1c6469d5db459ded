#pragma once

// The configuration manager's dialogs, and what they ask of console modules.

#include <cstdint>

#include "base/export.h"
#include "velkrnl/version.h"
#include "window/types.h"

namespace tamrel {

struct TNL_VERSION {
    std::uint16_t reserved[2] = {};
    std::uint32_t value = 0;  ///< Unless its low word is 0, the module's configurations can be managed.
};

/// A module may export it as TNLVERSIONINFO. It adds the atom of its display name, which the caller deletes.
using TnlVersionInfoProc = void(const VERREC* manager, TNL_VERSION* version, ATOM* name, LPARAM, LPARAM);

/// Runs "Configure Applications". The value goes to TEFCFGSTART. Always 0.
TAMREL_EXPORT int TEFAPPCONFIG(HWND owner, std::uint16_t value);
/// Runs "Search Configuration", with the module selected that has this place in the list. Always 0.
TAMREL_EXPORT int TEFFINDTARGET(HWND owner, std::uint16_t module, std::uint16_t value);

}  // namespace tamrel
