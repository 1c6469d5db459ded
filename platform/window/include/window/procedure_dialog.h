#pragma once

#include <utility>

#include "window/dialog.h"

namespace tamrel {

// A dialog whose library exports its procedure. Every message goes to that procedure, which passes it to
// dispatch() and so to the handlers of the class.
class ProcedureDialog : public Dialog {
public:
    // 0 for a window that is no dialog of the class `Kind`.
    template <class Kind>
    static LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ProcedureDialog* dialog = Window::of<Kind>(window);
        return dialog != nullptr ? dialog->Dialog::onMessage(message, wParam, lParam) : 0;
    }

protected:
    ProcedureDialog(DialogTemplate layout, WNDPROC procedure)
        : Dialog(std::move(layout)), procedure_(procedure) {}

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) final {
        return procedure_(handle(), message, wParam, lParam);
    }

    WNDPROC procedure_;
};

}  // namespace tamrel
