// The mouse cursor and the caret.
#include <QApplication>
#include <QTimer>

#include "src/application.h"
#include "src/client_view.h"
#include "src/input_state.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

// What decides the cursor, strongest first: a wait in progress, the passing cursor, the chosen
// one. The chosen cursor is set on its widget, while the other two are shown through Qt's
// application-wide override.
struct CursorState {
    HCURSOR chosen = IDC_ARROW;   // by the window under the pointer
    HCURSOR passing = 0;          // by SetCursor outside WM_SETCURSOR
    QWidget* choosing = nullptr;  // the widget for which WM_SETCURSOR is being answered
    // How many WaitCursor objects are alive, unless exchangeWaitCount() has put another number
    // here.
    int waits = 0;
    // Whether our entry is on Qt's stack of override cursors.
    bool overriding = false;
};

CursorState& cursor() {
    return lasting<CursorState>();
}

Qt::CursorShape shapeOf(HCURSOR handle) {
    switch (handle) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_ICON: return Qt::DragMoveCursor;
    case IDC_SIZEWE: return Qt::SplitHCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

void showCursor() {
    // Before the application starts the state is merely recorded; a later call shows it, because
    // overriding is still false.
    if (!isApplicationStarted()) return;
    CursorState& state = cursor();
    // Qt stacks override cursors, so one is pushed on the way in, changed in place while it lasts,
    // and popped once on the way out. Pushing at each change would leave old cursors behind after
    // the restore.
    const bool wasOverriding = std::exchange(state.overriding, state.waits > 0 || state.passing != 0);
    if (state.overriding && wasOverriding) {
        QApplication::changeOverrideCursor(shapeOf(GetCursor()));
    } else if (state.overriding) {
        QApplication::setOverrideCursor(shapeOf(GetCursor()));
    } else if (wasOverriding) {
        QApplication::restoreOverrideCursor();
    }
}

struct Caret {
    HWND window = 0;
    Rect rect;
    // Hides not yet matched by a show; the caret blinks at 0.
    int hides = 0;
    bool lit = true;
    QTimer* blink = nullptr;
};

Caret& caret() {
    return lasting<Caret>();
}

void repaintCaret() {
    if (const ClientView* view = viewOf(caret().window)) view->viewport()->update(toQRect(caret().rect));
}

// After any change the caret is lit, so that it can be followed while it moves.
template <class Change>
void changeCaret(Change change) {
    Caret& state = caret();
    // Repainted both before and after, because the change may move the caret or take it to another
    // window: first the old place is cleared, then the new one drawn.
    repaintCaret();
    change(state);
    state.lit = true;
    repaintCaret();
    if (state.blink == nullptr) {
        state.blink = new QTimer(qApp);
        QObject::connect(state.blink, &QTimer::timeout, [&state] {
            state.lit = !state.lit;
            repaintCaret();
        });
    }
    // Qt's flash time covers a whole cycle, so 1000 ms gives 500 lit and 500 dark. At zero or
    // below the timer stays off and the caret is steadily lit.
    const int period = QApplication::cursorFlashTime() / 2;
    if (state.window != 0 && state.hides == 0 && period > 0) {
        state.blink->start(period);
    } else {
        state.blink->stop();
    }
}

}  // namespace

void chooseCursor(HWND window, QWidget& widget) {
    // SendMessage returns after the window has answered, so a SetCursor made in between finds the
    // widget here and lasts. Once this is null again, SetCursor sets a passing cursor.
    cursor().choosing = &widget;
    SendMessage(window, WM_SETCURSOR, window, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    cursor().choosing = nullptr;
}

void dropPassingCursor() {
    if (std::exchange(cursor().passing, HCURSOR{0}) != 0) showCursor();
}

// Gives back the old count, so that a caller can put it back later.
int exchangeWaitCount(int count) {
    const int previous = std::exchange(cursor().waits, count);
    showCursor();
    return previous;
}

bool isCaretLit() {
    return caret().lit;
}
HWND caretWindow() {
    return caret().window;
}

}  // namespace window

HCURSOR SetCursor(HCURSOR cursor) {
    window::CursorState& state = window::cursor();
    // Read before the change. During a wait this is IDC_WAIT, not the cursor that the wait covers.
    const HCURSOR previous = GetCursor();
    if (state.choosing != nullptr) {
        state.chosen = cursor;
        state.choosing->setCursor(window::shapeOf(cursor));
    } else {
        state.passing = cursor;
        window::showCursor();
    }
    return previous;
}

HCURSOR GetCursor() {
    const window::CursorState& state = window::cursor();
    if (state.waits > 0) return IDC_WAIT;
    return state.passing != 0 ? state.passing : state.chosen;
}

WaitCursor::WaitCursor() {
    window::exchangeWaitCount(window::cursor().waits + 1);
}
WaitCursor::~WaitCursor() {
    // The count may have been exchanged for a lower one since the constructor ran, so it is held
    // at zero.
    window::exchangeWaitCount(std::max(window::cursor().waits - 1, 0));
}

void CreateCaret(HWND window, int width, int height) {
    if (window::viewOf(window) == nullptr) return;
    window::changeCaret([&](window::Caret& caret) {
        // There is one caret for the whole application, so this takes it from any window that had
        // it. It keeps its last position and starts with one hide, which a ShowCaret must undo.
        caret.window = window;
        caret.rect = Rect::at(caret.rect.left, caret.rect.top, std::max(width, 1), height);
        caret.hides = 1;
    });
}

void DestroyCaret() {
    if (window::caretWindow() != 0) window::changeCaret([](window::Caret& caret) { caret.window = 0; });
}

void ShowCaret(HWND window) {
    if (window == 0 || window != window::caretWindow()) return;
    // Surplus shows are not saved up: after two of them a single HideCaret still hides the caret.
    window::changeCaret([](window::Caret& caret) { caret.hides = std::max(caret.hides - 1, 0); });
}

void HideCaret(HWND window) {
    if (window == 0 || window != window::caretWindow()) return;
    window::changeCaret([](window::Caret& caret) { ++caret.hides; });
}

void SetCaretPos(Point position) {
    if (window::caretWindow() == 0) return;
    window::changeCaret([position](window::Caret& caret) {
        // The position is also kept up while the caret is hidden, so it reappears in the right
        // place.
        caret.rect = Rect::at(position.x, position.y, caret.rect.width(), caret.rect.height());
    });
}

Rect GetCaretRect(HWND window) {
    const window::Caret& caret = window::caret();
    return window != 0 && caret.window == window && caret.hides == 0 ? caret.rect : Rect{};
}

}  // namespace tamrel
