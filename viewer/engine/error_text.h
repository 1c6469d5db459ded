#pragma once

// The text that a viewer window shows in place of a file.

#include "viewer/errors.h"
#include "window/atoms.h"

namespace tamrel::viewer {

void showErrorText(HWND viewer, Atom text);
/// Also drops the errors that wait in the queue: they are about the file that is going.
void clearErrorText(HWND viewer);
void paintErrorText(HWND viewer);

/// Has the window say that its file cannot be displayed, and why, in the text of `reason` when it has one.
void postCannotDisplay(HWND viewer, ViewerStatus reason);

/// Puts both thumbs at 0, removes the horizontal bar and leaves the vertical one idle.
void resetScrollBars(HWND viewer);

}  // namespace tamrel::viewer
