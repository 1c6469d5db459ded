// The files that are dropped on a window with WS_EX_ACCEPTFILES.
//
// The word parameter of WM_DROPFILES names a drop block, which the receiver frees with DragFinish. The block
// is four words (its header's size 8, the x and y of the drop in client coordinates, and 1 when that is
// outside the client area), the names with a NUL each, and a final NUL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "window/types.h"

namespace tamrel {

using HDROP = std::uint16_t;

// 0 when there are no names, or no handle is left.
TAMREL_API HDROP makeDropBlock(Point at, bool outsideClient, const std::vector<std::string>& names);
// Both are empty for a stale handle.
TAMREL_API ByteView dropBlockBytes(HDROP drop);
TAMREL_API std::vector<std::string> DragQueryFile(HDROP drop);
TAMREL_API void DragFinish(HDROP drop);

}  // namespace tamrel
