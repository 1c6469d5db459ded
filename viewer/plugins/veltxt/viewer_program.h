#pragma once

// The viewer program, which shows objects and archive members in windows of their own. A request to it holds
// pointers, so only a frame of this very program will do.

#include <cstdint>
#include <string_view>

#include "window/types.h"

namespace tamrel::veltxt {

/// 0 when there is none.
HWND findViewerFrame();
HWND findDocumentWindow(HWND frame, std::string_view title);
HWND findStatusBar(HWND frame);

void openInFrame(HWND frame, std::string_view path, std::uint32_t viewFlags, std::intptr_t firstValue = 0);
/// Restores a document window and its frame, and raises both.
void bringForward(HWND document);

}  // namespace tamrel::veltxt
