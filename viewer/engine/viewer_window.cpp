// The procedures of the viewer window and of its hidden parser window: who gets which message.

#include "commands.h"
#include "error_text.h"
#include "file_loading.h"
#include "idle_work.h"
#include "plugin_loader.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "window/drawing.h"

namespace tamrel {
namespace viewer {
namespace {

// The notification by which a toolbar's button stands for a menu command.
constexpr int kToolbarClick = 6;

// The slot holds the atom of the error text, so zero means that there is none.
bool hasErrorText(HWND viewer) {
    return GetWindowLong(viewer, kErrorTextSlot) != 0;
}

// The slots are filled before the state and the parser window exist. A failure returns at once and
// undoes nothing: what was made by then stays with the window until tearDown. The parser window is
// a child of the viewer, so it goes when the viewer does.
ViewerStatus setUp(HWND viewer) {
    SetWindowLong(viewer, kOwnHandleSlot, viewer);
    SetWindowLong(viewer, kGenerationSlot, suiteVersion(nullptr).major);
    if (const ViewerStatus status = VWRFILEINFOCREATE(viewer)) return status;
    const HWND parser = CreateWindow({.className = kParserClass, .style = WS_CHILD, .parent = viewer});
    if (!parser) return report(viewer, kCannotCreateWindow);
    SetWindowLong(viewer, kParserWindowSlot, parser);
    resetScrollBars(viewer);
    return kOk;
}

// SetWindowLong answers the old value, so the atom leaves its slot and is deleted in one step. The
// state goes last, because stateOf answers null from then on.
void tearDown(HWND viewer) {
    GlobalDeleteAtom(static_cast<ATOM>(SetWindowLong(viewer, kErrorTextSlot, 0)));
    endView(viewer);
    VWRFILEINFODESTROY(viewer);
}

// Without a state or a display the message gets the default treatment, so callers need not check
// first.
LRESULT passToDisplay(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowState* state = stateOf(viewer);
    const WNDPROC procedure = state && state->displayProc ? state->displayProc : DefWindowProc;
    return procedure(viewer, message, wParam, lParam);
}

void notifyHost(HWND viewer, int code) {
    const WindowState* state = stateOf(viewer);
    // The window that asked for notifications may be gone by now; then the parent hears of it
    // instead. The message is posted, so the host acts on it after the current message is done.
    const HWND host = state && IsWindow(state->notifyWindow) ? state->notifyWindow : GetParent(viewer);
    PostMessage(host, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(viewer)), commandParam(viewer, code));
}

void paintWithoutDisplay(HWND viewer) {
    if (hasErrorText(viewer)) return paintErrorText(viewer);
    PaintCanvas(viewer).fill(GetClientRect(viewer), GetSysColor(COLOR_WINDOW));
}

LRESULT onIdleMessage(UINT message, VWRIDLESLOT* record) {
    if (!record) return 0;
    if (message == VWM_IDLEQUERY) return queryIdleSlot(*record);
    return message == VWM_IDLEADD ? addIdleSlot(*record) : removeIdleSlot(*record);
}

// The messages that read or change the window's state.
LRESULT onStateMessage(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState* state = stateOf(viewer);
    // The error is posted to the viewer itself, and the asker gets 0, which it cannot tell from an
    // empty answer.
    if (!state) {
        PostMessage(viewer, VWM_ERROR, kFileInfoLost, viewer);
        return 0;
    }
    switch (message) {
    // The asker receives a reference to the atom and has to delete it.
    case VWM_GETPARSER: return GlobalAddAtom(state->parserName);
    case VWM_GETVIEWFLAGS: return state->allViewFlags();
    case VWM_SETVIEWFLAGS:
        // The new flags replace the old ones, so both words are emptied before anything is added.
        // The display hears of the change last, when the state already holds it; state must not be
        // used after that call, since the display may destroy the window.
        state->fileFlags = 0;
        state->viewFlags = 0;
        state->addViewFlags(static_cast<std::uint32_t>(lParam));
        return passToDisplay(viewer, message, wParam, lParam);
    case VWM_GETFONT:
        // A null lParam is allowed and asks for the font flags alone.
        if (lParam) *fromParam<Font>(lParam) = state->font;
        return SendMessage(viewer, VWM_GETFONTFLAGS);
    }
    return 0;
}

// A command from a menu names no control. One from a control counts only with the toolbar's code:
// control 0 passes with whatever code, another control passes with code 6 and fails with code 5.
bool isMenuCommand(LPARAM lParam) {
    return commandControl(lParam) == 0 || commandCode(lParam) == kToolbarClick;
}

LRESULT onOtherMessage(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    // The display sees a command first, and a nonzero answer keeps runCommand from acting on it as
    // well. hasDisplay is asked only afterwards, since the display may have gone while it handled
    // the message.
    const LRESULT answer = passToDisplay(viewer, message, wParam, lParam);
    if (answer == 0 && message == WM_COMMAND && hasDisplay(viewer) && isMenuCommand(lParam))
        runCommand(viewer, static_cast<int>(wParam));
    return answer;
}

}  // namespace
}  // namespace viewer

using namespace viewer;

LRESULT VWRDSPWNDPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Creation succeeds even when setUp fails, so the window lives on to show the error. The
        // error is posted, to be handled once the creation is over.
        if (const ViewerStatus status = setUp(viewer)) PostMessage(viewer, VWM_ERROR, status, viewer);
        return 0;
    case WM_DESTROY:
        // The display hears of the end before the plug-ins are unloaded, as its procedure belongs
        // to one of them. The state outlives this message and is freed at WM_NCDESTROY.
        if (hasDisplay(viewer)) passToDisplay(viewer, message, wParam, lParam);
        unloadPlugins(viewer, Notify::kYes);
        return DefWindowProc(viewer, message, wParam, lParam);
    case WM_NCDESTROY: tearDown(viewer); return DefWindowProc(viewer, message, wParam, lParam);

    case WM_PAINT:
        // An error text takes the place of the display's picture, so the display is not asked to
        // paint while there is one.
        if (hasDisplay(viewer) && !hasErrorText(viewer)) break;
        paintWithoutDisplay(viewer);
        return 0;
    case WM_MOUSEACTIVATE:
        // The fall through tells the host of a click even when the viewer had the focus already
        // and no WM_SETFOCUS follows.
        if (GetFocus() != viewer) SetFocus(viewer);
        [[fallthrough]];
    case WM_SETFOCUS: notifyHost(viewer, kViewerGotFocus); break;
    case WM_KILLFOCUS: notifyHost(viewer, kViewerLostFocus); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Tab goes to the parent; other characters end here and do not reach the display.
    case WM_CHAR: return wParam == '\t' ? SendMessage(GetParent(viewer), message, wParam, lParam) : 0;
    case WM_RBUTTONDOWN:
        if (hasDisplay(viewer)) break;
        PostMessage(viewer, VWM_SELECTVIEWER);
        return 0;

    case VWM_VIEWFILE: return viewFile(viewer, wParam, lParam);
    case VWM_SETPARSER: return switchParser(viewer, Atom::adopt(wParam));
    case VWM_SELECTVIEWER: return selectCurrentViewer(viewer);
    case VWM_SETFONT: return changeFont(viewer, fromParam<const Font>(lParam));
    case VWM_SETERRORTEXT: showErrorText(viewer, Atom::adopt(wParam)); return 0;
    case VWM_ERROR:
        // The status is in the low word, and a code that is no error is dropped.
        if (isError(LOWORD(wParam))) postCannotDisplay(viewer, LOWORD(wParam));
        return 0;
    case VWM_GETPARSER:
    case VWM_GETVIEWFLAGS:
    case VWM_SETVIEWFLAGS:
    case VWM_GETFONT: return onStateMessage(viewer, message, wParam, lParam);
    case VWM_IDLEQUERY:
    case VWM_IDLEADD:
    case VWM_IDLEREMOVE: return onIdleMessage(message, fromParam<VWRIDLESLOT>(lParam));
    }
    return onOtherMessage(viewer, message, wParam, lParam);
}

LRESULT VWRPRSWNDPROC(HWND parser, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND viewer = GetParent(parser);
    // The plug-in is not told of the window's creation or destruction; it learns of its end by
    // VWM_UNLOAD.
    if (message == WM_CREATE || message == WM_DESTROY) return 0;
    if (message == VWM_ERROR) {
        if (isError(LOWORD(wParam))) postCannotDisplay(viewer, LOWORD(wParam));
        return 0;
    }
    const WindowState* state = stateOf(viewer);
    // While an error text is shown the parser gets nothing but VWM_UNLOAD, which has to come
    // through so that it can free what it holds for the window.
    const bool forParser = state && state->parserProc && (message == VWM_UNLOAD || !hasErrorText(viewer));
    return (forParser ? state->parserProc : DefWindowProc)(parser, message, wParam, lParam);
}

}  // namespace tamrel
