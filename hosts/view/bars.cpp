/*
 * Builds the toolbar and status bar of a frame window on its Qt main window, and arranges them by
 * the viewer's stored settings. The arranging finds the toolbar among the main window's children,
 * so both bars must be added first; it can then be repeated whenever the settings change.
 */
#include "bars.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include "viewer/settings.h"
#include "viewer/viewer_program.h"
#include "window/menu.h"
#include "window/qt_bridge.h"

namespace tamrel::view {

void addToolbar(HWND frame, std::span<const int> commands) {
    QToolBar* const toolbar = mainWindowOf(frame)->addToolBar("Toolbar");
    toolbar->setMovable(false);
    toolbar->toggleViewAction()->setVisible(false);
    // A button is the menu item's own action, so the two are enabled and disabled together. The
    // frame's menu must therefore be set before this runs.
    for (const int command : commands) toolbar->addAction(actionOf(GetMenu(frame), command));
}

HWND addStatusBar(HWND frame) {
    // A label, for a message would be wiped by every menu. Its texts come from documents.
    auto* const label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    // The label's width hint is ignored, or a long text would force the frame to grow wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mainWindowOf(frame)->statusBar()->addWidget(label, 1);

    const std::string className = std::string(kStatusBarClassPrefix) + "Bar";
    RegisterClass({.name = className});
    const HWND status = CreateWindow({.className = className, .style = WS_CHILD, .parent = frame});
    // This window stands in for the label: a text set on it is copied there, so callers need only
    // the handle. The handler gives no result of its own.
    SubclassWindow(status, [label](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == WM_SETTEXT) label->setText(toQString(fromParam<const char>(message.lParam)));
        return {};
    });
    return status;
}

void arrangeBars(HWND frame) {
    // By the stored numbers, with the default for 0.
    constexpr Qt::ToolButtonStyle kStyles[] = {Qt::ToolButtonTextBesideIcon, Qt::ToolButtonTextOnly,
                                               Qt::ToolButtonIconOnly};
    constexpr Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                          Qt::LeftToolBarArea, Qt::RightToolBarArea};
    const VWRSETTINGS settings = viewer::storedSettings();
    const std::size_t style = settings.flags & VWRSETTINGS::kToolbarStyleMask;
    // Position 3 gives the left edge; 0 and 1 both give the top. A number past the end of its
    // table is treated as 0.
    const std::size_t area =
        (settings.flags & VWRSETTINGS::kToolbarPositionMask) >> VWRSETTINGS::kToolbarPositionShift;

    QMainWindow* const window = mainWindowOf(frame);
    if (!window) return;
    auto* const toolbar = window->findChild<QToolBar*>();
    toolbar->setToolButtonStyle(kStyles[style < std::size(kStyles) ? style : 0]);
    // For a toolbar that the window already has, Qt only moves it to the new area.
    window->addToolBar(kAreas[area < std::size(kAreas) ? area : 0], toolbar);
    toolbar->setVisible(!(settings.moreFlags & VWRSETTINGS::kToolbarHidden));
    window->statusBar()->setVisible(!(settings.moreFlags & VWRSETTINGS::kStatusBarHidden));
}

}  // namespace tamrel::view
