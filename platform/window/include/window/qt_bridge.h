// Where the window layer meets Qt: for the companions and hosts that are widgets. The suite never includes
// it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "window/window.h"

class QAction;
class QDialog;
class QMainWindow;
class QWidget;

namespace tamrel {

// Between the suite's ANSI text and Qt's. A character that ANSI lacks becomes "?".
TAMREL_API QString toQString(std::string_view ansi);
TAMREL_API std::string fromQString(const QString& text);

// Starts Qt unless it runs. Call it before making a widget, font or pixmap outside a window's creation.
TAMREL_API void ensureApplication();

// A window whose face is a Qt widget.
//
// The layer places, shows, enables and deletes the widget, and sends WM_SIZE, the focus messages and
// WM_KEYDOWN and WM_CHAR on its behalf. The control lives for as long as its widget, which is until the
// message loop next runs after the window's destruction, so the widget's signals may safely capture it.
class TAMREL_API Control {
public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Called once, before WM_CREATE; handle() is valid. Child windows cannot be made before WM_CREATE.
    virtual QWidget* createWidget(QWidget* parent, const WindowSpec& spec) = 0;
    // What DefWindowProc does for this window; nullopt for the usual.
    virtual std::optional<LRESULT> onMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
        return {};
    }

    // The window's text. By default it is that of the edit field inside the widget, if there is one.
    virtual std::string text() const;
    virtual void setText(std::string_view text);

    // Whether a notification code means that the user changed the control's value: Dialog::onChange follows.
    virtual bool isChange(int /*code*/) const { return false; }
    // Whether it means that the user opened an item: Dialog::onDoubleClick follows.
    virtual bool isDoubleClick(int /*code*/) const { return false; }

    // 0 once the window is destroyed.
    HWND handle() const { return handle_; }
    QWidget* widget() const { return widget_; }

protected:
    LRESULT notify(int code) const { return NotifyParent(handle_, code); }

private:
    friend struct WindowAccess;

    HWND handle_ = 0;
    QWidget* widget_ = nullptr;
    std::string text_;
};

using ControlFactory = std::unique_ptr<Control> (*)();

// Registers a class for CreateWindow and for ui::Custom. False when the name is taken.
TAMREL_API bool RegisterControlClass(std::string_view name, ControlFactory factory);

template <class T>
bool RegisterControlClass(std::string_view name) {
    return RegisterControlClass(name, []() -> std::unique_ptr<Control> { return std::make_unique<T>(); });
}

TAMREL_API Control* controlOf(HWND window);
// Null when the handle is stale or of another class.
template <class T>
T* controlOf(HWND window) {
    return dynamic_cast<T*>(controlOf(window));
}

// The whole of a window, with its frame and scroll bars; null for a stale handle. A child's widget may be
// moved into any layout or container inside its parent window, such as a page into a tab widget.
TAMREL_API QWidget* widgetOf(HWND window);
// The innermost window that holds the widget.
TAMREL_API HWND windowOf(const QWidget* widget);
// A top-level window that is no dialog, for adding tool bars and a status bar.
TAMREL_API QMainWindow* mainWindowOf(HWND window);
// A menu's item, for a tool bar to share; null when the menu has no such command.
TAMREL_API QAction* actionOf(HMENU menu, int command);

// Runs a dialog of Qt's own over `owner` and gives its result. With no display it is rejected at once, and
// in tests the driver answers it.
TAMREL_API int runModal(QDialog& dialog, HWND owner);

}  // namespace tamrel
