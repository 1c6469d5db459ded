// The client view's parts and its input. Its painting is in painting.cpp.
#include "src/client_view.h"

#include <QApplication>
#include <QKeyEvent>

#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/record.h"
#include "src/scroll_bars.h"

namespace tamrel::window {
namespace {

constexpr int kPreferredColumns = 80;
constexpr int kPreferredLines = 24;
// Qt's angle delta for one step of an ordinary wheel.
constexpr int kWheelNotch = 120;

// What a window must ask for to get a key that a dialog would otherwise act on; 0 for other keys.
LRESULT requestFor(int virtualKey) {
    // For Tab either of the two bits is enough, as takeKey() tests for any overlap with the
    // window's answer.
    switch (virtualKey) {
    case VK_TAB: return DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_F1: return DLGC_WANTALLKEYS;
    default: return 0;
    }
}

}  // namespace

ClientView::ClientView(HWND window, const WindowClass& windowClass, UINT style, QWidget* parent)
    : QFrame(parent),
      window_(window),
      classStyle_(windowClass.style),
      backgroundRole_(windowClass.background),
      viewport_(new QWidget(this)),
      bars_{new WindowScrollBar(window, SB_HORZ, this), new WindowScrollBar(window, SB_VERT, this)} {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this holds for a plain border without a
    // title bar. A top-level view gets no frame of its own.
    if ((style & WS_CAPTION) == WS_BORDER && parent != nullptr)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy((style & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bars_[SB_HORZ]->setVisible((style & WS_HSCROLL) != 0);
    bars_[SB_VERT]->setVisible((style & WS_VSCROLL) != 0);
    viewport_->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held too, or the cursor would not follow the pointer.
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

QSize ClientView::sizeHint() const {
    return {kPreferredColumns * fontMetrics().averageCharWidth(), kPreferredLines * fontMetrics().height()};
}

void ClientView::arrangeParts() {
    const QRect inside = rect().adjusted(frameWidth(), frameWidth(), -frameWidth(), -frameWidth());
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while
    // the window around it is not yet shown, and the bars would then get no room.
    const int barWidth = bars_[SB_VERT]->isHidden() ? 0 : bars_[SB_VERT]->sizeHint().width();
    const int barHeight = bars_[SB_HORZ]->isHidden() ? 0 : bars_[SB_HORZ]->sizeHint().height();
    // Keeps the size from going negative: 10 pixels inside with a bar of 16 gives 0, not -6.
    const QSize size = (inside.size() - QSize(barWidth, barHeight)).expandedTo({0, 0});
    bars_[SB_VERT]->setGeometry(inside.x() + size.width(), inside.y(), barWidth, size.height());
    bars_[SB_HORZ]->setGeometry(inside.x(), inside.y() + size.height(), size.width(), barHeight);
    viewport_->setGeometry({inside.topLeft(), size});

    const QSize before = std::exchange(arrangedSize_, viewport_->size());
    // Without the class styles just the newly uncovered part is invalidated: growing from 100x50
    // to 120x50 leaves a strip of 20x50, and shrinking leaves nothing. With CS_HREDRAW the same
    // growth invalidates the full 120x50.
    const bool redrawAll = ((classStyle_ & CS_HREDRAW) != 0 && before.width() != arrangedSize_.width()) ||
                           ((classStyle_ & CS_VREDRAW) != 0 && before.height() != arrangedSize_.height());
    invalidate(QRegion(viewport_->rect()) - (redrawAll ? QRect() : QRect({}, before)), true);
}

bool ClientView::event(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The parts are arranged before the size is reported, so the window's handler already
        // finds the new viewport.
        arrangeParts();
        if (const RecordPtr record = window::find(window_)) reportSize(*record);
    }
    // Keys are taken here and not in keyPressEvent(), because QWidget::event() would first turn
    // Tab into a change of focus.
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    return (isKey && takeKey(static_cast<QKeyEvent&>(*event))) || QFrame::event(event);
}

bool ClientView::eventFilter(QObject* /*viewport*/, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        paintViewport(static_cast<QPaintEvent*>(event)->rect());
        return true;
    }
    // What a child left unhandled arrives here too, but is no longer spontaneous.
    if (!event->spontaneous()) return false;
    if (event->type() == QEvent::Wheel) {
        takeWheel(static_cast<QWheelEvent&>(*event));
    } else if (isMouseEvent(*event)) {
        takeMouse(static_cast<QMouseEvent&>(*event));
    } else {
        return false;
    }
    event->accept();
    return true;
}

bool ClientView::takeKey(const QKeyEvent& event) {
    // A key that a focused child left unhandled climbs up to this view as well; it was not meant
    // for this window. Keys with Alt are left to Qt.
    if (window()->focusWidget() != this || event.modifiers().testFlag(Qt::AltModifier)) return false;
    const MSG key = keyMessage(window_, event);
    // Within a dialog, Tab, Return, Esc and F1 belong to the dialog unless the window claims them
    // in its answer to WM_GETDLGCODE. Returning false lets Qt carry the key on to the dialog.
    if (const LRESULT request = requestFor(static_cast<int>(key.wParam));
        request != 0 && window()->windowType() == Qt::Dialog &&
        (SendMessage(window_, WM_GETDLGCODE) & request) == 0) {
        return false;
    }
    // A key without a virtual key code posts no key message, but any text it typed still follows
    // as WM_CHAR.
    if (key.wParam != 0) postInput(window_, key.message, key.wParam, key.lParam);
    for (const char character : typedText(event)) {
        // Without the cast a character above 127 could be sign-extended into a huge wParam.
        postInput(window_, WM_CHAR, static_cast<unsigned char>(character), key.lParam);
    }
    return true;
}

void ClientView::takeMouse(const QMouseEvent& event) {
    const UINT message = mouseMessage(window_, event).message;
    if (message == WM_MOUSEMOVE) {
        chooseCursor(window_, *viewport_);
    } else if (message != WM_NULL && event.type() != QEvent::MouseButtonRelease) {
        // Sent, not posted, so that the window can activate itself before it handles the press,
        // which is posted below.
        SendMessage(window_, WM_MOUSEACTIVATE, GetTopLevelWindow(window_), MAKELONG(HTCLIENT, message));
    }
    postMouseInput(window_, event);
}

void ClientView::takeWheel(const QWheelEvent& event) {
    // A touch pad reports fractions of a notch, which add up.
    wheelRemainder_ += event.angleDelta() * QApplication::wheelScrollLines();
    const auto scroll = [this](UINT message, int& amount) {
        for (int lines = std::abs(amount) / kWheelNotch; lines > 0; --lines) {
            postInput(window_, message, amount > 0 ? SB_LINEUP : SB_LINEDOWN, kScrolledByWheel);
        }
        amount %= kWheelNotch;
    };
    scroll(WM_HSCROLL, wheelRemainder_.rx());
    scroll(WM_VSCROLL, wheelRemainder_.ry());
}

ClientView* viewOf(HWND window) {
    const RecordPtr record = find(window);
    return record ? record->view : nullptr;
}

}  // namespace tamrel::window
