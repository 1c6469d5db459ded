#pragma once

#include "base/export.h"
#include "tnl/module.h"

namespace tamrel {

/// TINVREP gets the inventory module's commands of replication. Inventory is not replicated between sites, so
/// it knows none of them, and answers 0.
TAMREL_API LRESULT TInvRep_CommandProc(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam);

}  // namespace tamrel
