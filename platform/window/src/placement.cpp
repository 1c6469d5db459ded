// Showing, enabling, placing and measuring windows.
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include "src/client_view.h"
#include "src/peers.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

void activateLayout(const QWidget* widget) {
    if (widget->layout() == nullptr) return;
    // A layout that considers itself up to date would do nothing on activate.
    widget->layout()->invalidate();
    widget->layout()->activate();
}

WPARAM sizeState(const Record& record) {
    // Asked first because a window of Qt's can be minimized and maximized at once.
    if (record.outer->isMinimized()) return SIZE_MINIMIZED;
    return record.outer->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

}  // namespace

// Works from the outside in, because each layout sets the size that the next one divides. WM_SIZE
// is sent before the dependents are arranged, so its handler may still move them.
void arrange(Record& record) {
    if (record.outer != record.face) activateLayout(record.outer);
    if (record.view != nullptr) {
        record.view->arrangeParts();
        activateLayout(record.client());
    }
    reportSize(record);
    // Goes through a copy, since a handler of WM_SIZE may create or destroy dependents. One that
    // was destroyed is no longer found and is skipped.
    for (const HWND dependent : std::vector(record.dependents)) {
        const RecordPtr child = find(dependent);
        if (child && (child->exStyle & WS_EX_FILLPARENT) != 0) arrange(*child);
    }
}

void reportSize(Record& record) {
    if (!record.created || record.dying) return;
    const std::pair now{Size{record.client()->width(), record.client()->height()}, sizeState(record)};
    // Stores the new size before sending, so that a handler which leads back here with the same
    // size doesn't get the message again. The state counts too: a window maximized without
    // changing its size is still reported.
    if (std::exchange(record.reportedSize, now) == now) return;
    SendMessage(record.handle, WM_SIZE, now.second, pointParam({now.first.cx, now.first.cy}));
}

}  // namespace window

using window::find;
using window::Placement;

void ShowWindow(HWND window, ShowCommand command) {
    const auto record = find(window);
    if (!record || record->dying) return;
    QWidget& outer = *record->outer;
    // The label is a widget of its own beside the window, so it has to be shown and hidden along
    // with it.
    if (record->label) record->label->setVisible(command != SW_HIDE);
    if (command == SW_HIDE) return outer.hide();
    // A child has no minimized or maximized state here: every command except SW_HIDE just shows
    // it.
    if (record->placement == Placement::Child || command == SW_SHOW) {
        outer.show();
    } else if (command == SW_SHOWMAXIMIZED) {
        outer.showMaximized();
    } else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) {
        outer.showMinimized();
    } else {
        outer.showNormal();
    }
    window::reportSize(*record);
}

bool IsWindowVisible(HWND window) {
    return find(window) && widgetOf(window)->isVisible();
}
bool IsIconic(HWND window) {
    return find(window) && widgetOf(window)->isMinimized();
}
bool IsWindowEnabled(HWND window) {
    // The attribute tells whether the widget itself was disabled. A child of a disabled window
    // still counts as enabled, although it gets no input.
    return find(window) && !widgetOf(window)->testAttribute(Qt::WA_ForceDisabled);
}

void EnableWindow(HWND window, bool enable) {
    const auto record = find(window);
    // No change means no WM_ENABLE.
    if (!record || IsWindowEnabled(window) == enable) return;
    if (record->label) record->label->setEnabled(enable);
    record->outer->setEnabled(enable);
    // Qt also disables the windows that this one owns, such as the progress box that is the reason for it.
    for (QWidget* owned : record->outer->findChildren<QWidget*>()) {
        // Windows that were disabled on their own account keep the attribute and stay disabled.
        if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled)) owned->setEnabled(true);
    }
    SendMessage(window, WM_ENABLE, enable ? 1 : 0);
}

void BringWindowToTop(HWND window) {
    // Only the other program can raise its window, so it is asked to. The search below then finds
    // no record and the function ends.
    if (window::isForeign(window)) PostMessage(window, WM_SYSCOMMAND, SC_RESTORE);
    const auto record = find(window);
    if (!record) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    record->outer->raise();
    if (record->placement == Placement::Document) SendMessage(record->parent, WM_MDIACTIVATE, window);
    if (record->placement == Placement::TopLevel && record->outer->isVisible())
        record->outer->activateWindow();
}

void SendWindowToBottom(HWND window) {
    if (QWidget* widget = widgetOf(window)) widget->lower();
}

void MoveWindow(HWND window, const Rect& rect) {
    const auto record = find(window);
    if (!record) return;
    // A rectangle whose right edge lies left of its left edge gets the width 0: from 10 to 5 gives
    // -5, which is raised to 0. The height is treated likewise.
    record->outer->setGeometry(rect.left, rect.top, std::max(rect.width(), 0), std::max(rect.height(), 0));
    // Arranges at once, so that the new sizes hold and WM_SIZE has been handled when the call
    // returns, without waiting for Qt's events.
    window::arrange(*record);
}

Rect GetClientRect(HWND window) {
    const auto record = find(window);
    return record ? window::toRect(record->client()->rect()) : Rect{};
}

Rect GetWindowRect(HWND window) {
    const QWidget* widget = widgetOf(window);
    if (widget == nullptr) return {};
    // The result is in screen coordinates. A window of its own includes its frame; a widget inside
    // another has none, and its corner is converted.
    return window::toRect(widget->isWindow() ? widget->frameGeometry()
                                             : QRect(widget->mapToGlobal(QPoint()), widget->size()));
}

Point ClientToScreen(HWND window, Point point) {
    const auto record = find(window);
    // For an unknown window the point comes back unchanged.
    return record ? window::toPoint(record->client()->mapToGlobal(QPoint(point.x, point.y))) : point;
}

Point ScreenToClient(HWND window, Point point) {
    const auto record = find(window);
    return record ? window::toPoint(record->client()->mapFromGlobal(QPoint(point.x, point.y))) : point;
}

HWND WindowFromPoint(Point screenPoint) {
    ensureApplication();
    // The widget found may be a part inside a control; windowOf climbs from it to the nearest one
    // that belongs to a record.
    return windowOf(QApplication::widgetAt(screenPoint.x, screenPoint.y));
}

int GetSystemMetrics(SystemMetric metric) {
    ensureApplication();
    switch (metric) {
    case SM_CXSCREEN: return QApplication::primaryScreen()->size().width();
    case SM_CYSCREEN: return QApplication::primaryScreen()->size().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return QApplication::styleHints()->mouseDoubleClickDistance();
    }
    return 0;
}

}  // namespace tamrel
