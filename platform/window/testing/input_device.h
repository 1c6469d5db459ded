// The test's keyboard and mouse. Events enter where the window system's would, so they find their widget by
// position and focus, and a modal dialog blocks them.
#pragma once

#include <QPoint>
#include <QString>

#include "window/types.h"

class QWidget;

namespace tamrel::window {

enum class Stroke { Down, Up, Move, Click, DoubleClick };

void sendMouse(QWidget& widget, QPoint point, Stroke stroke, UINT keys = 0);
void sendKey(QWidget& widget, int qtKey, const QString& text, Stroke stroke, UINT keys = 0);

// Handles all that waits, unless input is being left for a loop of the program's own.
void settle();
void leaveInputQueued(bool leave);

// Saves a picture of the widget if TAMREL_SCREENSHOTS names a directory.
void saveScreenshot(QWidget& widget, std::string_view name);

}  // namespace tamrel::window
