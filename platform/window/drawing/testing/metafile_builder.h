// Builds pictures for tests and fuzzers.
#pragma once

#include <initializer_list>

#include "base/bytes.h"
#include "drawing/metafile_records.h"

namespace tamrel::window {

// A device-independent bitmap with the 40-byte header; colours are 0xRRGGBB.
inline Bytes makeDib(Size size, int bitsPerPixel, int compression,
                     std::initializer_list<std::uint32_t> colors, const Bytes& bits) {
    ByteWriter dib;
    // A positive height means that the rows in `bits` run from the bottom of the picture to the
    // top.
    dib.u32(40)
        .i32(size.cx)
        .i32(size.cy)
        .u16(1)
        .u16(static_cast<std::uint16_t>(bitsPerPixel))
        .i32(compression);
    // The twelve zeros cover the image size and the two resolutions. The count of colours is
    // written out, so a table shorter than the depth allows is valid.
    dib.zeros(12).u32(static_cast<std::uint32_t>(colors.size())).u32(0);
    // Stored low byte first, 0xFF0000 becomes 00 00 FF 00, the blue, green, red and spare bytes of
    // a table entry.
    for (const std::uint32_t color : colors) dib.u32(color);
    // The bits are appended as given, so the caller pads each uncompressed row to four bytes.
    return dib.bytes(bits).take();
}

class MetafileBuilder {
public:
    // An 18-byte header: type 1, a header length of 9 words, and version 0x300. The file size,
    // object count and largest record stay zero and are not filled in later.
    MetafileBuilder() { out_.u16(1).u16(9).u16(0x300).zeros(12); }

    // The words as they are stored, so last argument first, and then any bytes.
    MetafileBuilder& add(std::uint16_t function, std::initializer_list<int> words, ByteView tail = {}) {
        // The length counts words, three of them for the length itself and the function. Nine
        // words with the tail "Times" make 3 + 9 + 3 = 15, as five bytes round up to three words.
        out_.u32(static_cast<std::uint32_t>(3 + words.size() + (tail.size() + 1) / 2)).u16(function);
        // Negative values wrap to 16 bits, so -14 is stored as 0xFFF2.
        for (const int word : words) out_.u16(static_cast<std::uint16_t>(word));
        // An odd tail gets one zero byte, which keeps the next record on a word boundary.
        out_.bytes(tail).zeros(tail.size() % 2);
        return *this;
    }
    MetafileBuilder& solidBrush(Color color) {
        // The colour takes two words, with red in the low byte and green in the high byte of the
        // first: 250, 200, 60 gives 0xC8FA and 60.
        return add(META_CREATEBRUSHINDIRECT, {0, color.red | color.green << 8, color.blue, 0});
    }

    Bytes bytes() const { return toBytes(out_.view()); }
    Metafile metafile() const { return Metafile::fromBytes(out_.view()); }

private:
    ByteWriter out_;
};

// A picture of 200 by 100 units with a record of nearly every kind.
inline MetafileBuilder sampler() {
    // One bit per pixel, each row padded to four bytes: 0x80 is blue then red, 0x40 is red then
    // blue, which makes a checkerboard.
    const Bytes dib = makeDib({2, 2}, 1, 0, {0xFF0000, 0x0000FF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0});
    // Run-length coded: four pixels of colour 1, end of row, three literal pixels 0, 1, 0 with a
    // padding byte, end of bitmap. The last pixel of the second row is left unset.
    const Bytes runs = makeDib({4, 2}, 8, 1, {0xFF0000, 0x00FF00}, {4, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1});
    MetafileBuilder picture;
    picture.add(META_SETWINDOWORG, {0, 0}).add(META_SETWINDOWEXT, {100, 200}).add(META_SETBKMODE, {1});
    // Objects are numbered in the order they are created, taking the lowest free slot, so this
    // brush is 0 and the pen after it 1.
    picture.solidBrush({250, 200, 60}).add(META_SELECTOBJECT, {0});
    picture.add(META_CREATEPENINDIRECT, {0, 2, 0, 0x4000, 0x80}).add(META_SELECTOBJECT, {1});
    picture.add(META_RECTANGLE, {25, 25, 5, 5}).add(META_ELLIPSE, {25, 55, 5, 30});
    picture.add(META_ROUNDRECT, {10, 10, 25, 85, 5, 60}).add(META_PIE, {5, 100, 15, 110, 25, 110, 5, 90});
    picture.add(META_POLYGON, {3, 115, 25, 125, 5, 135, 25})
        .add(META_POLYLINE, {3, 140, 25, 150, 5, 160, 25});
    picture.add(META_MOVETO, {30, 5}).add(META_LINETO, {30, 195}).add(META_SAVEDC, {});
    picture.add(META_CREATEBRUSHINDIRECT, {2, 0, 0xFF, 5}).add(META_SELECTOBJECT, {2});
    picture.add(META_INTERSECTCLIPRECT, {60, 200, 30, 0}).add(META_EXCLUDECLIPRECT, {50, 20, 40, 10});
    picture.add(META_POLYPOLYGON, {1, 4, 5, 35, 40, 35, 40, 70, 5, 70}).add(META_RESTOREDC, {-1});
    // The raster operation is stored low word first, so 0x20, 0xCC is 0x00CC0020, a plain copy.
    picture.add(META_STRETCHDIB, {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 20, 35, 50}, dib);
    picture.add(META_DIBSTRETCHBLT, {0xC6, 0x88, 2, 4, 0, 0, 20, 40, 35, 75}, runs);
    // This bitmap is embedded in the words: type 0, 8 by 1 pixels, 2 bytes per row, one plane of
    // one bit (0x0101), then the bits 0xAA, alternating pixels.
    picture.add(META_BITBLT, {0x20, 0xCC, 0, 0, 1, 8, 35, 120, 0, 8, 1, 2, 0x0101, 0xAA});
    picture.add(META_DIBCREATEPATTERNBRUSH, {5, 0}, dib).add(META_SELECTOBJECT, {3});
    // Brush 2 was selected between the save and the restore, so it is no longer in use when it is
    // deleted.
    picture.add(META_PATBLT, {0x21, 0xF0, 20, 20, 35, 140}).add(META_DELETEOBJECT, {2});
    // The font takes slot 2, just freed by the deletion, so selecting 2 now selects the font.
    picture.add(META_CREATEFONTINDIRECT, {-14, 0, 0, 0, 700, 0, 0, 0, 0}, asBytes("Times"))
        .add(META_SELECTOBJECT, {2});
    picture.add(META_TEXTOUT, {2, 'H' | 'i' << 8, 70, 5}).add(META_SETTEXTALIGN, {0x18 | 6});
    // Option 4 clips the text to the rectangle that follows, and the two closing values are the
    // advances of the two letters.
    picture.add(META_EXTTEXTOUT, {85, 100, 2, 4, 50, 60, 150, 100, 'O' | 'K' << 8, 20, 20});
    return picture;
}

}  // namespace tamrel::window
