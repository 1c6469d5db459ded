// Starting Qt, and what all modal things share.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "window/qt_bridge.h"

namespace tamrel::window {

// The one T, which is never destroyed: when the program exits, Qt and the plug-ins that such state refers to
// are taken down in no order that could be relied on.
template <class T>
T& lasting() {
    static T* const instance = new T;
    return *instance;
}

bool isApplicationStarted();

// The visible top-level widget over which something owned by `owner` belongs; may be null.
QWidget* ownerWidget(HWND owner);

// Lasts while the program waits for the user in a dialog, box or menu: sets the hourglass and the capture
// aside, and gives the activation back at the end.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int suspendedWaits_;
    QPointer<QWidget> previouslyActive_;
};

// runModal, with the call by which the test driver answers this kind of dialog.
int runModalWith(QDialog& dialog, HWND owner, const std::function<void()>& automate);

// Text with any convention of line ends, as Qt wants it; and back, with CR LF.
QString toQtLines(std::string_view text);
std::string fromQtLines(const QString& text);

}  // namespace tamrel::window
