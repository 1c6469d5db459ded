/*
 * Supplies the surfaces that canvases draw on: a window's backing image, a bitmap, or a painter
 * that someone else owns. Each operation borrows a painter from begin and gives it back with end,
 * and a window is told afterwards which area was touched. ScrollWindow bypasses the canvas, moving
 * the pixels in the backing image itself and then invalidating whatever the move did not fill.
 */
#include "drawing/surface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cstring>

#include "src/surface.h"
#include "window/qt_drawing.h"
#include "window/window.h"

namespace tamrel {
namespace window {
namespace {

// The size is in logical units, not device pixels: 300 pixels at a density of 1.5 are 200 units.
// Without an image it is empty.
Size logicalSize(const QImage* image) {
    if (image == nullptr) return {};
    const QSize size = image->deviceIndependentSize().toSize();
    return {size.width(), size.height()};
}

class ImageSurface : public Surface {
public:
    bool exists() const override { return image() != nullptr; }
    Size size() const override { return logicalSize(image()); }

    QPainter* begin() override {
        // The image is asked for at each operation, because a window's backing image can be
        // replaced or disappear between two of them. Null also results when painter_ is still
        // active from an earlier begin.
        QImage* target = image();
        return target != nullptr && !target->isNull() && painter_.begin(target) ? &painter_ : nullptr;
    }
    void end(const QRect& /*touched*/) override { painter_.end(); }

private:
    virtual QImage* image() const = 0;

    QPainter painter_;
};

class WindowSurface final : public ImageSurface {
public:
    explicit WindowSurface(HWND window) : window_(window) {}

    void end(const QRect& touched) override {
        // Painting is finished before the window hears of the change.
        ImageSurface::end(touched);
        backingChanged(window_, touched);
    }

private:
    QImage* image() const override { return backingImage(window_); }

    HWND window_;
};

class BitmapSurface final : public ImageSurface {
public:
    explicit BitmapSurface(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

private:
    QImage* image() const override { return bitmap_.image(); }

    Bitmap bitmap_;
};

class PainterSurface final : public Surface {
public:
    explicit PainterSurface(QPainter& painter) : painter_(painter) {}

    bool exists() const override { return painter_.isActive(); }
    // This is the painter's logical window, which can differ from the size of its device in
    // pixels.
    Size size() const override { return {painter_.window().width(), painter_.window().height()}; }

    QPainter* begin() override {
        // The painter is the caller's and stays active, so its state is saved and restored instead
        // of beginning and ending it. It must outlive this surface.
        painter_.save();
        return &painter_;
    }
    void end(const QRect& /*touched*/) override { painter_.restore(); }

private:
    QPainter& painter_;
};

// Moves the device pixels of `source` by a whole number of them; both places lie inside the image.
void movePixels(QImage& image, const QRect& source, QPoint by) {
    // This needs a format with whole bytes per pixel; at a depth below 8 the result would be 0.
    const qsizetype pixelBytes = image.depth() / 8;
    for (int i = 0; i < source.height(); ++i) {
        // Moving down starts from the bottom row so that no row is overwritten before it is
        // copied: for rows 0 to 2 moved by 1, 2 goes to 3, then 1 to 2, then 0 to 1. Moving up
        // starts from the top for the same reason.
        const int y = by.y() > 0 ? source.bottom() - i : source.top() + i;
        uchar* to = image.scanLine(y + by.y()) + (source.left() + by.x()) * pixelBytes;
        // In a purely sideways move the two places overlap within one row, which memmove allows
        // and memcpy does not.
        std::memmove(to, image.scanLine(y) + source.left() * pixelBytes,
                     static_cast<std::size_t>(source.width() * pixelBytes));
    }
}

}  // namespace

std::unique_ptr<Surface> windowSurface(HWND window) {
    return std::make_unique<WindowSurface>(window);
}
std::unique_ptr<Surface> bitmapSurface(const Bitmap& bitmap) {
    return std::make_unique<BitmapSurface>(bitmap);
}

bool canReadPixels(const QPainter& painter) {
    // The painter must be active, since otherwise it has no paint engine.
    return painter.paintEngine()->type() == QPaintEngine::Raster;
}

}  // namespace window

std::unique_ptr<Canvas> canvasOn(QPainter& painter) {
    auto canvas = std::make_unique<Canvas>(std::make_unique<window::PainterSurface>(painter));
    // The canvas starts with the painter's own font and pen colour, so text continues in the style
    // already set.
    canvas->setFont(fromQFont(painter.font()));
    canvas->setTextColors(fromQColor(painter.pen().color()));
    return canvas;
}

void ScrollWindow(HWND window, int dx, int dy, std::optional<Rect> area) {
    QImage* image = window::backingImage(window);
    if (image == nullptr) return;
    const Size size = window::logicalSize(image);
    const Rect client{0, 0, size.cx, size.cy};
    const Rect scrolled = area.value_or(client).intersected(client);
    const auto invalidate = [window](const Rect& part) {
        if (!part.empty()) InvalidateRect(window, part);
    };

    // At a fractional density the content would land between device pixels, so it is painted afresh.
    const int density = static_cast<int>(image->devicePixelRatio());
    // The distance is widened before its sign is dropped, because the absolute value of the
    // smallest int does not fit in an int. An empty area also counts as gone, and invalidate then
    // ignores it.
    const bool allGoes = std::llabs(dx) >= scrolled.width() || std::llabs(dy) >= scrolled.height();
    if (allGoes || density != image->devicePixelRatio()) return invalidate(scrolled);

    // This is where the surviving content ends up. With a client of 100 by 100 and dy = -10, kept
    // covers rows 0 to 90 and the source starts at row 10. At a density of 2 those become pixel
    // rows 0 to 180 and 20.
    const Rect kept = scrolled.offset(dx, dy).intersected(scrolled);
    const QRect source((kept.left - dx) * density, (kept.top - dy) * density, kept.width() * density,
                       kept.height() * density);
    window::movePixels(*image, source, QPoint(dx, dy) * density);
    window::backingChanged(window, window::boundedRect(scrolled));

    // What was still waiting to be painted has moved along.
    invalidate(GetUpdateRect(window).intersected(scrolled).offset(dx, dy).intersected(scrolled));
    // The four strips surround what was kept, and the empty ones are skipped. For dy = -10 only
    // the lower one, rows 90 to 100, is left.
    invalidate({scrolled.left, scrolled.top, scrolled.right, kept.top});
    invalidate({scrolled.left, kept.bottom, scrolled.right, scrolled.bottom});
    invalidate({scrolled.left, scrolled.top, kept.left, scrolled.bottom});
    invalidate({kept.right, scrolled.top, scrolled.right, scrolled.bottom});
}

}  // namespace tamrel
