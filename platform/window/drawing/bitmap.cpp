#include "window/bitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>

#include "base/bytes.h"
#include "src/surface.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace {

using ColorTable = std::array<QRgb, 256>;

constexpr QRgb kOpaque = 0xFF000000;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Qt paints no image with a longer side.
constexpr int kMaxSide = 32767;

enum Compression : std::uint32_t { kPlain = 0, kRunsOf8 = 1, kRunsOf4 = 2 };

constexpr std::array<QRgb, 16> kVgaColors = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                             0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

bool isSoundSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= Bitmap::kMaxPixels;
}

std::size_t rowBytes(int width, int bitsPerPixel, std::size_t alignment) {
    const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
    return (bits + alignment * 8 - 1) / (alignment * 8) * alignment;
}

// Pixel `x` of a row with up to 8 bits a pixel; the leftmost has the highest bits.
unsigned indexAt(ByteView row, int x, int bitsPerPixel) {
    const int bit = x * bitsPerPixel;
    return (row[static_cast<std::size_t>(bit / 8)] >> (8 - bitsPerPixel - bit % 8)) &
           ((1U << bitsPerPixel) - 1);
}

QRgb colorAt(ByteView row, int x, int bitsPerPixel, const ColorTable& table) {
    if (bitsPerPixel <= 8) return table[indexAt(row, x, bitsPerPixel)] | kOpaque;
    const ByteView pixel = row.subspan(static_cast<std::size_t>(x * (bitsPerPixel / 8)));
    if (bitsPerPixel > 16) return qRgb(pixel[2], pixel[1], pixel[0]);
    const int word = pixel[0] | pixel[1] << 8;
    const auto fiveBits = [word](int shift) { return ((word >> shift) & 31) * 255 / 31; };
    return qRgb(fiveBits(10), fiveBits(5), fiveBits(0));
}

QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

struct DibHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: the rows run from the top
    int bitsPerPixel = 0;
    std::uint32_t compression = kPlain;
    ColorTable table{};
};

std::optional<DibHeader> readDibHeader(ByteReader& reader) {
    const std::uint32_t size = reader.u32();
    if (size != kCoreHeaderSize && size != kInfoHeaderSize) return {};
    const bool isCore = size == kCoreHeaderSize;

    DibHeader header;
    header.width = isCore ? reader.u16() : reader.i32();
    header.height = isCore ? reader.u16() : reader.i32();
    const int planes = reader.u16();
    const int depth = header.bitsPerPixel = reader.u16();
    std::uint32_t colors = 0;
    if (!isCore) {
        header.compression = reader.u32();
        colors = reader.skip(12).u32();  // behind the image's size and resolution
        reader.skip(4);
    }

    const bool isKnownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    const bool isKnownCoding = header.compression == kPlain ||
                               (header.compression == kRunsOf8 && depth == 8) ||
                               (header.compression == kRunsOf4 && depth == 4);
    if (planes != 1 || !isKnownDepth || !isKnownCoding || colors > header.table.size() ||
        !isSoundSize(header.width, std::abs(header.height)))
        return {};

    if (depth == 1 || (colors == 0 && depth <= 8)) colors = 1U << depth;
    for (std::uint32_t i = 0; i < colors; ++i) {
        const ByteView entry = reader.bytes(isCore ? 3 : 4);
        if (!entry.empty()) header.table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return reader.ok() ? std::optional(header) : std::nullopt;
}

// Pairs of a count and a value; a count of 0 makes the value an escape. Pixels outside the image are dropped.
void decodeRuns(ByteReader reader, const DibHeader& header, QImage& image) {
    enum Escape { kEndOfRow, kEndOfBitmap, kMove };
    const int depth = header.bitsPerPixel;
    int x = 0;
    int y = 0;
    const auto put = [&](QRgb color) {
        if (x < image.width()) rowOf(image, y)[x++] = color;
    };
    while (reader.remaining() >= 2 && y < image.height()) {
        const int count = reader.u8();
        const ByteView value = reader.bytes(1);
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(colorAt(value, i % (8 / depth), depth, header.table));
        } else if (value[0] == kEndOfRow) {
            x = 0;
            ++y;
        } else if (value[0] == kEndOfBitmap) {
            return;
        } else if (value[0] == kMove) {
            x = std::min(x + reader.u8(), image.width());
            y += reader.u8();
        } else if (const ByteView literal = reader.bytes(rowBytes(value[0], depth, 2)); reader.ok()) {
            for (int i = 0; i < value[0]; ++i) put(colorAt(literal, i, depth, header.table));
        }
    }
}

// A device bitmap has no table of its own.
ColorTable deviceColors(int depth) {
    ColorTable table{};
    if (depth == 1) table[1] = kVgaColors.back();
    if (depth == 4) std::ranges::copy(kVgaColors, table.begin());
    if (depth == 8)
        for (int level = 0; level < 256; ++level) table[level] = qRgb(level, level, level);
    return table;
}

}  // namespace

Bitmap::Bitmap(QImage image) {
    if (!image.isNull()) image_ = std::make_shared<QImage>(std::move(image));
}

Bitmap::Bitmap(Size size, Color background) {
    if (!isSoundSize(size.cx, size.cy)) return;
    window::ensureApplication();
    QSize dots = QSize(size.cx, size.cy) * qApp->devicePixelRatio();
    const bool isDense = isSoundSize(dots.width(), dots.height());
    QImage image(isDense ? dots : QSize(size.cx, size.cy), QImage::Format_RGB32);
    image.setDevicePixelRatio(isDense ? qApp->devicePixelRatio() : 1);
    image.fill(toQColor(background));
    *this = Bitmap(std::move(image));
}

Bitmap Bitmap::fromDib(std::span<const std::uint8_t> dib, std::optional<std::size_t> bitsOffset) {
    ByteReader reader(dib);
    const std::optional<DibHeader> header = readDibHeader(reader);
    if (!header || (bitsOffset && !reader.seek(*bitsOffset).ok())) return {};

    const QSize size(static_cast<int>(header->width), static_cast<int>(std::abs(header->height)));
    const std::size_t stride = rowBytes(size.width(), header->bitsPerPixel, 4);
    if (header->compression == kPlain &&
        reader.remaining() / stride < static_cast<std::size_t>(size.height()))
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};

    if (header->compression == kPlain) {
        for (int y = 0; y < size.height(); ++y) {
            const ByteView row = reader.bytes(stride);
            QRgb* pixels = rowOf(image, y);
            for (int x = 0; x < size.width(); ++x)
                pixels[x] = colorAt(row, x, header->bitsPerPixel, header->table);
        }
    } else {
        image.fill(header->table[0] | kOpaque);
        decodeRuns(reader, *header, image);
    }
    return Bitmap(std::move(image).mirrored(false, header->height > 0));
}

Bitmap Bitmap::fromDeviceBits(Size size, int planes, int bitsPerPixel, std::span<const std::uint8_t> bits) {
    const bool isPlanar = planes == 4 && bitsPerPixel == 1;
    const bool isPacked =
        planes == 1 && (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24);
    if ((!isPlanar && !isPacked) || !isSoundSize(size.cx, size.cy)) return {};
    const std::size_t stride = rowBytes(size.cx, bitsPerPixel, 2);
    if (bits.size() / stride < static_cast<std::size_t>(size.cy * planes)) return {};
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    if (image.isNull()) return {};

    const ColorTable table = deviceColors(planes * bitsPerPixel);
    ByteReader reader(bits);
    for (int y = 0; y < size.cy; ++y) {
        const ByteView row = reader.bytes(stride * static_cast<std::size_t>(planes));
        QRgb* pixels = rowOf(image, y);
        for (int x = 0; x < size.cx; ++x) {
            unsigned index = 0;
            for (std::size_t plane = 0; isPlanar && plane < 4; ++plane)
                index |= indexAt(row.subspan(plane * stride), x, 1) << plane;
            pixels[x] = isPlanar ? table[index] | kOpaque : colorAt(row, x, bitsPerPixel, table);
        }
    }
    return Bitmap(std::move(image));
}

Size Bitmap::size() const {
    const QSize size = image_ ? image_->deviceIndependentSize().toSize() : QSize(0, 0);
    return {size.width(), size.height()};
}

Color Bitmap::pixel(Point at) const {
    if (!Rect::at(0, 0, size().cx, size().cy).contains(at)) return kBlack;
    return fromQColor(image_->pixelColor(QPoint(at.x, at.y) * image_->devicePixelRatio()));
}

}  // namespace tamrel
