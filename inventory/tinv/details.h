#pragma once

#include <string_view>

#include "tinv/tinv.h"

namespace tamrel::tinv {

extern const DetailServices kDetailServices;

/// Shows the details of a workstation of the default database. False if it is not there.
bool ShowWorkstation(HWND console, std::string_view key);

/// The workstation of the detail dialog; null while none shows.
ItemList* shownWorkstation();
/// Has the detail dialog, if it was opened from the inventory window, show its page anew.
void refreshShownDetails(HWND document);

}  // namespace tamrel::tinv
