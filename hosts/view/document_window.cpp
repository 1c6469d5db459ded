/*
 * Makes an MDI child window that holds one viewer window, found again by its fixed child id.
 * Opening creates the document, then the viewer inside it, and then sends the viewer the request;
 * from there on the window procedure keeps the viewer's size, focus and title in step with the
 * document.
 */
#include "document_window.h"

#include "base/path.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"
#include "window/atoms.h"
#include "window/icon.h"

namespace tamrel::view {
namespace {

constexpr int kViewerId = 100;

LRESULT documentProcedure(HWND document, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND viewer = viewerOf(document);
    switch (message) {
    case WM_SIZE:
        // Minimizing is left out, so the viewer keeps its size until the document is shown again.
        if (wParam != SIZE_MINIMIZED) MoveWindow(viewer, GetClientRect(document));
        return 0;
    case WM_SETFOCUS: SetFocus(viewer); return 0;
    case VWM_SETTITLE:
        SendMessage(document, WM_SETTEXT, 0, lParam);
        return SendMessage(viewer, message, wParam, lParam);
    }
    return DefWindowProc(document, message, wParam, lParam);
}

}  // namespace

HWND viewerOf(HWND document) {
    return document ? GetDlgItem(document, kViewerId) : 0;
}

HWND openDocumentWindow(HWND client, const VWRREQUEST& request) {
    RegisterClass({.name = kViewerDocumentClass, .procedure = documentProcedure, .icon = Icon::Document});
    const HWND document = CreateMDIChild({.className = kViewerDocumentClass,
                                          .text = fileNameOf(GlobalGetAtomName(request.name)),
                                          .parent = client});
    // Maximized before it is measured, so that the viewer starts at the size it will be shown in.
    ShowWindow(document, SW_SHOWMAXIMIZED);
    const Rect area = GetClientRect(document);
    HWND viewer = 0;
    if (VWRCREATE(document, &viewer, kViewerId, 0, 0, area.width(), area.height()) != viewer::kOk) {
        // No viewer has received the request, so its two atoms are released here.
        GlobalDeleteAtom(request.name);
        GlobalDeleteAtom(request.type);
        DestroyWindow(document);
        return 0;
    }
    // The result is not looked at: a document whose file cannot be shown stays open.
    SendMessage(viewer, VWM_VIEWFILE, 0, toParam(&request));
    if (const LRESULT icon = SendMessage(viewer, VWM_GETICON))
        SetWindowIcon(document, static_cast<Icon>(icon));
    SetFocus(viewer);
    return document;
}

}  // namespace tamrel::view
