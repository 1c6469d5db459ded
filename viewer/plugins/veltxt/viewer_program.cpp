/*
 * Finds the viewer's windows by class and title, and has its frame open or raise a document. The
 * finders take the first window that passes their test and give 0 if none does, so callers must
 * check before using the handle.
 */
#include "viewer_program.h"

#include <algorithm>

#include "base/text.h"
#include "viewer/plugin.h"
#include "viewer/viewer_program.h"

namespace tamrel::veltxt {
namespace {

template <class Test>
HWND firstOf(const std::vector<HWND>& windows, Test test) {
    const auto found = std::ranges::find_if(windows, test);
    return found != windows.end() ? *found : 0;
}

}  // namespace

HWND findViewerFrame() {
    return firstOf(GetChildWindows(0),
                   [](HWND window) { return IsWindowOfClass(window, kViewerFrameClass); });
}

HWND findDocumentWindow(HWND frame, std::string_view title) {
    // Searches all descendants, since an MDI document is a child of the client window and not of
    // the frame itself.
    return firstOf(GetDescendantWindows(frame), [&](HWND window) {
        return IsWindowOfClass(window, kViewerDocumentClass) &&
               equalIgnoringCase(GetWindowText(window), title);
    });
}

HWND findStatusBar(HWND frame) {
    return firstOf(GetDescendantWindows(frame), [](HWND window) {
        const std::string name = GetClassName(window);
        // The prefix alone is not enough; the class name must go on behind it.
        return name.size() > kStatusBarClassPrefix.size() && name.starts_with(kStatusBarClassPrefix);
    });
}

void openInFrame(HWND frame, std::string_view path, std::uint32_t viewFlags, std::intptr_t firstValue) {
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    const VWRREQUEST request{.flags = viewFlags, .name = GlobalAddAtom(path), .firstValue = firstValue};
    // SendMessage returns only when the frame has handled the message, so the request may live on
    // this stack.
    SendMessage(frame, VWM_VIEWFILE, 0, toParam(&request));
}

void bringForward(HWND document) {
    BringWindowToTop(GetTopLevelWindow(document));
    if (IsIconic(document)) SendMessage(GetParent(document), WM_MDIRESTORE, document);
    BringWindowToTop(document);
}

}  // namespace tamrel::veltxt
