// Qt's key and mouse events as messages.
#include <QKeyEvent>

#include "src/automation.h"
#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/record.h"

namespace tamrel::window {
namespace {

constexpr int kFunctionKeys = 12;
constexpr char kDeleteCharacter = 0x7F;

// Read in both directions, and the first match wins, so order matters where a virtual key occurs
// twice: toQtKey gives Key_Tab for VK_TAB and Key_Return for VK_RETURN, while Key_Backtab and
// Key_Enter are only translated from Qt.
constexpr std::pair<int, Qt::Key> kNamedKeys[] = {
    {VK_BACK, Qt::Key_Backspace},  {VK_TAB, Qt::Key_Tab},       {VK_TAB, Qt::Key_Backtab},
    {VK_RETURN, Qt::Key_Return},   {VK_RETURN, Qt::Key_Enter},  {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},      {VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},     {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},         {VK_HOME, Qt::Key_Home},     {VK_LEFT, Qt::Key_Left},
    {VK_UP, Qt::Key_Up},           {VK_RIGHT, Qt::Key_Right},   {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete}, {VK_OEM_2, Qt::Key_Slash},
};

// These have the same code on both sides.
bool isLetterOrDigit(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

int toVirtualKey(int key) {
    if (isLetterOrDigit(key)) return key;
    // Both sides number the function keys in sequence, so Key_F5 becomes VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    for (const auto& [virtualKey, qtKey] : kNamedKeys) {
        if (qtKey == key) return virtualKey;
    }
    return 0;
}

// A second press that Qt reports as a double click becomes an ordinary button-down message for a
// window that does not want double clicks, so no press is lost to it.
UINT buttonMessage(const QMouseEvent& event, bool wantsDoubleClicks) {
    if (event.button() != Qt::LeftButton && event.button() != Qt::RightButton) return WM_NULL;
    const bool left = event.button() == Qt::LeftButton;
    if (event.type() == QEvent::MouseButtonRelease) return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    if (event.type() == QEvent::MouseButtonDblClick && wantsDoubleClicks) {
        return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }
    return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
}

}  // namespace

int toQtKey(int virtualKey) {
    if (isLetterOrDigit(virtualKey)) return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) return Qt::Key_F1 + (virtualKey - VK_F1);
    for (const auto& [named, qtKey] : kNamedKeys) {
        if (named == virtualKey) return qtKey;
    }
    return 0;
}

// The low part of lParam is a repeat count of 1. A first press has that alone, an automatic repeat
// adds kKeyRepeated, and a release adds both flags.
MSG keyMessage(HWND window, const QKeyEvent& event) {
    const bool released = event.type() == QEvent::KeyRelease;
    return {
        .hwnd = window,
        .message = released ? WM_KEYUP : WM_KEYDOWN,
        .wParam = static_cast<WPARAM>(toVirtualKey(event.key())),
        .lParam = 1 | (released || event.isAutoRepeat() ? kKeyRepeated : 0) | (released ? kKeyReleased : 0),
        .pt = GetCursorPos()};
}

std::string typedText(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress) return {};
    if (event.key() == Qt::Key_Backtab) return "\t";
    std::string text;
    for (const QChar typed : event.text()) {
        // Characters without an ANSI code are left out. So is the one that the Delete key may
        // bring as text, which would otherwise be typed into a control.
        if (const auto ansi = unicodeToAnsi(typed.unicode()); ansi && *ansi != kDeleteCharacter)
            text += *ansi;
    }
    return text;
}

bool isMouseEvent(const QEvent& event) {
    return event.type() == QEvent::MouseMove || event.type() == QEvent::MouseButtonPress ||
           event.type() == QEvent::MouseButtonRelease || event.type() == QEvent::MouseButtonDblClick;
}

MSG mouseMessage(HWND window, const QMouseEvent& event) {
    const RecordPtr record = find(window);
    // Without a record, as when a hook is asked while nothing is captured, double clicks are
    // reported as such.
    const bool wantsDoubleClicks = !record || (record->windowClass.style & CS_DBLCLKS) != 0;
    const Point onScreen = toPoint(event.globalPosition().toPoint());
    // The word parameter is the live key state and not the event's own, so onMouse has to update
    // that state before it calls here.
    return {
        .hwnd = window,
        .message = event.type() == QEvent::MouseMove ? WM_MOUSEMOVE : buttonMessage(event, wantsDoubleClicks),
        .wParam = heldKeys(),
        .lParam = pointParam(ScreenToClient(window, onScreen)),
        .pt = onScreen};
}

// Puts the message in the queue, and drops buttons that have no message.
void postMouseInput(HWND window, const QMouseEvent& event) {
    const MSG mouse = mouseMessage(window, event);
    if (mouse.message != WM_NULL) postInput(window, mouse.message, mouse.wParam, mouse.lParam);
}

}  // namespace tamrel::window
