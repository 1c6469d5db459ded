// Turns a template into controls and Qt layouts.
#pragma once

#include "window/dialog_template.h"

namespace tamrel::window {

// Fills the dialog's widget. False when a control could not be made.
bool layOutDialog(HWND dialog, const ui::Node& content);

// Moves the closing row of buttons behind the controls that were added later, such as those of pages.
void putClosingButtonsLast(HWND dialog, const ui::Node& content);

}  // namespace tamrel::window
