// The records of a metafile.
//
// A metafile is an 18-byte header and records. A record is its size in words (32 bits), a function (16
// bits) and the function's arguments, last one first: so y precedes x, and bottom precedes top.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "window/bitmap.h"
#include "window/metafile.h"

namespace tamrel::window {

enum MetafileFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// The arguments of the five records that transfer a block of pixels.
struct BlockTransfer {
    std::uint32_t rasterOperation = 0;
    Point source;
    Size sourceSize;
    Point destination;
    Size destinationSize;
    std::size_t destinationOffset = 0;  // of its two words, in the record's parameters
    ByteView bitmap;                    // empty when the block is filled with the brush

    // Nothing for another or a short record.
    static std::optional<BlockTransfer> of(const Metafile::Record& record);
};

inline Point readPoint(ByteReader& reader) {
    const int y = reader.i16();
    return {reader.i16(), y};
}

inline Size readSize(ByteReader& reader) {
    const Point size = readPoint(reader);
    return {size.x, size.y};
}

}  // namespace tamrel::window
