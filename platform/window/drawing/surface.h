// What a canvas draws on.
#pragma once

#include <QRect>
#include <memory>
#include <string_view>

#include "window/drawing.h"

class QPainter;

namespace tamrel::window {

// A painter is borrowed for one operation at a time, so that canvases on the same image can overlap and
// a window can be resized or destroyed under them.
class Surface {
public:
    virtual ~Surface() = default;

    virtual bool exists() const = 0;
    virtual Size size() const = 0;
    virtual int dpi() const { return kScreenDpi; }

    // Null when there is nothing to draw on; else `end` must follow, and undoes all changes to the painter.
    virtual QPainter* begin() = 0;
    virtual void end(const QRect& touched) = 0;

    // Told of each line of text that is drawn.
    virtual void noteText(Point /*at*/, std::string_view /*text*/) {}
};

std::unique_ptr<Surface> windowSurface(HWND window);
std::unique_ptr<Surface> bitmapSurface(const Bitmap& bitmap);

// Whether new paint can be combined with what is there; not so on paper.
bool canReadPixels(const QPainter& painter);

// Qt's integer geometry overflows near the ends of `int`; nothing is visible that far out.
constexpr int kFarthest = 1 << 22;

inline QRect boundedRect(const Rect& area) {
    const Rect near = area.intersected({-kFarthest, -kFarthest, kFarthest, kFarthest});
    return {near.left, near.top, near.width(), near.height()};
}

}  // namespace tamrel::window
