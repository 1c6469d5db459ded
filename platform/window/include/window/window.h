// Window classes, windows and their children.
//
// A window is a handle with a procedure. A message passes, in this order, the filters of SubclassWindow, the
// window's Window object, its procedure and DefWindowProc, for as long as each hands it on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/color.h"
#include "window/input.h"
#include "window/messages.h"
#include "window/types.h"

namespace tamrel {

class Window;

// ---- Classes ----

constexpr UINT CS_VREDRAW = 0x0001;  // repaint everything when the height changes
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_GLOBALCLASS = 0x4000;  // every class is known to the whole program

struct WindowClass {
    std::string name{};
    WNDPROC procedure = nullptr;  // null: DefWindowProc
    // When set, makes the object that each window of the class owns, before WM_CREATE.
    std::unique_ptr<Window> (*makeObject)(LPARAM creationParameter) = nullptr;
    UINT style = 0;
    Icon icon{};
    HCURSOR cursor = IDC_ARROW;
    SystemColor background = COLOR_WINDOW;
};

// Class names ignore case. Registering fails when the name is taken, unregistering while a window of the
// class exists. A plug-in unregisters its classes before it is unloaded.
TAMREL_API bool RegisterClass(const WindowClass& windowClass);
TAMREL_API bool UnregisterClass(std::string_view name);
TAMREL_API bool IsClassRegistered(std::string_view name);

// ---- Life ----

constexpr UINT WS_CHILD = 0x40000000;
constexpr UINT WS_VISIBLE = 0x10000000;
constexpr UINT WS_DISABLED = 0x08000000;
constexpr UINT WS_CAPTION = 0x00C00000;  // every top-level window and MDI child has one
constexpr UINT WS_BORDER = 0x00800000;
constexpr UINT WS_VSCROLL = 0x00200000;
constexpr UINT WS_HSCROLL = 0x00100000;
constexpr UINT WS_GROUP = 0x00020000;
constexpr UINT WS_TABSTOP = 0x00010000;
// The low word of a style belongs to the window's class.

constexpr UINT WS_EX_ACCEPTFILES = 0x0010;
constexpr UINT WS_EX_FILLPARENT = 0x8000;  // a child that always covers its parent's client area

struct WindowSpec {
    std::string className{};  // empty: a plain window with the default procedure
    std::string text{};
    UINT style = 0;
    UINT exStyle = 0;
    Rect rect{};      // in the parent's client area; empty for a top-level window: a default place and size
    HWND parent = 0;  // with WS_CHILD the parent, else the owner
    int id = 0;
    LPARAM parameter = 0;  // the long parameter of WM_CREATE
};

// 0 when the class or the parent does not exist, or WM_CREATE refuses.
TAMREL_API HWND CreateWindow(const WindowSpec& spec);
// Destroys the window with its children and the windows that it owns. Safe inside its own procedure.
TAMREL_API bool DestroyWindow(HWND window);
TAMREL_API bool IsWindow(HWND window);
TAMREL_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// False when the program runs without a screen. Windows then work, but nobody sees them.
TAMREL_API bool HasDisplay();

// ---- Relatives ----

// The parent of a child window, the owner of any other.
TAMREL_API HWND GetParent(HWND window);
TAMREL_API HWND GetTopLevelWindow(HWND window);
// Whether `window` lies inside `parent`, at any depth.
TAMREL_API bool IsChild(HWND parent, HWND window);
// In the order of their creation. GetChildWindows(0) gives this program's top-level windows.
TAMREL_API std::vector<HWND> GetChildWindows(HWND parent);
TAMREL_API std::vector<HWND> GetDescendantWindows(HWND parent);
TAMREL_API HWND GetDlgItem(HWND parent, int id);
TAMREL_API int GetDlgCtrlID(HWND window);
// Sends the window's parent a WM_COMMAND with the window's id and a notification code.
TAMREL_API LRESULT NotifyParent(HWND window, int code);

// A top-level window of this program or, failing that, of another program of the workstation. Case is
// ignored, and an empty argument matches anything. Another program's window serves only for IsWindow,
// GetClassName, GetWindowText, BringWindowToTop and posting.
TAMREL_API HWND FindWindow(std::string_view className, std::string_view title = {});
// The innermost visible window of this program at a point of the screen.
TAMREL_API HWND WindowFromPoint(Point screenPoint);

// ---- Attributes ----

TAMREL_API std::string GetClassName(HWND window);
TAMREL_API bool IsWindowOfClass(HWND window, std::string_view className);
TAMREL_API UINT GetWindowStyle(HWND window);
TAMREL_API UINT GetWindowExStyle(HWND window);
TAMREL_API std::string GetWindowText(HWND window);
TAMREL_API void SetWindowText(HWND window, std::string_view text);
TAMREL_API void SetWindowIcon(HWND window, Icon icon);

// Extra slots, each as wide as a pointer, named by any number; a slot never set reads 0. Setting gives the
// value that was there.
TAMREL_API LPARAM GetWindowLong(HWND window, int slot);
TAMREL_API LPARAM SetWindowLong(HWND window, int slot, LPARAM value);

// Properties are slots with names, which ignore case. Removing gives the value that was there.
TAMREL_API bool SetProp(HWND window, std::string_view name, LPARAM value);
TAMREL_API LPARAM GetProp(HWND window, std::string_view name);
TAMREL_API LPARAM RemoveProp(HWND window, std::string_view name);

// ---- Subclassing ----

TAMREL_API WNDPROC GetWindowProc(HWND window);
// Gives the previous procedure, to which the new one hands what it does not answer; null for a stale handle.
TAMREL_API WNDPROC SetWindowProc(HWND window, WNDPROC procedure);

// A filter sees the window's messages first, and answers or gives nullopt to hand the message on. It lives,
// with all that it holds, until the window is destroyed. A key that a filter answers does not reach a
// control.
using WindowFilter = std::function<std::optional<LRESULT>(const MSG&)>;
TAMREL_API bool SubclassWindow(HWND window, WindowFilter filter);

// ---- Showing and placing ----

enum ShowCommand {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

TAMREL_API void ShowWindow(HWND window, ShowCommand command = SW_SHOW);
// Whether the window and all its parents are shown.
TAMREL_API bool IsWindowVisible(HWND window);
TAMREL_API bool IsIconic(HWND window);
TAMREL_API void EnableWindow(HWND window, bool enable);
// The window's own state, whatever its parents' is.
TAMREL_API bool IsWindowEnabled(HWND window);
// Raises the window; a top-level window or MDI child is also restored and activated.
TAMREL_API void BringWindowToTop(HWND window);
TAMREL_API void SendWindowToBottom(HWND window);

// The rectangle lies in the parent's client area, for a top-level window on the screen. WM_SIZE is sent
// before the call returns.
TAMREL_API void MoveWindow(HWND window, const Rect& rect);
TAMREL_API Rect GetClientRect(HWND window);
// On the screen.
TAMREL_API Rect GetWindowRect(HWND window);
TAMREL_API Point ClientToScreen(HWND window, Point point);
TAMREL_API Point ScreenToClient(HWND window, Point point);

enum SystemMetric { SM_CXSCREEN, SM_CYSCREEN, SM_CXVSCROLL, SM_CYHSCROLL, SM_CXDOUBLECLK, SM_CYDOUBLECLK };
TAMREL_API int GetSystemMetrics(SystemMetric metric);

// ---- Painting (the drawing itself is in drawing.h) ----

// Marks a part of the client area, or all of it, for a WM_PAINT when the queue is next empty.
TAMREL_API void InvalidateRect(HWND window, const std::optional<Rect>& rect = {}, bool erase = true);
TAMREL_API void ValidateRect(HWND window, const std::optional<Rect>& rect = {});
// The bounds of what waits to be painted.
TAMREL_API Rect GetUpdateRect(HWND window);
// Sends WM_PAINT at once when anything waits to be painted, even to a hidden window.
TAMREL_API void UpdateWindow(HWND window);

// ---- Scroll bars ----

enum ScrollBar { SB_HORZ, SB_VERT };

// The word parameter of WM_HSCROLL and WM_VSCROLL. The mouse wheel arrives as line steps.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;
/// The long parameter of a line step that comes from the wheel.
constexpr LPARAM kScrolledByWheel = -1;

struct ScrollRange {
    int minimum = 0;
    int maximum = 0;
    friend constexpr bool operator==(ScrollRange, ScrollRange) = default;
};

// An empty range hides the bar and any other shows it; WM_SIZE follows when the client area changes. `page`
// sizes the thumb, 0 leaves that to the bar. The thumb stays only where SetScrollPos puts it.
TAMREL_API void SetScrollRange(HWND window, ScrollBar bar, int minimum, int maximum, int page = 0);
TAMREL_API ScrollRange GetScrollRange(HWND window, ScrollBar bar);
TAMREL_API void SetScrollPos(HWND window, ScrollBar bar, int position);
TAMREL_API int GetScrollPos(HWND window, ScrollBar bar);
TAMREL_API void ShowScrollBar(HWND window, ScrollBar bar, bool show);
TAMREL_API void EnableScrollBar(HWND window, ScrollBar bar, bool enable);

// ---- Documents in a frame ----

// Makes the client that fills a top-level window and holds its documents; it answers the WM_MDI* messages.
TAMREL_API HWND CreateMDIClient(HWND frame);
// Makes, shows and activates a document window; `spec.parent` is the client. Closing it sends WM_CLOSE.
TAMREL_API HWND CreateMDIChild(const WindowSpec& spec);

// ---- Windows as objects ----

// The behaviour of a window as a class. Either the object owns its window (create), or the window owns the
// object (attach, WindowClass::makeObject) and deletes it once its last message has been answered.
//
// A destructor cannot reach the overrides of a derived class. An object that owns its window and needs
// onDestroy calls destroy() in its own destructor.
class TAMREL_API Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND create(const WindowSpec& spec);
    void destroy();
    // False when the handle is stale or has an object already.
    static bool attach(HWND window, std::unique_ptr<Window> object);

    // The object of a window; null when it has none of that class.
    template <class T>
    static T* of(HWND window) {
        return dynamic_cast<T*>(objectOf(window));
    }

    // 0 before the window is made and after it is destroyed.
    HWND handle() const { return handle_; }

protected:
    // Calls the handlers below and then, except for WM_PAINT and WM_COMMAND when they were handled, the
    // window's procedure. An override passes on to it whatever it does not answer.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // False refuses the creation.
    virtual bool onCreate(LPARAM /*parameter*/) { return true; }
    virtual void onDestroy() {}
    // Not called for a minimised window.
    virtual void onSize(Size /*client*/) {}
    virtual void onTimer(int /*timer*/) {}
    // Both answer whether they handled it.
    virtual bool onPaint() { return false; }
    virtual bool onCommand(int /*id*/, int /*code*/) { return false; }

private:
    friend struct WindowAccess;
    static Window* objectOf(HWND window);

    HWND handle_ = 0;
};

}  // namespace tamrel
