// Keyboard, mouse, focus, cursors, the caret and the clipboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "window/messages.h"
#include "window/types.h"

namespace tamrel {

// Virtual keys. A letter or digit is its upper-case character.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;  // F2 to F12 follow
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_OEM_2 = 0xBF;  // the slash

// The buttons and keys that are held; the word parameter of the mouse messages.
constexpr UINT MK_LBUTTON = 0x01;
constexpr UINT MK_RBUTTON = 0x02;
constexpr UINT MK_SHIFT = 0x04;
constexpr UINT MK_CONTROL = 0x08;
constexpr UINT MK_ALT = 0x20;

// Whether a mouse button, Shift, Ctrl or Alt was held when the input that is being handled happened.
TAMREL_API bool IsKeyDown(int virtualKey);
// Where on the screen the pointer was then, and where it is now.
TAMREL_API Point GetMessagePos();
TAMREL_API Point GetCursorPos();

// Gives the window that had the focus.
TAMREL_API HWND SetFocus(HWND window);
TAMREL_API HWND GetFocus();
TAMREL_API HWND GetActiveWindow();

// While a window, even a hidden one, has the capture, it gets all the program's mouse messages.
TAMREL_API void SetCapture(HWND window);
TAMREL_API void ReleaseCapture();
TAMREL_API HWND GetCapture();

enum HookKind { WH_KEYBOARD, WH_MOUSE };

// While it lives, sees the program's key or mouse input before any window does, the newest hook first.
// The function answers true to swallow the input.
class TAMREL_API InputHook {
public:
    InputHook(HookKind kind, std::function<bool(const MSG&)> hook);
    ~InputHook();
    InputHook(const InputHook&) = delete;
    InputHook& operator=(const InputHook&) = delete;
};

// Cursors are the desktop's own; their handles need no loading or freeing.
constexpr HCURSOR IDC_ARROW = 32512;
constexpr HCURSOR IDC_IBEAM = 32513;
constexpr HCURSOR IDC_WAIT = 32514;
constexpr HCURSOR IDC_CROSS = 32515;
constexpr HCURSOR IDC_ICON = 32641;  // something is being dragged
constexpr HCURSOR IDC_SIZEWE = 32644;
constexpr HCURSOR IDC_NO = 32648;
constexpr HCURSOR IDC_HAND = 32649;         // also over a margin that selects whole lines
constexpr HCURSOR IDC_APPSTARTING = 32650;  // busy in the background

// Holds until the pointer next moves without a capture, when WM_SETCURSOR chooses anew. Gives the previous
// one.
TAMREL_API HCURSOR SetCursor(HCURSOR cursor);
TAMREL_API HCURSOR GetCursor();

// Shows the hourglass while it lives, except over a dialog or message box that opens meanwhile. It does not
// start the window system.
class TAMREL_API WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The program has one caret. It starts hidden, each HideCaret needs its ShowCaret, and it lies above the
// window's picture, so drawing need not hide it.
TAMREL_API void CreateCaret(HWND window, int width, int height);
TAMREL_API void DestroyCaret();
TAMREL_API void ShowCaret(HWND window);
TAMREL_API void HideCaret(HWND window);
TAMREL_API void SetCaretPos(Point position);
// Where the caret shows in the window; empty when it is hidden or elsewhere.
TAMREL_API Rect GetCaretRect(HWND window);

// The clipboard's text (CF_TEXT), with CR LF between lines; other programs see it in their own convention.
TAMREL_API void SetClipboardText(std::string_view text);
TAMREL_API std::string GetClipboardText();
// The same in UTF-8, for text in several character sets (CF_UNICODETEXT).
TAMREL_API void SetClipboardUnicodeText(std::string_view utf8);
TAMREL_API std::string GetClipboardUnicodeText();
// What GetClipboardUnicodeText would give back of that text. The host's line end is LF alone, so a lone
// LF comes back after a CR, and one CR before an LF is lost.
TAMREL_API std::string WithClipboardLineEnds(std::string_view utf8);

}  // namespace tamrel
