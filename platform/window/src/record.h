// What the layer knows of each window, and the table that leads from handles and widgets to it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "base/text.h"
#include "window/qt_bridge.h"

namespace tamrel {

// The layer's way to the private parts of Window and Control.
struct WindowAccess {
    static void bind(Window& object, HWND handle) { object.handle_ = handle; }
    static void bind(Control& control, HWND handle, QWidget* widget) {
        control.handle_ = handle;
        control.widget_ = widget;
    }
    static LRESULT deliver(Window& object, const MSG& message) {
        return object.onMessage(message.message, message.wParam, message.lParam);
    }
};

namespace window {

class ClientView;

// Handles from here up stand for the windows of other programs.
constexpr HWND kFirstForeignHandle = 0xF000;

enum class Placement { TopLevel, Child, Document };

// A window has either a control or a client view. Its widgets outlive its handle.
struct Record {
    ~Record() { delete outer.data(); }

    // The widget that holds the children, and whose size is that of the client area.
    QWidget* client() const;

    HWND handle = 0;
    WindowClass windowClass;  // its procedure is the window's present one, and never null
    Placement placement = Placement::TopLevel;
    HWND parent = 0;
    std::vector<HWND> dependents;  // children and owned windows
    UINT style = 0;
    UINT exStyle = 0;
    int id = 0;
    std::string text;
    HMENU menu = 0;
    std::map<int, LPARAM> extras;
    std::map<std::string, LPARAM, LessIgnoringCase> properties;

    std::list<WindowFilter> filters;
    Window* object = nullptr;
    std::unique_ptr<Window> ownedObject;

    std::unique_ptr<Control> control;
    ClientView* view = nullptr;
    QWidget* face = nullptr;  // the control's widget or the view
    QPointer<QWidget> outer;  // the face, or the frame around it
    QPointer<QWidget> label;  // is enabled and shown along with the window

    bool created = false;
    bool dying = false;
    bool keyPassedOn = false;  // the last key message reached the default procedure
    int callsInProgress = 0;
    std::optional<std::pair<Size, WPARAM>> reportedSize;
};

using RecordPtr = std::shared_ptr<Record>;

// Null for a stale handle. Holding the result keeps the record, though not the window, through a message.
RecordPtr find(HWND window);
// The window whose outer widget or face this is.
RecordPtr findByWidget(const QObject* widget);
std::vector<RecordPtr> allRecords();

// Gives the record a handle; false when there is none left.
bool enrol(const RecordPtr& record);
void enrolWidgets(const Record& record);
// Makes the handle stale. The widgets stay until reclaimRetired(), since Qt may still be inside them.
void retire(const RecordPtr& record);
void reclaimRetired();

// Lets go of the filters and the object of a destroyed window, unless a message is still inside them.
void releaseHandlers(Record& record);

// What a window is made of, beyond what its class says.
struct Parts {
    Window* object = nullptr;
    std::unique_ptr<Control> control{};  // with it, the class name need not be registered
    bool document = false;
};
HWND createWindow(const WindowSpec& spec, Parts parts);

// Brings the layout of a window up to date, which Qt puts off while it is hidden, and reports a new size.
void arrange(Record& record);
// Sends WM_SIZE if the client area or the window's state has changed since the last one.
void reportSize(Record& record);

inline QRect toQRect(const Rect& rect) {
    return {rect.left, rect.top, rect.width(), rect.height()};
}
inline Rect toRect(const QRect& rect) {
    return Rect::at(rect.x(), rect.y(), rect.width(), rect.height());
}
inline Point toPoint(const QPoint& point) {
    return {point.x(), point.y()};
}

}  // namespace window
}  // namespace tamrel
