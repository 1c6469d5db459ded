// The "Customize" sheet.

#include "parser_selection.h"
#include "registry.h"
#include "velgui/toolbar_page.h"
#include "viewer/report.h"
#include "viewer/settings.h"

namespace tamrel {
namespace viewer {
namespace {

using Settings = VWRSETTINGS;

ToolbarOptions toolbarOptionsOf(const Settings& settings) {
    return {.toolbarShown = !(settings.moreFlags & Settings::kToolbarHidden),
            .style = static_cast<ToolbarStyle>(settings.flags & Settings::kToolbarStyleMask),
            .position = static_cast<ToolbarPosition>((settings.flags & Settings::kToolbarPositionMask) >>
                                                     Settings::kToolbarPositionShift),
            .statusBarShown = !(settings.moreFlags & Settings::kStatusBarHidden)};
}

ViewerStatus store(const ToolbarOptions& options) {
    Settings settings;
    settings.flags =
        static_cast<std::uint8_t>(static_cast<int>(options.style) | static_cast<int>(options.position)
                                                                        << Settings::kToolbarPositionShift);
    if (!options.toolbarShown) settings.moreFlags |= Settings::kToolbarHidden;
    if (!options.statusBarShown) settings.moreFlags |= Settings::kStatusBarHidden;
    return VWRCONFIGSET(
        &settings, 0,
        kStoreToolbarStyle | kStoreToolbarPosition | kStoreToolbarHidden | kStoreStatusBarHidden);
}

ViewerStatus runSheet(HWND owner, HWND viewer, std::uint32_t wanted) {
    ParserRegistry& registry = ParserRegistry::instance();
    registry.load(owner);
    ParserSelectionPage defaultViewer(VWRPARSERSEL::kDefault, 0);
    ParserSelectionPage currentViewer(VWRPARSERSEL::kCurrent, viewer);
    ToolbarPage toolbar(toolbarOptionsOf(storedSettings()));

    std::vector<PropertyPage*> pages;
    if ((wanted & kCustomizeDefaultViewer) && registry.hasFileMap()) pages.push_back(&defaultViewer);
    if ((wanted & kCustomizeCurrentViewer) && registry.hasFileMap() && IsWindow(viewer))
        pages.push_back(&currentViewer);
    if (wanted & kCustomizeToolbar) pages.push_back(&toolbar);
    if (pages.empty()) return kOk;

    if (Gui_PropSheetRun(owner, "Customize", pages) == Dialog::kFailed)
        return report(owner, kCannotCreateDialog, {"Customize"});
    return toolbar.confirmed() ? store(*toolbar.confirmed()) : kOk;
}

}  // namespace
}  // namespace viewer

ViewerStatus VWRCUSTOMIZE(HWND owner, HWND viewer, std::uint32_t pages) {
    VWRBROADCASTMSG(owner, VWM_CUSTOMIZE, 1, 0);
    const ViewerStatus status =
        pages != 0 && IsWindow(owner) ? viewer::runSheet(owner, viewer, pages) : viewer::kOk;
    VWRBROADCASTMSG(owner, VWM_CUSTOMIZE, 0, 0);
    return status;
}

}  // namespace tamrel
