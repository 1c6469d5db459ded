#include <QPainter>
#include <QRegion>

#include "drawing/icon_painter.h"
#include "drawing/metafile_player.h"
#include "drawing/surface.h"
#include "drawing/typeface.h"
#include "src/surface.h"
#include "window/drawing.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace {

using window::boundedRect;
using window::kFarthest;
using window::Typeface;

constexpr Rect kEverywhere{-kFarthest, -kFarthest, kFarthest, kFarthest};

// The four sides of a frame, which do not overlap.
std::array<Rect, 4> sidesOf(const Rect& area) {
    const Rect r = area.intersected(kEverywhere);
    if (r.width() <= 2 || r.height() <= 2) return {r};
    return {Rect{r.left, r.top, r.right, r.top + 1}, Rect{r.left, r.bottom - 1, r.right, r.bottom},
            Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1},
            Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}};
}

void invertWith(QPainter& painter, const QRect& area, const QBrush& whiteWhereInverted) {
    if (!window::canReadPixels(painter)) return;
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(area, whiteWhereInverted);
}

QBrush chequers() {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::black);
    tile.setPixelColor(0, 0, Qt::white);
    tile.setPixelColor(1, 1, Qt::white);
    return {tile};
}

}  // namespace

struct Canvas::Clip {
    QRegion region;
};

// One drawing operation inside `bounds`: a clipped painter, or none when nothing would show.
class Canvas::Stroke {
public:
    Stroke(Canvas& canvas, const Rect& bounds) : surface_(*canvas.surface_), touched_(boundedRect(bounds)) {
        const Clip* clip = canvas.state_.clip.get();
        if (touched_.isEmpty() || (clip != nullptr && !clip->region.intersects(touched_))) return;
        painter_ = surface_.begin();
        if (painter_ != nullptr && clip != nullptr)
            painter_->setClipRegion(clip->region & touched_, Qt::IntersectClip);
    }
    ~Stroke() {
        if (painter_ != nullptr) surface_.end(touched_);
    }
    Stroke(const Stroke&) = delete;
    Stroke& operator=(const Stroke&) = delete;

    explicit operator bool() const { return painter_ != nullptr; }
    QPainter& operator*() const { return *painter_; }
    QPainter* operator->() const { return painter_; }
    const QRect& bounds() const { return touched_; }

private:
    window::Surface& surface_;
    QRect touched_;
    QPainter* painter_ = nullptr;
};

Canvas::Canvas(HWND window) : Canvas(window::windowSurface(window)) {}
Canvas::Canvas(const Bitmap& bitmap) : Canvas(window::bitmapSurface(bitmap)) {}
Canvas::Canvas(std::unique_ptr<window::Surface> surface)
    : surface_(std::move(surface)), state_{Font::system(), GetSysColor(COLOR_WINDOWTEXT), {}, {}} {}
Canvas::~Canvas() = default;

Canvas::operator bool() const {
    return surface_->exists();
}
Size Canvas::size() const {
    return surface_->size();
}
int Canvas::dpi() const {
    return surface_->dpi();
}

void Canvas::setTextColors(Color text, std::optional<Color> background) {
    state_.textColor = text;
    state_.textBackground = background;
}

void Canvas::clipTo(const Rect& area) {
    const QRegion region(boundedRect(area));
    state_.clip = std::make_shared<Clip>(Clip{state_.clip ? state_.clip->region & region : region});
}

Size Canvas::textOut(Point at, std::string_view text) {
    return writeLine(at, text, {});
}

Size Canvas::tabbedTextOut(Point at, std::string_view text, int tabOrigin) {
    return writeLine(at, text, tabOrigin);
}

Size Canvas::writeLine(Point at, std::string_view text, std::optional<int> tabOrigin) {
    const auto typeface = Typeface::of(state_.font);
    const std::optional<int> start = tabOrigin ? std::optional(at.x - *tabOrigin) : std::nullopt;
    const Size extent{typeface->widthOf(text, start), typeface->metrics().height};
    if (text.empty() || !kEverywhere.contains(at)) return extent;

    const Rect cell = Rect::at(at.x, at.y, extent.cx, extent.cy);
    const int overhang = extent.cy / 2;  // of italics and accents
    if (const Stroke stroke{*this, cell.inflated(overhang, overhang)}) {
        if (state_.textBackground) stroke->fillRect(boundedRect(cell), toQColor(*state_.textBackground));
        stroke->setPen(toQColor(state_.textColor));
        typeface->draw(*stroke, at, text, start, size().cx);
        surface_->noteText(at, text);
    }
    return extent;
}

Size Canvas::drawText(const Rect& box, std::string_view text, unsigned flags) {
    const auto typeface = Typeface::of(state_.font);
    const Size block = state_.font.textBlockSize(text, box.width(), flags);
    const Saved saved(*this);
    clipTo(box);

    int y = (flags & DT_VCENTER) != 0 ? box.top + (box.height() - block.cy) / 2 : box.top;
    for (const std::string_view line : typeface->breakLines(text, box.width(), flags)) {
        if (y >= box.bottom) break;
        const int spare = box.width() - typeface->widthOf(line, window::tabStartFor(flags));
        const int x = box.left + ((flags & DT_CENTER) != 0 ? spare / 2 : (flags & DT_RIGHT) != 0 ? spare : 0);
        y += writeLine({x, y}, line, (flags & DT_EXPANDTABS) != 0 ? std::optional(x) : std::nullopt).cy;
    }
    return block;
}

void Canvas::fill(const Rect& area, Color color) {
    if (const Stroke stroke{*this, area}) stroke->fillRect(stroke.bounds(), toQColor(color));
}

void Canvas::frame(const Rect& area, Color color) {
    for (const Rect& side : sidesOf(area)) fill(side, color);
}

void Canvas::line(Point from, Point to, Color color) {
    if (from == to || !kEverywhere.contains(from) || !kEverywhere.contains(to)) return;
    const Point last{to.x - (to.x > from.x) + (to.x < from.x), to.y - (to.y > from.y) + (to.y < from.y)};
    const Rect bounds = Rect::at(from.x, from.y, 1, 1).united(Rect::at(last.x, last.y, 1, 1));
    if (from.x == to.x || from.y == to.y) return fill(bounds, color);
    if (const Stroke stroke{*this, bounds.inflated(1, 1)}) {
        stroke->setRenderHint(QPainter::Antialiasing);
        stroke->setPen(QPen(toQColor(color), 1));
        stroke->drawLine(QLineF(from.x, from.y, last.x, last.y).translated(0.5, 0.5));
    }
}

void Canvas::invert(const Rect& area) {
    if (const Stroke stroke{*this, area}) invertWith(*stroke, stroke.bounds(), Qt::white);
}

void Canvas::invertFrame(const Rect& area) {
    for (const Rect& side : sidesOf(area)) invert(side);
}

void Canvas::invertDotted(const Rect& area) {
    if (const Stroke stroke{*this, area}) invertWith(*stroke, stroke.bounds(), chequers());
}

void Canvas::drawFocusRect(const Rect& area) {
    for (const Rect& side : sidesOf(area)) invertDotted(side);
}

void Canvas::draw(const Rect& area, const Bitmap& bitmap) {
    if (!bitmap) return;
    if (const Stroke stroke{*this, area}) {
        stroke->setRenderHint(QPainter::SmoothPixmapTransform);
        // Painting interpolates between neighbours only, which makes a reduced picture ragged.
        const QImage& image = *bitmap.image();
        const QSize dots = stroke.bounds().size() * stroke->device()->devicePixelRatio();
        const bool reduced = dots.width() < image.width() && dots.height() < image.height();
        stroke->drawImage(
            stroke.bounds(),
            reduced ? image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image);
    }
}

void Canvas::draw(const Rect& area, Icon icon) {
    if (const Stroke stroke{*this, area}) window::paintIcon(*stroke, stroke.bounds(), icon);
}

void Canvas::play(const Rect& area, const Metafile& metafile, Size extent) {
    if (const Stroke stroke{*this, area}) window::playMetafile(*stroke, stroke.bounds(), metafile, extent);
}

PaintCanvas::PaintCanvas(HWND window) : Canvas(window) {
    const QRegion invalid = window::beginPaint(window);
    const QRect bounds = invalid.boundingRect();
    paintRect_ = Rect::at(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    state_.clip = std::make_shared<Clip>(Clip{invalid});
}

}  // namespace tamrel
