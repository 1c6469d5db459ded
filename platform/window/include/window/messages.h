// Message numbers, and sending, posting and waiting for messages.
//
// The whole layer belongs to the program's main thread. Nothing of it is started until the first window is
// made or the first message is waited for, and it needs no display for either.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/process.h"
#include "window/types.h"

namespace tamrel {

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;     // lParam: the creation parameter; answer -1 to refuse
constexpr UINT WM_DESTROY = 0x0002;    // the children still exist
constexpr UINT WM_SIZE = 0x0005;       // wParam: SIZE_*; lParam: the client width and height, a word each
constexpr UINT WM_ACTIVATE = 0x0006;   // wParam: WA_*
constexpr UINT WM_SETFOCUS = 0x0007;   // wParam: the window that had the focus
constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that gets the focus
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;  // lParam: const char*
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;            // by default destroys a window and cancels a dialog
constexpr UINT WM_QUERYENDSESSION = 0x0011;  // answer 0 to object
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;   // answer 0 to stay minimised
constexpr UINT WM_ERASEBKGND = 0x0014;  // by default fills what is to be painted with the class's background
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;  // wParam: whether it appears; also when a page comes to the front
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_SETCURSOR = 0x0020;      // wParam: the window; low word of lParam: HTCLIENT
constexpr UINT WM_MOUSEACTIVATE = 0x0021;  // sent before each press of a mouse button
constexpr UINT WM_DRAWITEM = 0x002B;       // wParam: control; lParam: const DRAWITEMSTRUCT*
constexpr UINT WM_MEASUREITEM = 0x002C;    // wParam: control; answer the item height, 0 for a line of text
constexpr UINT WM_DELETEITEM = 0x002D;     // wParam: control; lParam: the item's data
constexpr UINT WM_CHARTOITEM = 0x002F;     // to a list or combo box, wParam typed; answer kCharHandled or 0
constexpr UINT WM_COMPAREITEM = 0x0039;    // wParam: control; lParam: const COMPAREITEMSTRUCT*
constexpr UINT WM_NCDESTROY = 0x0082;      // the last message that a window gets
constexpr UINT WM_NCHITTEST = 0x0084;      // lParam: a screen point; answers HT*
constexpr UINT WM_GETDLGCODE = 0x0087;     // answer DLGC_*
constexpr UINT WM_KEYDOWN = 0x0100;        // wParam: VK_*; lParam: 1, with kKeyRepeated and kKeyReleased
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;        // wParam: an ANSI character; follows its WM_KEYDOWN
constexpr UINT WM_INITDIALOG = 0x0110;  // the controls exist, and the dialog is not yet shown
constexpr UINT WM_COMMAND = 0x0111;     // wParam: command or control; lParam: see commandParam()
constexpr UINT WM_SYSCOMMAND = 0x0112;  // wParam: SC_*
constexpr UINT WM_TIMER = 0x0113;       // wParam: the timer
constexpr UINT WM_HSCROLL = 0x0114;     // wParam: SB_*; lParam: the thumb's position, in full width
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;  // wParam: the menu, about to open or to take a shortcut key
constexpr UINT WM_MENUSELECT = 0x011F;     // wParam: the command under the pointer, 0 when the menu closes
constexpr UINT WM_MOUSEMOVE = 0x0200;      // wParam: MK_*; lParam: a client point, see pointFromParam()
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // in place of the second press, with CS_DBLCLKS
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MDIDESTROY = 0x0221;    // to an MDI client; wParam: the child
constexpr UINT WM_MDIACTIVATE = 0x0222;   // to a client: wParam the child; to a child: whether it is active
constexpr UINT WM_MDIRESTORE = 0x0223;    // to an MDI client; wParam: the child
constexpr UINT WM_MDINEXT = 0x0224;       // to an MDI client
constexpr UINT WM_MDITILE = 0x0226;       // to an MDI client
constexpr UINT WM_MDICASCADE = 0x0227;    // to an MDI client
constexpr UINT WM_MDIGETACTIVE = 0x0229;  // to an MDI client; answers the active child
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_USER = 0x0400;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTBORDER = 18;

// A window in a dialog always gets the arrow keys and characters; Tab, Enter and Esc only when it asks.
constexpr LRESULT DLGC_WANTARROWS = 0x01;
constexpr LRESULT DLGC_WANTTAB = 0x02;
constexpr LRESULT DLGC_WANTALLKEYS = 0x04;

constexpr LRESULT kCharHandled = -2;
constexpr LPARAM kKeyRepeated = LPARAM{1} << 30;
constexpr LPARAM kKeyReleased = LPARAM{1} << 31;

// The long parameter of WM_COMMAND: the control that notifies and its code. Both are 0 for a menu command.
constexpr LPARAM commandParam(HWND control, int code) {
    return MAKELONG(control, static_cast<unsigned>(code));
}
constexpr HWND commandControl(LPARAM lParam) {
    return LOWORD(static_cast<std::uint64_t>(lParam));
}
constexpr int commandCode(LPARAM lParam) {
    return HIWORD(static_cast<std::uint64_t>(lParam));
}

struct MSG {
    HWND hwnd = 0;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0;  // the tick count when it was posted
    Point pt{};              // the pointer on the screen when it was posted
};

// As a receiver: every top-level window. A post reaches those of all the workstation's programs, a send
// only those of this program.
constexpr HWND HWND_BROADCAST = 0xFFFF;

// Calls the window's procedure and gives its answer; 0 for a stale handle or another program's window.
TAMREL_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues the message; false for a stale handle. To another program only the numbers travel, never what a
// pointer leads to. A registered message arrives under that program's number for the same name.
TAMREL_API bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Posts an atom as the word parameter, to a window of any program. One count of the atom passes to the
// receiver, who deletes it; when the post fails it stays with the caller.
TAMREL_API bool PostAtomMessage(HWND window, UINT message, ATOM atom, LPARAM lParam = 0);

// Makes the message loop end once the queue is empty. Modal dialogs on the way out are cancelled.
TAMREL_API void PostQuitMessage(int exitCode = 0);

// Which messages to look at; by default, all.
struct MessageFilter {
    HWND window = 0;  // with its children
    UINT first = 0;
    UINT last = ~0U;
};

enum PeekMode { PM_NOREMOVE, PM_REMOVE };

// The next message, without waiting: posted messages and input in their order, then WM_QUIT, WM_PAINT and
// WM_TIMER. Controls and dialogs do their own work meanwhile, so there is no translating step.
TAMREL_API std::optional<MSG> PeekMessage(PeekMode mode = PM_REMOVE, const MessageFilter& filter = {});
// Sleeps until there is a message and takes it; false when it is WM_QUIT.
TAMREL_API bool GetMessage(MSG& message, const MessageFilter& filter = {});
// Sleeps until something happens: input, a post, a timer that falls due, a watched descriptor.
TAMREL_API void WaitMessage();
TAMREL_API LRESULT DispatchMessage(const MSG& message);

// A program's main loop; gives the exit code of PostQuitMessage.
TAMREL_API int RunMessageLoop();
// Dispatches whatever waits, and returns: keeps windows alive during long work. WM_QUIT stays queued.
TAMREL_API void PumpMessages();
// Dispatches messages, sleeping between them, until `done` holds; false when WM_QUIT comes first, which
// stays queued.
TAMREL_API bool PumpMessagesUntil(const std::function<bool()>& done);

// The number, from 0xC000 up, that stands for a name for the life of the program. Case is ignored.
TAMREL_API UINT RegisterWindowMessage(std::string_view name);

// Starts or restarts a repeating WM_TIMER. Timers follow the platform's clock, so tests can move them; a
// timer that is late fires once. They end with their window.
TAMREL_API bool SetTimer(HWND window, int timer, std::chrono::milliseconds interval);
TAMREL_API bool KillTimer(HWND window, int timer);

// While it lives, the message loop calls `onReadable` whenever the descriptor can be read or has been closed
// by its peer. The call is never nested in itself, and may destroy the watch.
class TAMREL_API DescriptorWatch {
public:
    DescriptorWatch(int descriptor, std::function<void()> onReadable);
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Keeps a program that was started and is not waited for until it ends; then, from the message loop, collects
// it, so that it leaves no zombie, and calls `onEnd` with its exit status.
TAMREL_API void WatchProgram(Process process, std::function<void(int exitStatus)> onEnd = {});

// While it lives, a signal that asks the program to end posts WM_QUIT, so that dialogs are cancelled and the
// program cleans up after itself.
class TAMREL_API QuitOnTermination {
public:
    QuitOnTermination();

private:
    std::optional<DescriptorWatch> watch_;
};

// Asks this program's top-level windows with WM_QUERYENDSESSION, and tells them the outcome with
// WM_ENDSESSION; true when all agreed. It also happens by itself when the desktop session ends.
TAMREL_API bool EndSession();

}  // namespace tamrel
