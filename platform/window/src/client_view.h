// The widget of a window that draws itself.
#pragma once

#include <QFrame>
#include <QImage>
#include <QRegion>
#include <array>
#include <vector>

#include "window/window.h"

class QKeyEvent;
class QMouseEvent;

namespace tamrel::window {

class WindowScrollBar;

// A viewport that shows the backing image and holds the children, between optional scroll bars. It lays its
// parts out by hand, because Qt's own scroll area does so only while it is visible.
class ClientView : public QFrame {
public:
    ClientView(HWND window, const WindowClass& windowClass, UINT style, QWidget* parent);

    QWidget* viewport() const { return viewport_; }
    WindowScrollBar& scrollBar(ScrollBar bar) const { return *bars_.at(bar); }
    void arrangeParts();
    QSize sizeHint() const override;

    // Made on first use, so a window that only holds others has none.
    QImage& backing();
    void invalidate(const QRegion& region, bool erase);
    void validate(const QRegion& region);
    const QRegion& invalidRegion() const { return invalid_; }
    // Sends WM_PAINT, and validates if the window does not, so that it is not asked for ever.
    void requestPaint();
    QRegion beginPaint();
    void eraseBackground();
    void paintByDefault();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QColor background() const;
    void paintViewport(const QRect& area);
    bool takeKey(const QKeyEvent& event);
    void takeMouse(const QMouseEvent& event);
    void takeWheel(const QWheelEvent& event);

    HWND window_;
    UINT classStyle_;
    SystemColor backgroundRole_;
    QWidget* viewport_;
    std::array<WindowScrollBar*, 2> bars_;
    QSize arrangedSize_{0, 0};
    QPoint wheelRemainder_;

    QImage backing_;
    QRegion invalid_;
    QRegion beingPainted_;
    bool mustErase_ = false;
    unsigned validations_ = 0;
};

// Null for a stale handle and for a control.
ClientView* viewOf(HWND window);
// The visible windows that wait for WM_PAINT.
std::vector<HWND> windowsToPaint();

}  // namespace tamrel::window
