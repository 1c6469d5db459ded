#include "error_text.h"

#include <algorithm>

#include "base/file_system.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "window/drawing.h"
#include "window_state.h"

namespace tamrel::viewer {
namespace {

constexpr int kTextInset = 8;

void replaceErrorText(HWND viewer, Atom text) {
    GlobalDeleteAtom(static_cast<ATOM>(SetWindowLong(viewer, kErrorTextSlot, text.release())));
}

}  // namespace

void showErrorText(HWND viewer, Atom text) {
    replaceErrorText(viewer, std::move(text));
    resetScrollBars(viewer);
    InvalidateRect(viewer);
}

void clearErrorText(HWND viewer) {
    replaceErrorText(viewer, {});
    while (PeekMessage(PM_REMOVE, {viewer, VWM_ERROR, VWM_ERROR})) continue;
    while (const auto waiting = PeekMessage(PM_REMOVE, {viewer, VWM_SETERRORTEXT, VWM_SETERRORTEXT}))
        GlobalDeleteAtom(static_cast<ATOM>(waiting->wParam));
}

void paintErrorText(HWND viewer) {
    PaintCanvas canvas(viewer);
    const Rect client = GetClientRect(viewer);
    canvas.fill(client, GetSysColor(COLOR_WINDOW));
    canvas.drawText(client.inflated(-kTextInset, -kTextInset), errorTextOf(viewer),
                    DT_WORDBREAK | DT_EXPANDTABS);
}

// The reasons that are about the file itself, whose text names it.
bool isAboutTheFile(ViewerStatus reason) {
    constexpr ViewerStatus kReasons[] = {kNothingToDisplay, kFileNotFound,   kCannotOpenFile,
                                         kCannotAccessFile, kCannotReadFile, kSharingViolation};
    return std::ranges::find(kReasons, textNumber(reason), textNumber) != std::end(kReasons);
}

void postCannotDisplay(HWND viewer, ViewerStatus reason) {
    std::string text = "The file cannot be displayed.";
    const WindowState* state = stateOf(viewer);
    if (state && state->path[0] != 0) {
        // A file that holds nothing cannot be opened by any parser: that is its reason, whatever theirs.
        const auto found = fileInfo(state->path);
        const std::string_view why = statusText(reason);
        if (found.ok() && found->size == 0 && isError(reason))
            text.append(" ").append(
                loadFailureText(state->name[0] ? state->name : state->path, kNothingToDisplay));
        else if (isAboutTheFile(reason) && !why.empty())
            text.append(" ").append(Util_ExpandReport(why, {state->path}));
    }
    postErrorText(viewer, text);
}

void resetScrollBars(HWND viewer) {
    SetScrollPos(viewer, SB_HORZ, 0);
    SetScrollPos(viewer, SB_VERT, 0);
    SetScrollRange(viewer, SB_HORZ, 0, 0);
    SetScrollRange(viewer, SB_VERT, 0, 1);
    for (const ScrollBar bar : {SB_HORZ, SB_VERT}) EnableScrollBar(viewer, bar, true);
}

}  // namespace tamrel::viewer
