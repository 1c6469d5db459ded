#include "error_text.h"

#include "viewer/plugin.h"
#include "window/drawing.h"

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

void postCannotDisplay(HWND viewer) {
    postErrorText(viewer, "The file cannot be displayed.");
}

void resetScrollBars(HWND viewer) {
    SetScrollPos(viewer, SB_HORZ, 0);
    SetScrollPos(viewer, SB_VERT, 0);
    SetScrollRange(viewer, SB_HORZ, 0, 0);
    SetScrollRange(viewer, SB_VERT, 0, 1);
    for (const ScrollBar bar : {SB_HORZ, SB_VERT}) EnableScrollBar(viewer, bar, true);
}

}  // namespace tamrel::viewer
