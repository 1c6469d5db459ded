/*
 * Carries out the records of a metafile in their order. Player tries each one as a block transfer,
 * then as an attribute, then as work on the object table, and last as a drawing. Attributes and
 * selected objects end up in the device's state, which the later drawings use, so the order of
 * records matters. Coordinates are mapped by the window in force when a record is played. Playing
 * stops early when the device's budget is spent.
 */
#include "drawing/metafile_player.h"

#include <QImage>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <variant>

#include "drawing/metafile_device.h"
#include "window/qt_drawing.h"

namespace tamrel::window {
namespace {

constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSavedStates = 256;
// Decoding an image of 1000 by 1000 pixels costs 2e7, so the device's budget of 3e9 ends before
// 150 of them.
constexpr double kDecodedPixelCost = 20;
constexpr int kMaxPatternSide = 8;

constexpr int kTransparentBackground = 1;
constexpr int kWindingFill = 2;
constexpr int R2_NOP = 11;
constexpr unsigned ETO_OPAQUE = 0x02;
constexpr unsigned ETO_CLIPPED = 0x04;

// A new object takes the lowest free index, by which later records name it. So even the kinds that are
// not drawn with (palettes, regions) must take one.
struct FreeSlot {};
struct UnusedObject {};
using Object = std::variant<FreeSlot, UnusedObject, MetafilePen, QBrush, Font>;

QColor readColor(ByteReader& in) {
    return toQColor(Color::fromColorRef(in.u32()));
}

Rect readRect(ByteReader& in) {
    // Arguments are stored last one first: the words 40, 30, 20, 10 are bottom, right, top and
    // left.
    const Point bottomRight = readPoint(in);
    const Point topLeft = readPoint(in);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

MetafilePen readPen(ByteReader& in) {
    constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // Only the low four bits choose the style, so 0x0105 counts as 5, no pen. Values without an
    // entry become solid.
    const std::size_t style = in.u16() & 0x0FU;
    const int width = in.i16();
    // The width is stored as a point, whose y is skipped.
    return {style < std::size(kStyles) ? kStyles[style] : Qt::SolidLine, width, readColor(in.skip(2))};
}

QBrush readBrush(ByteReader& in) {
    enum Style { kSolid, kNull, kHatched };
    constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const int style = in.u16();
    const QColor color = readColor(in);
    const std::size_t hatch = in.u16();
    if (style == kNull) return Qt::NoBrush;
    return {color, style == kHatched && hatch < std::size(kHatches) ? kHatches[hatch] : Qt::SolidPattern};
}

// The face's name may be cut short by the record's end, and be followed by rubbish.
Font readFont(ByteReader& in) {
    Font font;
    // The bytes are laid straight over the Font, so its members must keep the order and sizes they
    // have in the record. What a short record lacks keeps its default.
    const ByteView bytes = in.bytes(std::min(in.remaining(), sizeof font));
    std::ranges::copy(bytes, writableBytesOf(font).begin());
    font.setFace(font.face());
    return font;
}

Bitmap readDeviceBitmap(ByteView bytes) {
    ByteReader in(bytes);
    // Width comes before height here, so readSize would swap them. The braces guarantee that the
    // reads happen from left to right.
    const Size size{in.skip(2).i16(), in.i16()};
    const int planes = in.skip(2).u8();
    const int bitsPerPixel = in.u8();
    return Bitmap::fromDeviceBits(size, planes, bitsPerPixel, in.rest());
}

class Player {
public:
    Player(QPainter& painter, const QRect& area, Size extent) : device_(painter, area, extent) {}

    void play(const Metafile& metafile) {
        for (const Metafile::Record& record : metafile.records()) {
            // Charges for the record itself, so that a long run of records that paint nothing is
            // bounded too.
            if (!device_.afford(0)) return;
            ByteReader in(record.parameters);
            if (const auto block = BlockTransfer::of(record))
                transfer(record.function, *block);
            else if (!setAttribute(record.function, in) && !manageObject(record.function, in))
                draw(record.function, in);
        }
    }

private:
    MetafileDevice::State& state() { return device_.state(); }

    // These two answer whether the record was of their kind.
    bool setAttribute(std::uint16_t function, ByteReader& in);
    bool manageObject(std::uint16_t function, ByteReader& in);
    void draw(std::uint16_t function, ByteReader& in);

    void restoreState(int level);
    void addObject(Object object);
    void selectObject(std::size_t index);
    QBrush readPatternBrush(ByteReader& in);
    Bitmap decodeDib(ByteView dib);

    void addPolyline(QPainterPath& path, ByteReader& in, std::size_t count);
    void drawPolygons(ByteReader& in, std::size_t polygons);
    void drawArc(std::uint16_t function, ByteReader& in);
    void drawExtendedText(ByteReader& in);
    void transfer(std::uint16_t function, const BlockTransfer& block);

    MetafileDevice device_;
    std::vector<MetafileDevice::State> saved_;
    std::vector<Object> objects_;
};

bool Player::setAttribute(std::uint16_t function, ByteReader& in) {
    // The value has been read by the time this runs, so ok() covers that read, and a record cut
    // short leaves the attribute as it was.
    const auto set = [&in](auto& attribute, const auto& value) {
        if (in.ok()) attribute = value;
    };
    switch (function) {
    case META_SETBKCOLOR: set(state().background, readColor(in)); break;
    case META_SETTEXTCOLOR: set(state().textColor, readColor(in)); break;
    case META_SETBKMODE: set(state().opaqueBackground, in.u16() != kTransparentBackground); break;
    // Only the mode that draws nothing is told apart; shapes are painted plainly under all others.
    case META_SETROP2: set(state().drawsShapes, in.u16() != R2_NOP); break;
    case META_SETTEXTALIGN: set(state().textAlignment, in.u16()); break;
    case META_MOVETO: set(state().position, readPoint(in)); break;
    case META_SETWINDOWORG: set(state().windowOrigin, readPoint(in)); break;
    case META_SETPOLYFILLMODE:
        set(state().fillRule, in.u16() == kWindingFill ? Qt::WindingFill : Qt::OddEvenFill);
        break;
    case META_SETWINDOWEXT:
        // A zero extent is ignored, because the device divides by it.
        if (const Size extent = readSize(in); extent.cx != 0 && extent.cy != 0) state().windowExtent = extent;
        break;
    case META_OFFSETWINDOWORG: {
        // The sum wraps at 16 bits, so repeated offsets cannot grow without bound: 32000 moved by
        // 1000 becomes -32536.
        const Point by = readPoint(in);
        const Point origin = state().windowOrigin;
        set(state().windowOrigin,
            Point{static_cast<std::int16_t>(origin.x + by.x), static_cast<std::int16_t>(origin.y + by.y)});
        break;
    }
    case META_INTERSECTCLIPRECT:
        // The clip is kept in pixels, so a later change of the window does not move it.
        if (const Rect box = readRect(in); in.ok()) device_.intersectClip(box);
        break;
    case META_EXCLUDECLIPRECT:
        if (const Rect box = readRect(in); in.ok()) device_.excludeClip(box);
        break;
    // Regions are not kept, so whichever one is named, the clip becomes the whole area again.
    case META_SELECTCLIPREGION: device_.resetClip(); break;
    case META_SAVEDC:
        if (saved_.size() < kMaxSavedStates) saved_.push_back(state());
        break;
    case META_RESTOREDC: restoreState(in.i16()); break;
    default: return false;
    }
    return true;
}

// A negative level counts back from the last state saved, a positive one up from the first.
void Player::restoreState(int level) {
    // With three states saved, -1 gives index 2 and 1 gives index 0. Level 0 gives -1 and is
    // ignored. The restored state is dropped together with those saved after it.
    const auto index = level < 0 ? std::ssize(saved_) + level : level - 1;
    if (index < 0 || index >= std::ssize(saved_)) return;
    state() = saved_[static_cast<std::size_t>(index)];
    saved_.erase(saved_.begin() + index, saved_.end());
}

bool Player::manageObject(std::uint16_t function, ByteReader& in) {
    switch (function) {
    case META_CREATEPENINDIRECT: addObject(readPen(in)); break;
    case META_CREATEBRUSHINDIRECT: addObject(readBrush(in)); break;
    case META_CREATEFONTINDIRECT: addObject(readFont(in)); break;
    case META_DIBCREATEPATTERNBRUSH: addObject(readPatternBrush(in)); break;
    // Its bits are in the format of the device that recorded it; grey stands in for the pattern.
    case META_CREATEPATTERNBRUSH: addObject(QBrush(Qt::lightGray)); break;
    case META_CREATEPALETTE:
    case META_CREATEREGION: addObject(UnusedObject{}); break;
    case META_SELECTOBJECT:
        if (const std::size_t index = in.u16(); in.ok() && index < objects_.size()) selectObject(index);
        break;
    case META_DELETEOBJECT:
        // The state holds a copy of what was selected, so drawing goes on with a deleted object
        // until another is selected.
        if (const std::size_t index = in.u16(); in.ok() && index < objects_.size())
            objects_[index] = FreeSlot{};
        break;
    default: return false;
    }
    return true;
}

void Player::addObject(Object object) {
    // With indexes 0 to 2 in use and 1 deleted, the next object becomes 1 and the one after it 3.
    // Creation therefore ends here even for a damaged record, or later indexes would name the
    // wrong objects.
    const auto free = std::ranges::find_if(
        objects_, [](const Object& slot) { return std::holds_alternative<FreeSlot>(slot); });
    if (free != objects_.end())
        *free = std::move(object);
    else if (objects_.size() < kMaxObjects)
        objects_.push_back(std::move(object));
}

// The caller has checked the index. Slots that are free or unused match none of the types and
// change nothing.
void Player::selectObject(std::size_t index) {
    const Object* object = &objects_[index];
    if (const auto* pen = std::get_if<MetafilePen>(object)) state().pen = *pen;
    if (const auto* brush = std::get_if<QBrush>(object)) state().brush = *brush;
    if (const auto* font = std::get_if<Font>(object)) state().font = *font;
}

Bitmap Player::decodeDib(ByteView dib) {
    Bitmap bitmap = Bitmap::fromDib(dib);
    // Paid for after decoding, when the size is known. The product starts with a double, so large
    // sides do not overflow an int.
    return device_.afford(kDecodedPixelCost * bitmap.size().cx * bitmap.size().cy) ? bitmap : Bitmap();
}

QBrush Player::readPatternBrush(ByteReader& in) {
    const Bitmap pattern = decodeDib(in.skip(4).rest());  // behind the style and the table's meaning
    if (!pattern) return Qt::lightGray;
    // Only the top left corner is kept, at most 8 by 8 pixels, and the brush repeats that.
    return {pattern.image()->copy(pattern.image()->rect() & QRect(0, 0, kMaxPatternSide, kMaxPatternSide))};
}

void Player::draw(std::uint16_t function, ByteReader& in) {
    QPainterPath path;
    switch (function) {
    case META_LINETO:
        if (const Point to = readPoint(in); in.ok()) {
            // The position moves on to the new point even when the pen draws nothing, since the
            // next line starts from there.
            path.moveTo(device_.map(std::exchange(state().position, to)));
            path.lineTo(device_.map(to));
            device_.stroke(path);
        }
        return;
    case META_POLYLINE:
        addPolyline(path, in, in.u16());
        if (in.ok()) device_.stroke(path);
        return;
    case META_POLYGON: return drawPolygons(in, 1);
    case META_POLYPOLYGON: return drawPolygons(in, in.u16());
    case META_ARC:
    case META_PIE:
    case META_CHORD: return drawArc(function, in);
    case META_RECTANGLE: path.addRect(device_.map(readRect(in))); break;
    case META_ELLIPSE: path.addEllipse(device_.map(readRect(in))); break;
    case META_ROUNDRECT: {
        const Size corner = readSize(in);
        const Rect box = readRect(in);
        // The corner is given as the width and height of a whole ellipse. It is mapped as a box to
        // get pixels and then halved: 200 by 100 units at a scale of 0.05 are 10 by 5 pixels, with
        // radii of 5 and 2.5.
        const QSizeF radii = device_.map(Rect::at(box.left, box.top, corner.cx, corner.cy)).size() / 2;
        path.addRoundedRect(device_.map(box), radii.width(), radii.height());
        break;
    }
    case META_SETPIXEL: {
        const QColor color = readColor(in);
        if (const Point at = readPoint(in); in.ok()) device_.fill({device_.map(at), QSizeF(1, 1)}, color);
        return;
    }
    case META_PATBLT: {
        // There is no bitmap, so the device paints only the operations that fill: blackness,
        // whiteness and the brush.
        BlockTransfer block;
        block.rasterOperation = in.u32();
        block.destinationSize = readSize(in);
        block.destination = readPoint(in);
        if (in.ok()) device_.transfer(block, {}, {});
        return;
    }
    case META_TEXTOUT: {
        const std::size_t length = in.u16();
        const std::string_view text = asText(in.bytes(length));
        // Text is padded to whole words, so behind 5 characters one byte is skipped before the
        // place is read.
        if (const Point at = readPoint(in.skip(length % 2)); in.ok()) device_.drawText(at, text, {});
        return;
    }
    case META_EXTTEXTOUT: return drawExtendedText(in);
    default: return;
    }
    // The shapes that break out of the switch were built from arguments not yet checked; this
    // check keeps a short record from being drawn.
    if (in.ok()) device_.fillAndStroke(path);
}

// The points of a list, unlike those of arguments, have x first.
void Player::addPolyline(QPainterPath& path, ByteReader& in, std::size_t count) {
    QPolygonF points;
    // The count is in points of 4 bytes. The points get a reader of their own, while `in` moves
    // past them to the next list and remembers a failure for the caller to check.
    for (ByteReader list(in.bytes(count * 4)); !list.atEnd();)
        points << device_.map(Point{list.i16(), list.i16()});
    path.addPolygon(points);
}

void Player::drawPolygons(ByteReader& in, std::size_t polygons) {
    QPainterPath path;
    // All the counts come before the first point. Counts of 4 and 3 take 4 bytes, followed by 16
    // and then 12 bytes of points. The polygons share one path, so that the fill rule applies
    // across them and one can be a hole in another.
    for (ByteReader counts(in.bytes(polygons * 2)); !counts.atEnd();) {
        addPolyline(path, in, counts.u16());
        path.closeSubpath();
    }
    if (in.ok()) device_.fillAndStroke(path);
}

// An arc runs anticlockwise between the rays from the ellipse's centre through two points.
void Player::drawArc(std::uint16_t function, ByteReader& in) {
    // The end is the last argument and so comes first.
    const QPointF end = device_.map(readPoint(in));
    const QPointF start = device_.map(readPoint(in));
    const QRectF box = device_.map(readRect(in));
    if (!in.ok() || box.isEmpty()) return;
    const auto angleOf = [&box](QPointF point) {
        const QPointF ray = point - box.center();
        // Dividing by the sides turns the ellipse into a circle, on which arcTo measures its
        // angles. In a box of 200 by 100, a ray of 100 to the right and 50 up becomes 0.5 and 0.5,
        // which is 45 degrees.
        return QLineF({}, QPointF(ray.x() / box.width(), ray.y() / box.height())).angle();
    };
    const qreal sweep = angleOf(end) - angleOf(start);

    QPainterPath path;
    path.arcMoveTo(box, angleOf(start));
    // From 300 to 60 degrees the difference is -240, so the sweep is 120. Equal angles give 360,
    // the whole ellipse.
    path.arcTo(box, angleOf(start), sweep > 0 ? sweep : sweep + 360);
    if (function == META_ARC) return device_.stroke(path);
    if (function == META_PIE) path.lineTo(box.center());
    path.closeSubpath();
    device_.fillAndStroke(path);
}

void Player::drawExtendedText(ByteReader& in) {
    const Point at = readPoint(in);
    const std::size_t length = in.u16();
    const unsigned options = in.u16();
    const bool hasBox = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    // The box is present only with one of the two options. Unlike readRect's, it is stored as
    // left, top, right, bottom.
    const Rect box = hasBox ? Rect{in.i16(), in.i16(), in.i16(), in.i16()} : Rect{};
    const std::string_view text = asText(in.bytes(length));
    if (!in.ok()) return;
    std::vector<int> advances;
    // Advances are optional, and count only if there is one for every character: behind 5
    // characters and a byte of padding, 10 more bytes. Otherwise the font's own widths are used.
    if (in.skip(length % 2).remaining() >= length * 2)
        while (advances.size() < length) advances.push_back(in.i16());

    // The box clips this text alone, so the clip is put back afterwards.
    const QRegion clip = state().clip;
    if ((options & ETO_OPAQUE) != 0) device_.fill(device_.map(box), state().background);
    if ((options & ETO_CLIPPED) != 0) device_.intersectClip(box);
    device_.drawText(at, text, advances);
    state().clip = clip;
}

void Player::transfer(std::uint16_t function, const BlockTransfer& block) {
    const bool isDib = function != META_BITBLT && function != META_STRETCHBLT;
    const Bitmap bitmap = isDib ? decodeDib(block.bitmap) : readDeviceBitmap(block.bitmap);
    // For a bitmap 100 rows high, a source at 10 with a height of 30 then starts at row 100 - 10 -
    // 30 = 60 from the top.
    QRect source(block.source.x, block.source.y, block.sourceSize.cx, block.sourceSize.cy);
    // This one record counts the source's rows from the bottom.
    if (function == META_STRETCHDIB) source.moveTop(bitmap.size().cy - source.y() - source.height());
    device_.transfer(block, bitmap, source.normalized());
}

}  // namespace

void playMetafile(QPainter& painter, const QRect& area, const Metafile& metafile, Size extent) {
    // A new Player for each call means that the budget, attributes, saved states and objects start
    // afresh. The extent holds until a record sets another.
    Player(painter, area, extent).play(metafile);
}

}  // namespace tamrel::window
