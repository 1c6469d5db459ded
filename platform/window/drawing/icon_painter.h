// Turns the description of an icon into paint.
#pragma once

#include "window/icon.h"

class QPainter;
class QRect;

namespace tamrel::window {

// Into the largest square in the middle of `area`.
void paintIcon(QPainter& painter, const QRect& area, Icon icon);

}  // namespace tamrel::window
