// The way of a message through a window's filters, object, procedure and defaults.
#include <QWidget>

#include "base/scope_exit.h"
#include "src/client_view.h"
#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/peers.h"
#include "src/record.h"
#include "src/window_events.h"

namespace tamrel {
namespace window {
namespace {

// Filters are asked first, the latest one ahead, and an answer ends the walk. An object then takes
// the place of the procedure, and Window::onMessage() calls that procedure for what it leaves
// over.
LRESULT deliver(Record& record, const MSG& message) {
    for (const WindowFilter& filter : record.filters) {
        if (const auto answer = filter(message)) return *answer;
        // The filter may have destroyed the window, and then nothing further along may see the
        // message.
        if (!find(message.hwnd)) return 0;
    }
    if (record.object != nullptr) return WindowAccess::deliver(*record.object, message);
    return record.windowClass.procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

void storeText(Record& record, std::string_view text) {
    // A control holds its text itself; record.text serves the other windows.
    if (record.control) {
        record.control->setText(text);
    } else {
        record.text = text;
    }
    if (record.placement != Placement::Child) record.outer->setWindowTitle(toQString(text));
    if (record.created && isAnnounced(record)) announceWindows();
}

LRESULT hitTest(HWND window, Point screenPoint) {
    // Each rectangle needs the point in its own coordinates: the client area's here, the screen's
    // below.
    if (GetClientRect(window).contains(ScreenToClient(window, screenPoint))) return HTCLIENT;
    return GetWindowRect(window).contains(screenPoint) ? HTBORDER : HTNOWHERE;
}

void runSystemCommand(HWND window, WPARAM command) {
    if (command == SC_CLOSE) SendMessage(window, WM_CLOSE);
    if (command == SC_MINIMIZE) ShowWindow(window, SW_MINIMIZE);
    if (command == SC_RESTORE) BringWindowToTop(window);
}

}  // namespace

bool mayEndSession() {
    // The first refusal ends the round, so later windows may not be asked. A window that vanished
    // while answering counts as agreeing.
    return std::ranges::all_of(GetChildWindows(0), [](HWND window) {
        return SendMessage(window, WM_QUERYENDSESSION) != 0 || !IsWindow(window);
    });
}

}  // namespace window

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        // A window that an earlier receiver destroyed is no longer found, and its message comes to
        // nothing.
        for (const HWND each : GetChildWindows(0)) SendMessage(each, message, wParam, lParam);
        return 0;
    }
    const auto record = window::find(window);
    if (!record) return 0;
    window::interruptWait();
    window::holdRetiredWidgets(true);
    ++record->callsInProgress;
    // Tied to the scope, so that the count and the hold on retired widgets are undone on an
    // exception too. The count goes down first and no longer includes this call when
    // releaseHandlers() runs.
    const ScopeExit finish([&] {
        --record->callsInProgress;
        if (record->dying) window::releaseHandlers(*record);
        window::holdRetiredWidgets(false);
    });
    return window::deliver(*record, {window, message, wParam, lParam});
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto record = window::find(window);
    if (!record) return 0;
    if (record->control) {
        // An empty answer means that the defaults below still apply.
        if (const auto answer = record->control->onMessage(message, wParam, lParam)) return *answer;
    }
    switch (message) {
    case WM_SETTEXT: window::storeText(*record, textOf(fromParam<const char>(lParam))); return 1;
    // A window that wants to stay open has to answer WM_CLOSE itself and not pass it on to here.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND: window::runSystemCommand(window, wParam); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return 1;
    case WM_NCHITTEST: return window::hitTest(window, pointFromParam(lParam));
    case WM_SETCURSOR: SetCursor(record->windowClass.cursor); return 1;
    case WM_PAINT:
        if (record->view != nullptr) record->view->paintByDefault();
        return 0;
    case WM_ERASEBKGND:
        if (record->view != nullptr) record->view->eraseBackground();
        return 1;
    case WM_KEYDOWN:
    // A key that gets this far was used by no one before, and the flag records that.
    case WM_CHAR: record->keyPassedOn = true; return 0;
    default: return 0;
    }
}

LRESULT NotifyParent(HWND window, int code) {
    const auto record = window::find(window);
    // A window that is being destroyed no longer reports to its parent.
    if (!record || record->dying) return 0;
    return SendMessage(record->parent, WM_COMMAND, static_cast<WPARAM>(record->id),
                       commandParam(window, code));
}

bool EndSession() {
    const bool agreed = window::mayEndSession();
    // This goes out after a refusal as well, with 0, so windows that had agreed learn that the
    // session goes on.
    SendMessage(HWND_BROADCAST, WM_ENDSESSION, agreed ? 1 : 0);
    return agreed;
}

WNDPROC GetWindowProc(HWND window) {
    const auto record = window::find(window);
    return record ? record->windowClass.procedure : nullptr;
}

WNDPROC SetWindowProc(HWND window, WNDPROC procedure) {
    const auto record = window::find(window);
    // The caller gets the old procedure and can chain to it. For a window with an object, this
    // replaces what Window::onMessage() falls back on.
    return record && procedure != nullptr ? std::exchange(record->windowClass.procedure, procedure) : nullptr;
}

bool SubclassWindow(HWND window, WindowFilter filter) {
    const auto record = window::find(window);
    // deliver() calls filters without testing them, so an empty one is turned away here.
    if (!record || !filter) return false;
    record->filters.push_front(std::move(filter));
    return true;
}

Window::~Window() {
    // The link is cut first, because messages sent during DestroyWindow() would otherwise reach an
    // object whose derived part is already gone.
    if (const auto record = window::find(handle_)) record->object = nullptr;
    DestroyWindow(handle_);
}

HWND Window::create(const WindowSpec& spec) {
    // An object that already has a window gets no second one.
    return handle_ != 0 ? HWND{0} : window::createWindow(spec, {.object = this});
}

void Window::destroy() {
    DestroyWindow(handle_);
}

bool Window::attach(HWND window, std::unique_ptr<Window> object) {
    const auto record = window::find(window);
    // On refusal the parameter still owns the object and deletes it on return.
    if (!record || record->object != nullptr || !object || object->handle_ != 0) return false;
    object->handle_ = window;
    // The raw pointer has to be taken before the move below empties object.
    record->object = object.get();
    record->ownedObject = std::move(object);
    return true;
}

Window* Window::objectOf(HWND window) {
    const auto record = window::find(window);
    return record ? record->object : nullptr;
}

LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may delete this object.
    const HWND window = handle_;
    // Paint and command handlers that return true end the matter; after creation, destruction,
    // size and timer handlers the procedure still gets its turn.
    switch (message) {
    case WM_CREATE:
        if (!onCreate(lParam)) return -1;
        break;
    case WM_DESTROY: onDestroy(); break;
    case WM_SIZE:
        if (const Point size = pointFromParam(lParam); wParam != SIZE_MINIMIZED) onSize({size.x, size.y});
        break;
    case WM_TIMER: onTimer(static_cast<int>(wParam)); break;
    case WM_PAINT:
        if (onPaint()) return 0;
        break;
    case WM_COMMAND:
        if (onCommand(static_cast<int>(wParam), commandCode(lParam))) return 0;
        break;
    default: break;
    }
    // Looked up only now, since a handler may have replaced the procedure or destroyed the window.
    // In the latter case it is null and the answer is 0.
    const WNDPROC procedure = GetWindowProc(window);
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace tamrel
