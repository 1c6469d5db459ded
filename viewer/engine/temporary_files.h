#pragma once

// The temporary files of views and of embedded objects.

#include "viewer/file_info.h"

namespace tamrel::viewer {

/// Deletes the window's file if its flags call it temporary, and clears those flags whatever happens.
void deleteTemporaryView(VWRFILEINFO& info);

}  // namespace tamrel::viewer
