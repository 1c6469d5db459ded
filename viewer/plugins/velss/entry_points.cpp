// The exports of VELSS7, and the loading and unloading of a window's table.

#include <memory>

#include "display.h"
#include "painter.h"
#include "viewer/ole.h"
#include "viewer/viewer.h"
#include "viewer_frame/viewer_frame.h"

namespace tamrel {
namespace velss {
namespace {

/// The pair's slot holds one of these. Each message that is being answered holds another, for a dialog's
/// message loop may unload the table.
using DisplayShare = std::shared_ptr<Display>;

DisplayShare displayOf(HWND viewer) {
    const auto* share = viewer::pairBlock<DisplayShare>(viewer);
    return share ? *share : nullptr;
}

void load(HWND viewer) {
    VWREXTENDEDSERVICES(viewer, kServiceBeginWork, 0, nullptr);
    InvalidateRect(viewer);
    SendMessage(viewer::parserWindowOf(viewer), VWM_VIEWFILE, 0, 1);
}

void start(HWND viewer) {
    SSTABLE* table = viewer::tableRecordOf(viewer);
    if (!table) return;
    if (!displayOf(viewer)) viewer::setPairBlock(viewer, new DisplayShare(std::make_shared<Display>(*table)));
    displayOf(viewer)->start();
}

void unload(HWND viewer) {
    const std::unique_ptr<DisplayShare> share(viewer::pairBlock<DisplayShare>(viewer));
    viewer::setPairBlock(viewer, nullptr);
    if (share) (*share)->stop();
    VWREXTENDEDSERVICES(viewer, kServiceEndWork, 0, nullptr);
}

// A parser that has a table record has told why it cannot fill it.
void paintNothing(HWND viewer) {
    PaintCanvas(viewer).fill(GetClientRect(viewer), GetSysColor(COLOR_WINDOW));
    const VWRFILEINFO* fileInfo = VWRFILEINFOGETNEW(viewer, kFileInfoSize);
    if (fileInfo && !viewer::tableRecordOf(viewer))
        viewer::postErrorText(viewer, viewer::loadFailureText(fileInfo->name, viewer::kNothingToDisplay));
}

LRESULT answerWithoutTable(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    const Point point = pointFromParam(lParam);
    switch (message) {
    case WM_PAINT: paintNothing(viewer); return 0;
    case WM_RBUTTONDOWN: return VWRPOPUPMENU(viewer, viewer, &point);
    }
    return DefWindowProc(viewer, message, wParam, lParam);
}

}  // namespace
}  // namespace velss

const VERREC* VWRPLUGINVERSION() {
    static constexpr VERREC kVersion = suiteVersion("VELSS7");
    return &kVersion;
}

LRESULT VWRDSPCLSPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace velss;
    switch (message) {
    case VWM_VIEWFILE: load(viewer); return 0;
    case VWM_DATAREADY:
        if (wParam == 1)
            start(viewer);
        else if (SSTABLE* table = viewer::tableRecordOf(viewer))
            SSDISPLAYCELL(viewer, fromParam<SSCELL>(lParam), &table->display);
        return 0;
    case VWM_UNLOAD: unload(viewer); return 0;
    case VWM_GETICON: return viewer::documentIcon(viewer, Icon::Table);
    }
    const DisplayShare display = displayOf(viewer);
    if (!display || !display->isReady() || GetProp(viewer, kTableLoadingProperty))
        return answerWithoutTable(viewer, message, wParam, lParam);
    return display->onMessage(message, wParam, lParam);
}

}  // namespace tamrel
