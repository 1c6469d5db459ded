// What the parts of the layer share about the keyboard, the mouse, the focus and the cursor.
#pragma once

#include <string>

#include "window/input.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tamrel::window {

// Called once, when Qt has started.
void watchInput();

// The MK_* bits of what is held now.
UINT heldKeys();
// Makes IsKeyDown and GetMessagePos speak of the input that is about to be handled.
void enterInput(UINT keys, Point pointer);
// Takes the focus, the capture and the caret from a window that is being destroyed, and from its children.
void forgetInputOf(HWND window);

bool isMouseEvent(const QEvent& event);
// WM_NULL for a button that has no messages.
MSG mouseMessage(HWND window, const QMouseEvent& event);
void postMouseInput(HWND window, const QMouseEvent& event);
// The word parameter is 0 for a key that has no virtual key.
MSG keyMessage(HWND window, const QKeyEvent& event);
// The ANSI characters that a key press types.
std::string typedText(const QKeyEvent& event);

// Lets the window choose the cursor over its widget, by WM_SETCURSOR.
void chooseCursor(HWND window, QWidget& widget);
// Ends the effect of a SetCursor that was made outside WM_SETCURSOR.
void dropPassingCursor();
// Sets the number of living WaitCursor objects that count, and gives the previous one.
int exchangeWaitCount(int count);

bool isCaretLit();
HWND caretWindow();

}  // namespace tamrel::window
