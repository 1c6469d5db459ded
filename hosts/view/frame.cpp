/*
 * Runs the viewer's main window: its menu, its bars and an MDI client with a document window for
 * each opened file. Files arrive by path, from the file chooser or as a request message, and all
 * three ways end in the same opening method. Commands that the frame does not carry out itself go
 * to the active document's viewer, and the menu's state is brought up to date after each one.
 */
#include "frame.h"

#include "bars.h"
#include "base/path.h"
#include "document_window.h"
#include "request.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"
#include "window/atoms.h"
#include "window/choosers.h"
#include "window/icon.h"

namespace tamrel::view {
namespace {

// Each of these must also be in the menu, whose actions the buttons share.
constexpr int kToolbarCommands[] = {Frame::kOpen, kViewerCopy, kViewerFind};

// The place the frame takes when it is no longer maximized: four fifths of the screen, centred. A
// screen of 1920 by 1080 gives 1536 by 864 at 192, 108.
Rect restoredPlace() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return Rect::at(width / 10, height / 10, width * 4 / 5, height * 4 / 5);
}

}  // namespace

// The order matters: the toolbar takes its buttons from the menu, and arranging needs both bars to
// be there.
Frame::Frame() {
    RegisterClass({.name = kViewerFrameClass, .icon = Icon::Viewer});
    create({.className = kViewerFrameClass, .text = "Tamrel Viewer", .rect = restoredPlace()});
    buildMenu();
    addToolbar(handle(), kToolbarCommands);
    status_ = addStatusBar(handle());
    arrangeBars(handle());
    client_ = CreateMDIClient(handle());
    ShowWindow(handle(), SW_SHOWMAXIMIZED);  // Lines are broken for the width of the screen.
    enableCommands();
}

void Frame::buildMenu() {
    menu_.addSubmenu("&File")
        .add(kOpen, "&Open...\tCtrl+O", 0, Icon::Open)
        .add(kClose, "&Close")
        .addSeparator()
        .add(kExit, "E&xit\tCtrl+Q");
    menu_.addSubmenu("&Edit")
        .add(kViewerCopy, "&Copy\tCtrl+C", 0, Icon::Copy)
        .add(kViewerSelectAll, "Select &All\tCtrl+A")
        .add(kViewerColumnSelect, "Co&lumn Select Mode")
        .addSeparator()
        .add(kViewerFind, "&Find...\tCtrl+F", 0, Icon::Search)
        .add(kViewerFindNext, "Find &Next\tF3")
        .add(kViewerFindPrevious, "Find &Prev\tShift+F3")
        .add(kViewerGoto, "&Goto...\tCtrl+G");
    menu_.addSubmenu("&View")
        .add(kViewerFont, "F&ont...")
        .add(kViewerDraft, "D&raft Mode")
        .add(kViewerOemText, "OEM &Text")
        .addSeparator()
        .add(kViewerSetCurrent, "Set C&urrent Viewer...")
        .add(kViewerSetDefault, "Set &Default Viewer...")
        .add(kCustomize, "&Customize...");
    menu_.addSubmenu("&Window")
        .add(kNextWindow, "&Next\tCtrl+F6")
        .add(kTile, "&Tile")
        .add(kCascade, "&Cascade");
    SetMenu(handle(), menu_.handle());
}

// Without a document the viewer is 0 and the window commands are disabled. Open, Exit and
// Customize are not among the commands listed here, as they make sense without a document.
void Frame::enableCommands() {
    VWRENABLEMENUITEMS(handle(), activeViewer());
    for (const int command : {kClose, kNextWindow, kTile, kCascade})
        EnableMenuItem(menu_.handle(), command, activeDocument() != 0);
}

HWND Frame::activeDocument() const {
    return static_cast<HWND>(SendMessage(client_, WM_MDIGETACTIVE));
}

HWND Frame::activeViewer() const {
    return viewerOf(activeDocument());
}

void Frame::open(std::string_view path) {
    open(requestFor(path));
}

// The request is taken by value, so the frame's flag and windows are put into a copy and a
// sender's request stays as it was.
HWND Frame::open(VWRREQUEST request) {
    request.flags |= kViewHideScrollBars;
    request.notifyWindow = handle();
    request.statusWindow = status_;
    const HWND document = openDocumentWindow(client_, request);
    SetWindowText(status_, GetWindowText(document));
    enableCommands();
    return document;
}

void Frame::chooseFile() {
    // The chooser starts in the directory of the file shown in the active viewer, or is given no
    // directory when there is none.
    const VWRFILEINFO* shown = VWRFILEINFOGETNEW(activeViewer(), kFileInfoSize);
    const auto choice = GetOpenFileName(handle(), {.title = "Open",
                                                   .types = {{"All files (*.*)", "*.*"}},
                                                   .directory = shown ? directoryOf(shown->path) : ""});
    if (choice) open(choice->path());
}

LRESULT Frame::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is refreshed just before a menu drops down, because it can change without a
    // command, as when another document is activated. The message still goes on to the base class.
    if (message == WM_INITMENUPOPUP) enableCommands();
    // With a wParam, the lParam would be an atom and no request.
    if (message != VWM_VIEWFILE || wParam != 0 || lParam == 0)
        return Window::onMessage(message, wParam, lParam);
    const HWND document = open(*fromParam<const VWRREQUEST>(lParam));
    // The sender gets the new viewer's answer as the result of its own message.
    return SendMessage(viewerOf(document), VWM_OBJECTWINDOW, document);
}

bool Frame::onCommand(int id, int /*code*/) {
    switch (id) {
    case kOpen: chooseFile(); break;
    // Sent, not posted, so the document has handled it before the commands are enabled again
    // below.
    case kClose: SendMessage(activeDocument(), WM_CLOSE); break;
    // Posted, so the frame is still there for the rest of this method.
    case kExit: PostMessage(handle(), WM_CLOSE); break;
    case kNextWindow: SendMessage(client_, WM_MDINEXT); break;
    case kTile: SendMessage(client_, WM_MDITILE); break;
    case kCascade: SendMessage(client_, WM_MDICASCADE); break;
    case kCustomize:
        VWRCUSTOMIZE(handle(), activeViewer(),
                     kCustomizeToolbar | kCustomizeDefaultViewer | kCustomizeCurrentViewer);
        // Customizing may have changed the stored settings, which are read again here.
        arrangeBars(handle());
        break;
    // A viewer window takes commands only while it shows a file, and these two are wanted most when it
    // cannot.
    case kViewerSetDefault: VWRSETDEFAULTPRS(handle()); break;
    case kViewerSetCurrent: SendMessage(activeViewer(), VWM_SELECTVIEWER); break;
    default: SendMessage(activeViewer(), WM_COMMAND, static_cast<WPARAM>(id));
    }
    enableCommands();
    return true;
}

}  // namespace tamrel::view
