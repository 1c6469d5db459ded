/*
 * Paints the operations of a picture through a QPainter, inside one area. A caller sets attributes
 * through state() and then asks for strokes, fills, text or transfers, which estimate their work,
 * pay for it, bring the painter's clip up to date and only then paint. The budget is only ever
 * reduced, so once it is negative all further painting is refused. Clip changes stay in state_
 * until the next painting needs them.
 */
#include "drawing/metafile_device.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/scope_exit.h"
#include "drawing/character_sets.h"
#include "drawing/surface.h"
#include "window/qt_drawing.h"

namespace tamrel::window {
namespace {

// The budget is a few seconds of painting, which is many times what a real picture takes.
constexpr double kBudget = 3e9;
// Paid by every call of afford, so that even operations without pixels come to an end: 3e9 / 3e3
// is a million of them.
constexpr double kOperationCost = 3e3;
constexpr double kOutlinePixelCost = 200;
constexpr double kCopiedPixelCost = 16;
constexpr double kFontCost = 2e5;

constexpr double kFarthestOutside = 8000;
constexpr double kMaxLineWidth = 200;
constexpr double kMaxTextHeight = 1000;
constexpr int kMaxClipParts = 256;

constexpr unsigned TA_UPDATECP = 0x01;
constexpr unsigned TA_RIGHT = 0x02;
constexpr unsigned TA_CENTER = 0x06;
constexpr unsigned TA_BOTTOM = 0x08;
constexpr unsigned TA_BASELINE = 0x18;

enum RasterOperation : std::uint32_t {
    BLACKNESS = 0x000042,
    SRCINVERT = 0x660046,
    SRCAND = 0x8800C6,
    SRCPAINT = 0xEE0086,
    PATCOPY = 0xF00021,
    WHITENESS = 0xFF0062,
};

// A picture with a see-through part is a mask and an image, combined by these.
QPainter::CompositionMode compositionFor(std::uint32_t operation) {
    // On masks of pure black and white the modes give what the bit operations would. Over a
    // channel of 0x40, Multiply with white and Lighten with black both leave 0x40, and Difference
    // with white gives 0xBF, its inverse.
    switch (operation) {
    case SRCAND: return QPainter::CompositionMode_Multiply;
    case SRCPAINT: return QPainter::CompositionMode_Lighten;
    case SRCINVERT: return QPainter::CompositionMode_Difference;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

}  // namespace

MetafileDevice::MetafileDevice(QPainter& painter, const QRect& area, Size extent)
    : painter_(painter),
      area_(area),
      outerClip_(painter.hasClipping() ? painter.clipRegion() & area : area),
      appliedClip_(area),
      budget_(kBudget) {
    // scale() divides by the extent, so it must never be zero. The area's own size makes one unit
    // one pixel.
    state_.windowExtent = extent.cx != 0 && extent.cy != 0 ? extent : Size{area.width(), area.height()};
    resetClip();
    painter_.setClipRegion(outerClip_);
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

bool MetafileDevice::afford(double work) {
    budget_ -= kOperationCost + work;
    return !isExhausted();
}

bool MetafileDevice::affordBox(const QRectF& box, double pixelCost) {
    const QRectF shown = box & QRectF(area_);
    return afford(shown.width() * shown.height() * pixelCost);
}

// Filling an outline takes time with its length, and more for each edge that a row of pixels crosses.
bool MetafileDevice::affordOutline(const QPainterPath& path, double lineWidth) {
    const int count = path.elementCount();
    double length = 0;
    for (int i = 1; i < count; ++i)
        length += (QPointF(path.elementAt(i)) - path.elementAt(i - 1)).manhattanLength() + 16 * lineWidth;
    // A square with sides of 100 pixels has 5 elements and a length of 400. In an area that holds
    // it, its fill costs 400 * (200 + 5) = 82000 for the outline and 10000 for the box, besides
    // two operations.
    const double crossings = std::min(count, area_.width());
    return afford(length * (kOutlinePixelCost + crossings)) &&
           affordBox(path.controlPointRect().adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth));
}

QPointF MetafileDevice::scale() const {
    // Pixels for each unit: 50 pixels for an extent of 1000 give 0.05. A negative extent gives a
    // negative scale, which mirrors that axis.
    return {qreal(area_.width()) / state_.windowExtent.cx, qreal(area_.height()) / state_.windowExtent.cy};
}

QPointF MetafileDevice::map(Point point) const {
    const auto bounded = [](qreal value, int size) {
        return std::clamp(value, -kFarthestOutside, size + kFarthestOutside);
    };
    return area_.topLeft() +
           QPointF(bounded((point.x - state_.windowOrigin.x) * scale().x(), area_.width()),
                   bounded((point.y - state_.windowOrigin.y) * scale().y(), area_.height()));
}

QRectF MetafileDevice::map(const Rect& box) const {
    return QRectF(map(Point{box.left, box.top}), map(Point{box.right, box.bottom})).normalized();
}

void MetafileDevice::intersectClip(const Rect& box) {
    // Rounded outwards, so that pixels the box covers only in part stay visible. An exclusion
    // rounds to the nearest pixel instead.
    state_.clip &= map(box).toAlignedRect();
}

void MetafileDevice::excludeClip(const Rect& box) {
    if (state_.clip.rectCount() < kMaxClipParts) state_.clip -= map(box).toRect();
}

void MetafileDevice::applyClip() {
    if (state_.clip == appliedClip_) return;
    // The answer is ignored because the caller has already paid for its own painting. What the
    // clip costs counts against the next operation.
    afford(double(area_.height()) * state_.clip.rectCount() * kOutlinePixelCost);
    appliedClip_ = state_.clip;
    painter_.setClipRegion(outerClip_ & appliedClip_);
}

void MetafileDevice::stroke(const QPainterPath& path) {
    const double width = std::clamp(std::abs(state_.pen.width * scale().x()), 1.0, kMaxLineWidth);
    if (!state_.drawsShapes || state_.pen.style == Qt::NoPen || !affordOutline(path, width)) return;
    applyClip();
    // Only a thin pen has dashes. The half pixel puts it on pixels and not between them.
    const Qt::PenStyle style = state_.pen.width > 1 ? Qt::SolidLine : state_.pen.style;
    painter_.strokePath(path.translated(0.5, 0.5),
                        QPen(state_.pen.color, width, style, Qt::RoundCap, Qt::RoundJoin));
}

void MetafileDevice::fillAndStroke(QPainterPath path) {
    if (state_.drawsShapes && state_.brush.style() != Qt::NoBrush && affordOutline(path, 0)) {
        applyClip();
        path.setFillRule(state_.fillRule);
        // The gaps of a hatched brush show the background colour, so that has to be painted first.
        if (!state_.brush.isOpaque() && state_.opaqueBackground) painter_.fillPath(path, state_.background);
        painter_.fillPath(path, state_.brush);
    }
    stroke(path);
}

void MetafileDevice::fill(const QRectF& box, const QBrush& brush) {
    if (!affordBox(box)) return;
    applyClip();
    painter_.fillRect(box.toAlignedRect(), brush);
}

void MetafileDevice::drawText(Point at, std::string_view text, const std::vector<int>& advances) {
    // One size is laid out and then scaled, so that text keeps its proportions in a small picture.
    constexpr std::int16_t kLayoutHeight = 100;
    Font font = state_.font;
    const double height = font.height == 0 ? Font::system().metrics().height
                                           : std::min(std::abs(font.height * scale().y()), kMaxTextHeight);
    if (height < 1 ||
        !afford(kFontCost + double(text.size()) * (kOperationCost + height * kOutlinePixelCost * 8)))
        return;
    font.height = font.height < 0 ? -kLayoutHeight : kLayoutHeight;
    // Everything below is in layout units, 100 to the font's height. For text 20 pixels high, zoom
    // is 0.2. An advance of 200 units at a scale of 0.05 is 10 pixels, so its step is 50, which
    // the painter's scaling turns back into 10.
    const double zoom = height / kLayoutHeight;
    const QFont layoutFont = toQFont(font);
    const QFontMetricsF metrics(layoutFont);

    QString characters;
    for (const char code : text) characters += QChar(characterSetOf(font)[static_cast<std::uint8_t>(code)]);
    std::vector<double> steps;
    double width = advances.empty() ? metrics.horizontalAdvance(characters) : 0;
    for (const int advance : advances)
        width += steps.emplace_back(std::min(std::abs(advance * scale().x()), kFarthestOutside) / zoom);

    const unsigned alignment = state_.textAlignment;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
    // value must be tested first and in full.
    const double left = (alignment & TA_CENTER) == TA_CENTER ? -width / 2
                        : (alignment & TA_RIGHT) != 0        ? -width
                                                             : 0;
    const double baseline = (alignment & TA_BASELINE) == TA_BASELINE ? 0
                            : (alignment & TA_BOTTOM) != 0           ? -metrics.descent()
                                                                     : metrics.ascent();
    // The text starts at the current position instead of the given place and moves it on by its
    // width, converted from layout units to pixels and then to the picture's units. The clamp
    // keeps the result within 16 bits, as a record's coordinates are.
    if ((alignment & TA_UPDATECP) != 0) {
        at = state_.position;
        state_.position.x =
            static_cast<int>(std::clamp<double>(at.x + width * zoom / scale().x(), INT16_MIN, INT16_MAX));
    }

    // Must come before save(): restore() would otherwise take back the clip while appliedClip_
    // still claims that it is set.
    applyClip();
    painter_.save();
    const ScopeExit restore([&] { painter_.restore(); });
    // Points pass through these in reverse: scaled, turned about the text's own place, then moved
    // there. Escapement is in tenths of a degree anticlockwise, while Qt turns clockwise, so 900
    // becomes -90 and the text runs upwards.
    painter_.translate(map(at));
    painter_.rotate(-font.escapement / 10.0);
    painter_.scale(zoom, zoom);
    if (state_.opaqueBackground)
        painter_.fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.height()),
                          state_.background);
    painter_.setFont(layoutFont);
    painter_.setPen(state_.textColor);
    if (steps.empty()) return painter_.drawText(QPointF(left, baseline), characters);
    double x = left;
    // Each character takes its own step, so `advances` needs an entry for every byte of the text
    // unless it is empty.
    for (qsizetype i = 0; i < characters.size(); x += steps[static_cast<std::size_t>(i++)])
        painter_.drawText(QPointF(x, baseline), characters[i]);
}

void MetafileDevice::transfer(const BlockTransfer& block, const Bitmap& bitmap, const QRect& source) {
    const Point from = block.destination;
    // Left as it is, not normalized, because a negative side tells below that the image is
    // mirrored. A negative size under a negative scale cancels out.
    const QRectF box(map(from),
                     map(Point{from.x + block.destinationSize.cx, from.y + block.destinationSize.cy}));
    switch (block.rasterOperation) {
    case BLACKNESS: return fill(box.normalized(), Qt::black);
    case WHITENESS: return fill(box.normalized(), Qt::white);
    case PATCOPY: return fill(box.normalized(), state_.brush);
    default: break;
    }
    const QRect target = box.normalized().toAlignedRect();
    const QRect part = bitmap ? source & bitmap.image()->rect() : QRect();
    if (part.isEmpty() || target.isEmpty() || !affordBox(target, kCopiedPixelCost)) return;

    QImage image = bitmap.image()->copy(part).mirrored(box.width() < 0, box.height() < 0);
    const QSize dots = target.size() * painter_.device()->devicePixelRatio();
    // A reduction in both directions is done here, since the painter's own smooth drawing looks
    // only at neighbouring pixels and would skip many of them.
    if (dots.width() < image.width() && dots.height() < image.height())
        image = image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    applyClip();
    painter_.save();
    // Combining needs the pixels already painted. Where they cannot be read, the painter's present
    // mode stays.
    if (canReadPixels(painter_)) painter_.setCompositionMode(compositionFor(block.rasterOperation));
    painter_.drawImage(target, image);
    painter_.restore();
}

}  // namespace tamrel::window
