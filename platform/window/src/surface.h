// What drawing needs of a window: its backing image and what waits to be painted.
#pragma once

#include <QImage>
#include <QRegion>

#include "window/qt_bridge.h"

namespace tamrel::window {

using tamrel::ensureApplication;

// The picture of the client area, with its device pixel ratio set; null for a stale handle and for a control.
// A resize replaces the image, so no painter may stay open on it while messages are handled.
QImage* backingImage(HWND window);
// Shows a changed part of the backing image.
void backingChanged(HWND window, const QRect& rect);

// Takes what waits to be painted, having erased it if that was asked for.
QRegion beginPaint(HWND window);

}  // namespace tamrel::window
