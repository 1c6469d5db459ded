// Drag and drop between the windows of one program (DRAGLIB7).
//
// On a button press the source asks DRAGLIBDETECT, builds a packet and calls DRAGLIBSTART. A target answers
// the registered messages below, or has WS_EX_ACCEPTFILES and gets WM_DROPFILES (window/drop_files.h).
#pragma once

#include "draglib/packet.h"

namespace tamrel {

// wParam: 1 outside the client area; lParam: const Point*, on the screen. Answer a 32-bit id for the object
// under the point, or 0.
constexpr const char* kDropQueryObjectMessage = "KPX:DROPQUERYOBJECT";
// wParam: the packet; lParam: the object. Answer a DropAnswer, or a cursor to accept with that.
constexpr const char* kDropQueryDropMessage = "KPX:DROPQUERYDROP";
// wParam: a DropStatus; lParam: the object.
constexpr const char* kDropStatusMessage = "KPX:DROPSTATUS";
// Posted. wParam: the packet; lParam: the object. The target calls DRAGLIBACK when it is done with the
// packet.
constexpr const char* kDropMessage = "KPX:DROP";
// Answer nonzero to be raised and lowered by the right button, as a window with a caption is.
constexpr const char* kDropActivateMessage = "KPX:ACTIVATE";

enum DropAnswer : int {
    kDropRefused = -1,
    kDropAskParent = 0,
    kDropWithSourceCursor = 1,  // and so are 4 to 31
    kDropWithIconCursor = 2,
    kDropWithCrossCursor = 3,
};

enum DropStatus : int { kDropEntered = 1, kDropMovesOver = 2, kDropLeft = 3 };

// Why the source's callback is called. Unless said otherwise, its parameter is a const Point* on the screen
// and its answer is ignored.
enum DragEvent : int {
    kDragStarted = 1,  // no parameter
    kDragEnded = 2,    // no parameter
    kDragCursor = 3,   // no parameter; answer a cursor, which stays the source's
    kDragEnteredTarget = 4,
    kDragOverTarget = 5,
    kDragLeftTarget = 6,
    kDragDropping = 7,
    kDragRenderItem = 8,  // const DragItemRequest*; answer the number of bytes
    kDragDropMode = 9,    // the present mode; answer the one that the held keys mean
    kDragNotDropped = 10,
};

using DragSourceProc = LRESULT (*)(int event, HWND source, HPACKET packet, LPARAM parameter);

// After a press at `point` (as in the mouse message): 1 once the pointer has moved away, 0 when the button is
// released first.
TAMREL_EXPORT int DRAGLIBDETECT(HWND window, LPARAM point);
// Runs the drag and destroys the packet; 0 when it was dropped, else -1. A drag that cannot start (another
// runs, the left button is up, an argument is unsound) leaves the packet to the caller.
TAMREL_EXPORT int DRAGLIBSTART(HWND source, HPACKET packet, DragSourceProc callback);
// Ends the drag without a drop; -1 when none runs, or it has been dropped and awaits DRAGLIBACK.
TAMREL_EXPORT int DRAGLIBABORT();
// -1 when no source waits.
TAMREL_EXPORT int DRAGLIBACK();
TAMREL_EXPORT int ISDRAGGING();

}  // namespace tamrel
