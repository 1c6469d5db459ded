// Sees all of the program's input before any widget does: for key states, hooks, the capture and the focus.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>

#include "src/application.h"
#include "src/input_state.h"
#include "src/menu_keys.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

constexpr UINT kButtonBits = MK_LBUTTON | MK_RBUTTON;

struct Hook {
    const InputHook* owner;
    HookKind kind;
    std::function<bool(const MSG&)> function;
};

// Everything the layer knows about input, reached through input(). The fields held, pointer, focus
// and capture are live. The two AtMessage fields are the copy that enterInput sets, so a handler
// can ask about the input it is handling even after newer events have come in. A focus or capture
// of 0 means that no window has it.
struct InputState {
    UINT held = 0;
    Point pointer;
    UINT heldAtMessage = 0;
    Point pointerAtMessage;
    HWND focus = 0;
    // Counts the calls of moveFocus, including those that change nothing. moveFocus uses it to see
    // whether a handler moved the focus meanwhile, and SetFocus to see whether Qt has already
    // reported the change.
    unsigned focusChanges = 0;
    HWND capture = 0;
    std::list<Hook> hooks;
};

InputState& input() {
    return lasting<InputState>();
}

// Other keys give 0, so IsKeyDown answers false for them and onKey can mask with the result
// without a special case.
UINT bitOf(int virtualKey) {
    switch (virtualKey) {
    case VK_LBUTTON: return MK_LBUTTON;
    case VK_RBUTTON: return MK_RBUTTON;
    case VK_SHIFT: return MK_SHIFT;
    case VK_CONTROL: return MK_CONTROL;
    case VK_MENU: return MK_ALT;
    default: return 0;
    }
}

UINT modifierBits(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? MK_SHIFT : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? MK_CONTROL : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? MK_ALT : 0);
}

void moveFocus(HWND window) {
    InputState& state = input();
    // The count rises before the test for an unchanged window, because SetFocus must notice a
    // report from Qt even when it names the window that already had the focus.
    const unsigned change = ++state.focusChanges;
    const HWND previous = std::exchange(state.focus, window);
    if (previous == window) return;
    SendMessage(previous, WM_KILLFOCUS, window);
    // The WM_KILLFOCUS handler may move the focus itself. If A loses it to B and A's handler gives
    // it to C, the nested call has raised the count, so B is not sent a late WM_SETFOCUS.
    if (state.focusChanges == change) SendMessage(window, WM_SETFOCUS, previous);
}

void followToolkitFocus(const QWidget* widget) {
    // Menus and drop-down lists only borrow the keyboard.
    if (widget != nullptr &&
        (widget->window()->windowType() == Qt::Popup || qobject_cast<const QMenuBar*>(widget)))
        return;
    const RecordPtr record = find(windowOf(widget));
    moveFocus(record && !record->dying ? record->handle : HWND{0});
}

// Asks the newest hook first, since InputHook adds itself at the front, and stops at the first
// that answers true.
bool isSwallowedByHook(HookKind kind, const MSG& message) {
    // A hook may remove itself or others.
    for (const Hook& hook : std::list(input().hooks)) {
        // The loop runs over a copy, so removals cannot break it. Looking the owner up in the real
        // list keeps a function from being called after an earlier hook has destroyed its
        // InputHook.
        const bool installed = std::ranges::count(input().hooks, hook.owner, &Hook::owner) > 0;
        if (installed && hook.kind == kind && hook.function(message)) return true;
    }
    return false;
}

// Shows a key to a control's procedures; true when one of them kept it.
bool isKeptByProcedures(Record& record, const QKeyEvent& event) {
    // The flag is cleared before each message, or it would still hold the answer to the one
    // before. A message counts as kept unless the flag is set by the time SendMessage returns.
    const auto keeps = [&record](UINT message, WPARAM wParam, LPARAM lParam) {
        record.keyPassedOn = false;
        SendMessage(record.handle, message, wParam, lParam);
        return !record.keyPassedOn;
    };
    const MSG key = keyMessage(record.handle, event);
    // A key without a virtual key skips WM_KEYDOWN, yet its text still goes out as WM_CHAR.
    if (key.wParam != 0 && keeps(WM_KEYDOWN, key.wParam, key.lParam)) return true;
    return std::ranges::any_of(typedText(event), [&](char character) {
        // Goes through unsigned char because a plain char may be signed: 0xE4 must arrive as 228,
        // not as a huge WPARAM.
        return keeps(WM_CHAR, static_cast<unsigned char>(character), key.lParam);
    });
}

// An event passes twice: on its way to the top-level QWindow, and then to a widget.
class InputWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (isMouseEvent(*event)) return onMouse(*receiver, static_cast<QMouseEvent&>(*event));
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return onKey(*receiver, static_cast<QKeyEvent&>(*event));
        case QEvent::ShortcutOverride:
            if (isFocusWidget(*receiver)) {
                prepareMenuShortcut(GetTopLevelWindow(GetFocus()), static_cast<QKeyEvent&>(*event));
            }
            return false;
        case QEvent::Shortcut: return onMnemonic(*receiver, static_cast<QShortcutEvent&>(*event));
        default: return false;
        }
    }

private:
    // Qt offers a key that a widget ignores to its parent too, and the filter sees each offer.
    // Comparing with the window's focus widget keeps one press from being shown to the procedures
    // several times.
    static bool isFocusWidget(const QObject& receiver) {
        return receiver.isWidgetType() &&
               static_cast<const QWidget&>(receiver).window()->focusWidget() == &receiver;
    }

    static bool onMouse(QObject& receiver, QMouseEvent& event) {
        InputState& state = input();
        // The state is updated before anything else, because mouseMessage takes its word parameter
        // from heldKeys.
        state.held = modifierBits(event.modifiers()) |
                     (event.buttons().testFlag(Qt::LeftButton) ? MK_LBUTTON : 0) |
                     (event.buttons().testFlag(Qt::RightButton) ? MK_RBUTTON : 0);
        state.pointer = toPoint(event.globalPosition().toPoint());
        enterInput(state.held, state.pointer);
        // Hooks are asked on the first pass only, so each sees an event once. The capture acts on
        // the second pass, after the hooks have let the event through.
        if (receiver.isWindowType()) {
            if (state.capture == 0 && event.type() == QEvent::MouseMove) dropPassingCursor();
            return !state.hooks.empty() && isSwallowedByHook(WH_MOUSE, mouseMessage(state.capture, event));
        }
        if (state.capture == 0) return false;
        postMouseInput(state.capture, event);
        event.accept();
        return true;
    }

    static bool onKey(QObject& receiver, QKeyEvent& event) {
        InputState& state = input();
        const MSG key = keyMessage(state.focus, event);
        const UINT ownBit = bitOf(static_cast<int>(key.wParam));
        // Key events carry no mouse buttons, so those bits are kept from before. The key's own bit
        // follows the direction of the event, whatever Qt's modifiers say about it: with Shift
        // held, pressing Ctrl gives MK_SHIFT | MK_CONTROL, and releasing it gives MK_SHIFT.
        state.held = (state.held & kButtonBits) | (modifierBits(event.modifiers()) & ~ownBit) |
                     (key.message == WM_KEYDOWN ? ownBit : 0);
        enterInput(state.held, state.pointer);
        if (receiver.isWindowType()) return isSwallowedByHook(WH_KEYBOARD, key);
        if (key.message != WM_KEYDOWN || !isFocusWidget(receiver)) return false;
        const RecordPtr record = find(windowOf(static_cast<QWidget*>(&receiver)));
        return record && record->control && isKeptByProcedures(*record, event);
    }

    // Qt would press the button only after an animation, by which time further keys may have overtaken it.
    static bool onMnemonic(QObject& receiver, const QShortcutEvent& event) {
        auto* button = qobject_cast<QAbstractButton*>(&receiver);
        if (button == nullptr || event.isAmbiguous() || !findByWidget(button)) return false;
        // A push button is pressed where the focus is, so that Enter still presses the dialog's default
        // button afterwards; a check box or radio button takes the focus, as a click would give it.
        if (qobject_cast<QPushButton*>(button) == nullptr) button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

}  // namespace

// The filter belongs to qApp and is deleted with it. A second call would add a second filter, and
// hooks would be asked twice about one event.
void watchInput() {
    qApp->installEventFilter(new InputWatcher(qApp));
    QObject::connect(qApp, &QApplication::focusChanged,
                     [](QWidget*, QWidget* now) { followToolkitFocus(now); });
}

UINT heldKeys() {
    return input().held;
}

void enterInput(UINT keys, Point pointer) {
    input().heldAtMessage = keys;
    input().pointerAtMessage = pointer;
}

// DestroyWindow calls this once the record is marked as dying. The focus is cleared without a
// WM_KILLFOCUS.
void forgetInputOf(HWND window) {
    const auto goes = [window](HWND other) { return other == window || IsChild(window, other); };
    if (goes(input().focus)) input().focus = 0;
    if (goes(input().capture)) ReleaseCapture();
    if (goes(caretWindow())) DestroyCaret();
}

}  // namespace window

bool IsKeyDown(int virtualKey) {
    return (window::input().heldAtMessage & window::bitOf(virtualKey)) != 0;
}
Point GetMessagePos() {
    return window::input().pointerAtMessage;
}
Point GetCursorPos() {
    return window::input().pointer;
}

// Answers the window that had the focus before, also when the request is refused because the
// window is unknown, dying or disabled.
HWND SetFocus(HWND window) {
    window::InputState& state = window::input();
    const HWND previous = state.focus;
    const auto record = window::find(window);
    if (!record || record->dying || !record->face->isEnabled()) return previous;
    const unsigned changes = state.focusChanges;
    record->face->setFocus(Qt::OtherFocusReason);
    // Qt says nothing while the window is hidden or inactive.
    if (state.focusChanges == changes) window::moveFocus(window);
    QWidget* top = record->face->window();
    const QWidget* modal = QApplication::activeModalWidget();
    // While another window is modal, the focus is recorded but the window is not brought to the
    // front.
    if (top->isVisible() && !top->isActiveWindow() && (modal == nullptr || modal == top))
        top->activateWindow();
    return previous;
}

HWND GetFocus() {
    return window::input().focus;
}
HWND GetActiveWindow() {
    return window::isApplicationStarted() ? windowOf(QApplication::activeWindow()) : HWND{0};
}

void SetCapture(HWND window) {
    if (window::find(window)) window::input().capture = window;
}

void ReleaseCapture() {
    window::input().capture = 0;
}
HWND GetCapture() {
    return window::input().capture;
}

// The list knows a hook by the address of this object, and the destructor finds it again by that
// address.
InputHook::InputHook(HookKind kind, std::function<bool(const MSG&)> hook) {
    window::input().hooks.push_front({this, kind, std::move(hook)});
}

InputHook::~InputHook() {
    window::input().hooks.remove_if([this](const window::Hook& hook) { return hook.owner == this; });
}

namespace window {
namespace {

// The clipboard holds UTF-8 with the host's line ends. A copy may be as long as a whole document, so each
// way is one pass that makes one copy.

constexpr const char* kPlainText = "text/plain";

/// Of the ASCII that begins the text and holds no `end`: the same in both codes, so copied as it is.
std::size_t plainLength(std::string_view text, char end) {
    const auto found = std::ranges::find_if(text, [end](char character) {
        return static_cast<unsigned char>(character) >= 0x80 || character == end;
    });
    return static_cast<std::size_t>(found - text.begin());
}

void appendUtf8(QByteArray& utf8, char32_t character) {
    if (character < 0x80) {
        utf8 += static_cast<char>(character);
    } else if (character < 0x800) {
        utf8 += static_cast<char>(0xC0 | character >> 6);
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // U+20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, which are the bytes E2 82 AC.
        utf8 += static_cast<char>(0xE0 | character >> 12);
        utf8 += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    }
}

/// CR LF becomes LF.
QByteArray toClipboardBytes(std::string_view ansi) {
    QByteArray utf8;
    utf8.reserve(static_cast<qsizetype>(ansi.size() + ansi.size() / 8));
    for (std::size_t at = 0; at < ansi.size();) {
        const std::size_t plain = plainLength(ansi.substr(at), '\r');
        utf8.append(ansi.data() + at, static_cast<qsizetype>(plain));
        if ((at += plain) == ansi.size()) break;
        // A CR is left out only when an LF follows. For "a\r\nb" the first run is "a", the CR is
        // skipped, and the next run "\nb" brings the LF along.
        if (ansi[at] != '\r' || at + 1 == ansi.size() || ansi[at + 1] != '\n')
            appendUtf8(utf8, ansiToUnicode(ansi[at]));
        ++at;
    }
    return utf8;
}

/// Answers U+FFFD for a byte that begins no whole character, and steps over that byte alone.
char32_t takeUtf8(const QByteArray& utf8, qsizetype& at) {
    constexpr char32_t kInvalid = 0xFFFD;
    const auto byte = [&](qsizetype index) { return static_cast<unsigned char>(utf8[index]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    // The number of bytes that must follow the lead. A byte from 0x80 to 0xBF can only follow, so
    // it gives 0 and is refused as a lead.
    const int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || lead >= 0xF8 || at + length > utf8.size()) return kInvalid;
    char32_t character = lead & (0x3F >> length);
    for (int index = 0; index < length; ++index) {
        if ((byte(at + index) & 0xC0) != 0x80) return kInvalid;
        character = character << 6 | (byte(at + index) & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses a character written in more bytes than it needs: C0 80 would decode to 0, which is
    // below the 0x80 where two bytes begin.
    if (character < kShortest[length]) return kInvalid;
    // Moves on only after success, so that after a failure the bytes behind the lead are looked at
    // again.
    at += length;
    return character;
}

/// Every line ends in CR LF; a CR alone stays.
std::string fromClipboardBytes(const QByteArray& utf8) {
    std::string ansi;
    ansi.reserve(static_cast<std::size_t>(utf8.size() + utf8.count('\n')));
    for (qsizetype at = 0; at < utf8.size();) {
        const std::size_t plain =
            plainLength(std::string_view(utf8.constData() + at, utf8.size() - at), '\n');
        ansi.append(utf8.constData() + at, plain);
        if ((at += static_cast<qsizetype>(plain)) == utf8.size()) break;
        // A CR that is already there was copied with the run before, so CR LF is not turned into
        // CR CR LF.
        if (utf8[at] == '\n' && (ansi.empty() || ansi.back() != '\r')) ansi += '\r';
        ansi += unicodeToAnsi(takeUtf8(utf8, at)).value_or('?');
    }
    return ansi;
}

}  // namespace
}  // namespace window

void SetClipboardText(std::string_view text) {
    ensureApplication();
    auto* const data = new QMimeData;
    data->setData(window::kPlainText, window::toClipboardBytes(text));
    // The clipboard takes ownership of the data.
    QApplication::clipboard()->setMimeData(data);
}

std::string GetClipboardText() {
    ensureApplication();
    const QMimeData* const data = QApplication::clipboard()->mimeData();
    if (data == nullptr) return {};
    QByteArray utf8 = data->data(window::kPlainText);
    // Text that another program offers in some other form is still found through Qt's own
    // conversion.
    if (utf8.isEmpty() && data->hasText()) utf8 = data->text().toUtf8();
    return window::fromClipboardBytes(utf8);
}

}  // namespace tamrel
