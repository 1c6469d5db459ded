// The plug-in's exports, and the loading and unloading of a window's document.

#include <memory>

#include "display.h"
#include "viewer/ole.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "viewer/viewer.h"
#include "viewer_frame/viewer_frame.h"
#include "window/icon.h"

namespace tamrel {

struct TxtTEXTINFO {
    char name[24] = "TxtTEXTINFO";
    // Shared with each message that is being answered, for a dialog's message loop may unload the document.
    std::shared_ptr<veltxt::Display> display;
};

/// The engine calls it when it is older than this plug-in.
TAMREL_EXPORT int TXTBADVELVWR(const VERREC* caller, const VERREC* engine);

namespace veltxt {
namespace {

constexpr VERREC kVersion = suiteVersion("VELVWR7");

bool engineIsTooOld = false;
[[maybe_unused]] const int versionHandshake = VELVWRCHECKVERSION(&kVersion, TXTBADVELVWR);

std::shared_ptr<Display> displayOf(HWND viewer) {
    const auto* record = viewer::pairBlock<TxtVIEWREC>(viewer);
    return record && record->textInfo ? record->textInfo->display : nullptr;
}

// After a failure the window is not ready, and its next paint says why.
void load(HWND viewer, WPARAM wParam, LPARAM lParam) {
    RemoveProp(viewer, kTextReadyProperty);
    InvalidateRect(viewer);
    VWRFILEINFO* fileInfo = VWRFILEINFOGETNEW(viewer, kFileInfoSize);
    auto* record = static_cast<TxtVIEWREC*>(fileInfo ? VWR_MEMALLOC(sizeof(TxtVIEWREC)) : nullptr);
    if (!record) {
        viewer::report(viewer, viewer::kOutOfMemory);
        return;
    }
    VWREXTENDEDSERVICES(viewer, kServiceBeginWork, 0, nullptr);
    record->fileInfo = fileInfo;
    const auto display = std::make_shared<Display>(viewer, *record);
    record->textInfo = new TxtTEXTINFO{.display = display};
    viewer::setPairBlock(viewer, record);
    if (engineIsTooOld) return;

    SendMessage(viewer::parserWindowOf(viewer), VWM_VIEWFILE, wParam, lParam);
    if (displayOf(viewer) != display || !record->bufferInfo || !record->buffer) return;
    SetProp(viewer, kTextReadyProperty, 1);
    display->start();
}

// The record itself is the parser's to free.
void unload(HWND viewer, Display& display) {
    display.stop();
    RemoveProp(viewer, kTextReadyProperty);
    delete std::exchange(viewer::pairBlock<TxtVIEWREC>(viewer)->textInfo, nullptr);
    VWREXTENDEDSERVICES(viewer, kServiceEndWork, 0, nullptr);
}

void paintFailure(HWND viewer) {
    ValidateRect(viewer);
    for (const ScrollBar bar : {SB_HORZ, SB_VERT}) ShowScrollBar(viewer, bar, false);
    VWRFILEINFO fileInfo;
    VWRFILEINFOGET(viewer, &fileInfo);
    viewer::postErrorText(
        viewer,
        engineIsTooOld
            ? formatText("%s --n version error. Remove duplicates and use the latest copy.", "Velvwr7.dll")
            : viewer::loadFailureText(fileInfo.name, viewer::kNothingToDisplay));
}

}  // namespace
}  // namespace veltxt

const VERREC* VWRPLUGINVERSION() {
    return &veltxt::kVersion;
}

int TXTBADVELVWR(const VERREC*, const VERREC*) {
    veltxt::engineIsTooOld = true;
    return 1;
}

LRESULT VWRDSPCLSPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace veltxt;
    const std::shared_ptr<Display> display = displayOf(viewer);
    if (message == VWM_GETICON) return viewer::documentIcon(viewer, Icon::Document);
    if (!display) {
        if (message == VWM_VIEWFILE) load(viewer, wParam, lParam);
        if (message == VWM_GETCAPS) viewer::report(viewer, viewer::kCannotLockMemory);
        return DefWindowProc(viewer, message, wParam, lParam);
    }

    switch (message) {
    case VWM_UNLOAD: unload(viewer, *display); return 0;
    case VWM_GETCAPS: return display->capabilities();
    case WM_KILLFOCUS: display->loseFocus(); return 0;
    case WM_RBUTTONDOWN: return display->showPopupMenu(pointFromParam(lParam));
    case WM_PAINT:
        if (display->hasFailed())
            paintFailure(viewer);
        else
            display->paint();
        return 0;
    }
    return display->isReady() ? display->onMessage(message, wParam, lParam)
                              : DefWindowProc(viewer, message, wParam, lParam);
}

}  // namespace tamrel
