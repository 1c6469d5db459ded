#include "src/window_events.h"

#include <QApplication>
#include <QWindowStateChangeEvent>

#include "src/message_queue.h"
#include "src/record.h"

namespace tamrel::window {
namespace {

void onStateChange(Record& record, const QWindowStateChangeEvent& event) {
    const bool opened = event.oldState().testFlag(Qt::WindowMinimized) && !record.outer->isMinimized();
    if (opened && SendMessage(record.handle, WM_QUERYOPEN) == 0) {
        PostMessage(record.handle, WM_SYSCOMMAND, SC_MINIMIZE);
    }
    reportSize(record);
}

void onActivation(Record& record, bool active) {
    if (record.placement != Placement::TopLevel) return;
    SendMessage(record.handle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
    if (active && !record.dying && record.view != nullptr && record.outer->focusWidget() == nullptr) {
        SetFocus(record.handle);
    }
}

void announceNewColors() {
    for (const HWND window : GetDescendantWindows(0)) {
        PostMessage(window, WM_SYSCOLORCHANGE);
        InvalidateRect(window);
    }
}

class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == parent()) return onApplicationEvent(*event);
        switch (event->type()) {
        case QEvent::Close:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange: break;
        default: return false;
        }
        const RecordPtr record = findByWidget(receiver);
        return record && record->created && !record->dying && onWindowEvent(*record, receiver, *event);
    }

private:
    static bool onApplicationEvent(const QEvent& event) {
        if (event.type() == QEvent::ApplicationPaletteChange) announceNewColors();
        if (event.type() != QEvent::Quit) return false;
        SendMessage(HWND_BROADCAST, WM_ENDSESSION, 1);
        PostQuitMessage();
        return true;
    }

    static bool onWindowEvent(Record& record, const QObject* receiver, QEvent& event) {
        if (event.type() == QEvent::Resize && record.control && receiver == record.face) reportSize(record);
        if (receiver != record.outer) return false;
        switch (event.type()) {
        case QEvent::Close:
            // Whether the window closes is for its procedure to say.
            event.ignore();
            PostMessage(record.handle, WM_SYSCOMMAND, SC_CLOSE);
            return true;
        case QEvent::Show:
        case QEvent::Hide:
            if (!event.spontaneous()) SendMessage(record.handle, WM_SHOWWINDOW, event.type() == QEvent::Show);
            wakeMessageLoop();
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: onActivation(record, event.type() == QEvent::WindowActivate); break;
        case QEvent::WindowStateChange:
            onStateChange(record, static_cast<QWindowStateChangeEvent&>(event));
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void watchWindows() {
    qApp->installEventFilter(new WindowWatcher(qApp));
}

}  // namespace tamrel::window
