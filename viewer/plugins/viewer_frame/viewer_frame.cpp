/*
 * Serves plugins that work with the viewer program: it finds and raises the viewer's windows,
 * hands files to its frame, and supplies paths, titles and icons for linked files and embedded
 * objects. The window functions give 0 when nothing fits. They do the same as those in
 * veltxt/viewer_program.cpp, so a change made here does not reach that plugin's own set.
 */
#include "viewer_frame/viewer_frame.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "viewer/plugin.h"
#include "viewer/viewer_program.h"

namespace tamrel::viewer {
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
    return firstOf(GetDescendantWindows(frame), [&](HWND window) {
        // The class is tested first, so titles are read and compared only for document windows.
        return IsWindowOfClass(window, kViewerDocumentClass) &&
               equalIgnoringCase(GetWindowText(window), title);
    });
}

HWND findStatusBar(HWND frame) {
    return firstOf(GetDescendantWindows(frame), [](HWND window) {
        const std::string name = GetClassName(window);
        return name.size() > kStatusBarClassPrefix.size() && name.starts_with(kStatusBarClassPrefix);
    });
}

void openInFrame(HWND frame, std::string_view path, std::uint32_t viewFlags, std::intptr_t firstValue) {
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    // The path travels as a global atom, while the request itself stays on this stack, which
    // outlasts the synchronous SendMessage.
    const VWRREQUEST request{.flags = viewFlags, .name = GlobalAddAtom(path), .firstValue = firstValue};
    SendMessage(frame, VWM_VIEWFILE, 0, toParam(&request));
}

void bringForward(HWND document) {
    BringWindowToTop(GetTopLevelWindow(document));
    // An iconic MDI child is restored by a message to its parent, the MDI client, before it is
    // raised.
    if (IsIconic(document)) SendMessage(GetParent(document), WM_MDIRESTORE, document);
    BringWindowToTop(document);
}

std::optional<std::string> findLinkedFile(std::string_view document, const std::string& link) {
    const std::string name = fileNameOf(link);
    // For the link D:\old\pic.bmp in a document in C:\docs, this tries the link, then
    // C:\docs\pic.bmp, then pic.bmp. The result is the path that the successful open reported, not
    // the one tried.
    for (const std::string& path : {link, joinPath(directoryOf(document), name), name}) {
        OFSTRUCT found;
        if (VWRFILEOPEN(nullptr, path.c_str(), &found, OF_EXIST) != HFILE_ERROR) return found.path;
    }
    return std::nullopt;
}

std::string temporaryPathFor(std::string_view className, std::string_view extension) {
    // Zeroed, so a call that writes nothing yields an empty string. The class name is used only
    // without an extension.
    char path[kViewerPathSize] = {};
    if (extension.empty())
        VWROLETEMPFILEFROMSERVER(Atom(className).get(), path, sizeof path);
    else
        VWROLETEMPFILEFROMEXT(Atom(extension).get(), path);
    return path;
}

std::string titleOfObject(VWROLEOBJECT object) {
    char text[kObjectTitleSize] = {};
    VWROLESETTEXT(0, &object, text);
    return text;
}

LRESULT documentIcon(HWND viewer, Icon otherwise) {
    const LRESULT parsersIcon = SendMessage(parserWindowOf(viewer), VWM_GETICON);
    // An answer of 0 means no icon, and the caller's own is returned instead.
    return parsersIcon != 0 ? parsersIcon : static_cast<LRESULT>(otherwise);
}

}  // namespace tamrel::viewer
