// A window draws into its backing image, at any time; Qt's paint event only copies that to the screen.
#include <QPainter>
#include <set>

#include "src/application.h"
#include "src/client_view.h"
#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/record.h"
#include "src/surface.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace window {
namespace {

// The windows with an invalid region. ClientView::invalidate adds to it and validate removes, and
// nextMessage makes its WM_PAINT from it.
struct InvalidWindows : std::set<HWND> {};

// No rectangle means the whole client area; any other is clipped to it.
QRegion regionOf(const ClientView& view, const std::optional<Rect>& rect) {
    const Rect client = toRect(view.viewport()->rect());
    return toQRect(rect ? rect->intersected(client) : client);
}

}  // namespace

QColor ClientView::background() const {
    return toQColor(GetSysColor(backgroundRole_));
}

// Returns the image at the viewport's present size, replacing it if the size or the pixel ratio
// has changed. A pointer to its pixels doesn't outlast that.
QImage& ClientView::backing() {
    const qreal ratio = devicePixelRatioF();
    const QSizeF exact = QSizeF(viewport_->size()) * ratio;
    // Rounds up so that the last partial pixel is covered: a width of 101 at a ratio of 1.5 is
    // 151.5 and becomes 152. The minimum of 1 by 1 keeps the image of an empty viewport from being
    // null.
    const QSize size = QSize(qCeil(exact.width()), qCeil(exact.height())).expandedTo({1, 1});
    if (backing_.size() == size && backing_.devicePixelRatio() == ratio) return backing_;

    QImage resized(size, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    resized.fill(background());
    if (!backing_.isNull()) {
        // What was drawn stays, and only the area gained shows the background. After a change of
        // ratio the old picture is merely scaled, so the program is asked to draw it anew.
        QPainter(&resized).drawImage(0, 0, backing_);
        if (backing_.devicePixelRatio() != ratio) invalidate(viewport_->rect(), true);
    }
    return backing_ = std::move(resized);
}

void ClientView::paintViewport(const QRect& area) {
    QPainter painter(viewport_);
    if (backing_.isNull()) {
        painter.fillRect(area, background());
    } else {
        painter.drawImage(0, 0, backing());
    }
    // The caret is painted on the screen and not into the image, so it disappears with the next
    // copy.
    if (const Rect caret = GetCaretRect(window_); !caret.empty() && isCaretLit()) {
        painter.fillRect(toQRect(caret), toQColor(GetSysColor(COLOR_WINDOWTEXT)));
    }
}

void ClientView::invalidate(const QRegion& region, bool erase) {
    if (region.isEmpty() || !window::find(window_)) return;
    invalid_ += region;
    // One request to erase is enough: it stays in force until the whole region is valid, even if
    // later calls don't ask for it.
    mustErase_ = mustErase_ || erase;
    lasting<InvalidWindows>().insert(window_);
    wakeMessageLoop();
}

void ClientView::validate(const QRegion& region) {
    ++validations_;
    // Clipping drops what lies outside a viewport that has shrunk. No paint would validate those
    // parts, and the window would stay in the set.
    invalid_ = (invalid_ & viewport_->rect()) - region;
    if (!invalid_.isEmpty()) return;
    mustErase_ = false;
    lasting<InvalidWindows>().erase(window_);
}

void ClientView::requestPaint() {
    if (invalid_.isEmpty()) return;
    // Compares the count of validations, not the region. A handler may paint and then invalidate a
    // part again, and that part must remain. Only a handler that validated nothing has everything
    // validated for it.
    const unsigned before = validations_;
    SendMessage(window_, WM_PAINT);
    if (validations_ == before) validate(viewport_->rect());
}

QRegion ClientView::beginPaint() {
    const QRegion region = invalid_ & viewport_->rect();
    // Both values are read before validate clears them. Validating ahead of WM_ERASEBKGND keeps
    // whatever the handler invalidates for the next paint.
    const bool erase = mustErase_;
    validate(region);
    if (erase) {
        // eraseBackground needs this copy, since the invalid region no longer holds these parts.
        beingPainted_ = region;
        SendMessage(window_, WM_ERASEBKGND);
    }
    return region;
}

void ClientView::eraseBackground() {
    // Without an image there is nothing to erase: paintViewport fills with the background, and so
    // does a new image.
    if (backing_.isNull()) return;
    QPainter painter(&backing());
    for (const QRect& part : beingPainted_) painter.fillRect(part, background());
    viewport_->update(beingPainted_);
}

void ClientView::paintByDefault() {
    viewport_->update(beginPaint());
}

std::vector<HWND> windowsToPaint() {
    std::vector<HWND> windows;
    // Hidden windows keep their place in the set and are reported once they are shown.
    std::ranges::copy_if(lasting<InvalidWindows>(), std::back_inserter(windows), IsWindowVisible);
    return windows;
}

QImage* backingImage(HWND window) {
    ClientView* view = viewOf(window);
    return view != nullptr ? &view->backing() : nullptr;
}

void backingChanged(HWND window, const QRect& rect) {
    if (const ClientView* view = viewOf(window)) view->viewport()->update(rect);
}

QRegion beginPaint(HWND window) {
    ClientView* view = viewOf(window);
    return view != nullptr ? view->beginPaint() : QRegion();
}

}  // namespace window

void InvalidateRect(HWND window, const std::optional<Rect>& rect, bool erase) {
    if (window::ClientView* view = window::viewOf(window)) {
        view->invalidate(window::regionOf(*view, rect), erase);
    } else if (QWidget* control = widgetOf(window)) {
        // A control without a view is painted by Qt. It is redrawn whole with its parts, whatever
        // the rectangle.
        control->update();
        for (QWidget* part : control->findChildren<QWidget*>()) part->update();
    }
}

void ValidateRect(HWND window, const std::optional<Rect>& rect) {
    if (window::ClientView* view = window::viewOf(window)) view->validate(window::regionOf(*view, rect));
}

Rect GetUpdateRect(HWND window) {
    const window::ClientView* view = window::viewOf(window);
    return view != nullptr ? window::toRect(view->invalidRegion().boundingRect()) : Rect{};
}

void UpdateWindow(HWND window) {
    const auto record = window::find(window);
    if (!record) return;
    if (record->view != nullptr) {
        record->view->requestPaint();
    } else {
        record->face->repaint();
    }
}

}  // namespace tamrel
