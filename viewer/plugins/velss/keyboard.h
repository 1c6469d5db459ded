#pragma once

#include "grid.h"

namespace tamrel::velss {

/// WM_KEYDOWN.
void onKey(Grid& grid, int key, LPARAM details);

}  // namespace tamrel::velss
