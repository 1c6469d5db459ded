/*
 * Feeds hand-made byte blocks to the bitmap decoders and the metafile player and spells the
 * resulting pixels as letters, so that expected pictures are short strings. Pictures are played
 * into the middle of a slightly larger bitmap, whose outer columns must stay white. Broken input
 * is tested as closely as sound input: bitmaps are refused whole, while a metafile loses only the
 * records that make no sense.
 */
#include "drawing/testing/metafile_builder.h"
#include "testing/test.h"
#include "window/drawing.h"

namespace tamrel::window {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
// In the colour tables below, index 0 is red and index 1 is blue.
constexpr std::initializer_list<std::uint32_t> kRedAndBlue = {0xFF0000, 0x0000FF};

// Rows from the top, as letters.
std::string spell(const Bitmap& bitmap) {
    std::string letters;
    for (int y = 0; y < bitmap.size().cy; ++y, letters += '/') {
        for (int x = 0; x < bitmap.size().cx; ++x) {
            const Color color = bitmap.pixel({x, y});
            letters += color == kRed     ? 'r'
                       : color == kBlue  ? 'b'
                       : color == kWhite ? 'w'
                       : color == kBlack ? 'k'
                                         : '?';
        }
    }
    return letters;
}

TEST(Bitmap, DecodesEachKindOfDib) {
    // The 12-byte header has 16-bit sizes and a table of three-byte colours, stored blue first.
    // The bits 0x20 are 001 for the three pixels: "rrb".
    const Bytes core =
        ByteWriter().u32(12).u16(3).u16(1).u16(1).u16(1).bytes(Bytes{0, 0, 255, 255, 0, 0}).u32(0x20).take();
    // Rows are stored from the bottom unless the height is negative: 0x80 is the lower row "brr".
    // Index 15 lies past the table and gives black. In the 8-bit run-length case a run of 200
    // stops at the row's end, three literal pixels are padded to an even length, and a run above
    // the top row is dropped. In the 4-bit case 3, 0x10 alternates to "brb", then 0, 2, 0, 1 moves
    // up one row; skipped pixels keep index 0, red.
    const std::pair<Bytes, std::string_view> cases[] = {
        {makeDib({3, 2}, 1, 0, kRedAndBlue, {0x80, 0, 0, 0, 0x60, 0, 0, 0}), "rbb/brr/"},
        {makeDib({3, -2}, 4, 0, kRedAndBlue, {0x10, 0, 0, 0, 0x01, 0xF0, 0, 0}), "brr/rbk/"},
        {makeDib({2, 1}, 24, 0, {}, {255, 0, 0, 0, 0, 255, 0, 0}), "br/"},
        {makeDib({2, 1}, 16, 0, {}, {0x1F, 0, 0, 0x7C}), "br/"},
        {makeDib({3, 2}, 8, 1, kRedAndBlue, {200, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 0, 9, 1}), "brb/bbb/"},
        {makeDib({4, 2}, 4, 2, kRedAndBlue, {3, 0x10, 0, 2, 0, 1, 1, 0x10}), "rrrb/brbr/"},
        {core, "rrb/"}};
    for (const auto& [dib, pixels] : cases) EXPECT_EQ(spell(Bitmap::fromDib(dib)), pixels);
}

TEST(Bitmap, RefusesUnsoundData) {
    const Bytes row(4);
    // In turn: too few bits for two rows, no width, an impossible depth, a height that cannot be
    // negated, a depth that needs colours without any, run-length coding at 24 bits, and 900
    // million pixels. Run-length data may be short for any size, so only the pixel limit catches
    // the last.
    for (const Bytes& dib : {Bytes{}, makeDib({1, 2}, 24, 0, {}, row), makeDib({0, 1}, 24, 0, {}, row),
                             makeDib({1, 1}, 3, 0, {}, row), makeDib({1, INT32_MIN}, 24, 0, {}, row),
                             makeDib({1, 1}, 8, 0, {}, row), makeDib({1, 1}, 24, 1, {}, row),
                             makeDib({30000, 30000}, 8, 1, kRedAndBlue, row)})
        EXPECT_FALSE(Bitmap::fromDib(dib));
    // The bits would begin behind the end of the data.
    EXPECT_FALSE(Bitmap::fromDib(makeDib({1, 1}, 24, 0, {}, row), 1000));
    // Three rows padded to 2 bytes need 6, and there are 4.
    EXPECT_FALSE(Bitmap::fromDeviceBits({8, 3}, 1, 1, row));
    EXPECT_FALSE(Bitmap(Size{30000, 30000}));
}

TEST(Bitmap, DecodesDeviceBits) {
    // A set bit is white in a monochrome bitmap.
    EXPECT_EQ(spell(Bitmap::fromDeviceBits({2, 2}, 1, 1, Bytes{0x80, 0, 0x40, 0})), "wk/kw/");
    // The first plane supplies the lowest bit. The left pixel has planes 0 and 3 set, index 9,
    // red; the right one has planes 2 and 3, index 12, blue.
    EXPECT_EQ(spell(Bitmap::fromDeviceBits({2, 1}, 4, 1, Bytes{0x80, 0, 0, 0, 0x40, 0, 0xC0, 0})), "rb/");
}

// Plays into the middle four of six by two pixels.
std::string played(const Metafile& metafile, Size extent = {}) {
    const Bitmap target(Size{6, 2});
    Canvas(target).play({1, 0, 5, 2}, metafile, extent);
    return spell(target);
}

// The empty pen keeps outlines out of the expected pixels. It occupies object index 0, so the next
// object a test creates gets index 1.
MetafileBuilder withoutPen() {
    return MetafileBuilder().add(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}).add(META_SELECTOBJECT, {0});
}

TEST(Metafile, MapsItsWindowOntoTheAreaAndStaysInside) {
    // Record parameters run backwards: bottom, right, top, left. An extent of 40 by 20 on 4 by 2
    // pixels makes a pixel 10 units, so right 20 and bottom 10 end after two columns and one row.
    auto picture = withoutPen().solidBrush(kRed).add(META_SELECTOBJECT, {1});
    EXPECT_EQ(played(MetafileBuilder(picture).add(META_RECTANGLE, {10, 20, -500, -500}).metafile(), {40, 20}),
              "wrrwww/wwwwww/");
    // Here y comes before x. The negative height makes y grow upwards: 90 is one row below the top
    // at 100, and x 130 is the fourth column of the area.
    picture.add(META_SETWINDOWORG, {100, 100}).add(META_SETWINDOWEXT, {-20, 40});
    EXPECT_EQ(played(picture.add(META_RECTANGLE, {90, 32767, -500, 130}).metafile()), "wwwwww/wwwwrw/");
}

TEST(Metafile, ObjectsTakeTheLowestFreeIndexAndStatesAreRestored) {
    // The palette takes index 1 and red index 2. Deleting 1 frees it for blue, so selecting 1
    // gives blue and selecting 2 red.
    auto picture = withoutPen().add(META_CREATEPALETTE, {}).solidBrush(kRed).add(META_DELETEOBJECT, {1});
    picture.solidBrush(kBlue).add(META_SELECTOBJECT, {1}).add(META_SAVEDC, {}).add(META_SELECTOBJECT, {2});
    // The clip keeps the red rectangle to the top row. Restoring brings back both the blue brush
    // and the full area, so the last rectangle covers two rows.
    picture.add(META_INTERSECTCLIPRECT, {1, 4, 0, 0})
        .add(META_RECTANGLE, {2, 2, 0, 0})
        .add(META_RESTOREDC, {-1});
    EXPECT_EQ(played(picture.add(META_RECTANGLE, {2, 4, 0, 3}).metafile()), "wrrwbw/wwwwbw/");
}

TEST(Metafile, SkipsUnsoundAndUnknownRecords) {
    constexpr std::uint16_t kEscape = 0x0626;
    auto picture = withoutPen().solidBrush(kRed).add(META_SELECTOBJECT, {1});
    // The selected brush must survive these: an index never handed out, a negative one, and a
    // restore with nothing saved.
    picture.add(META_SELECTOBJECT, {999}).add(META_DELETEOBJECT, {-1}).add(META_RESTOREDC, {-5});
    // A window without extent cannot be mapped, the polygon claims 30000 points and has three, and
    // the rectangle lacks two parameters.
    picture.add(META_SETWINDOWEXT, {0, 0})
        .add(META_POLYGON, {30000, 0, 0, 4, 0, 4, 2})
        .add(META_RECTANGLE, {2, 4});
    picture.add(META_TEXTOUT, {500, 'x'}).add(kEscape, {1, 2}).add(META_RECTANGLE, {1, 1, 0, 0});
    Bytes bytes = picture.add(META_RECTANGLE, {2, 4, 0, 0}).bytes();
    // Cuts into the rectangle that would fill the whole area. It is dropped, while the one-pixel
    // rectangle before it stays.
    bytes.pop_back();
    EXPECT_EQ(played(Metafile::fromBytes(bytes)), "wrwwww/wwwwww/");
    EXPECT_FALSE(Metafile::fromBytes(asBytes("not a picture at all, but long enough")));
}

TEST(Metafile, GivesUpOnAPictureThatIsTooMuchWork) {
    // Each of the 30000 points lies far beyond the opposite side, so almost every segment crosses
    // the whole area.
    ByteWriter zigzag;
    for (int i = 0; i < 30000; ++i)
        zigzag.i16(i % 2 == 0 ? -7000 : 7000).i16(static_cast<std::int16_t>(i % 2));
    auto picture = MetafileBuilder().add(META_POLYLINE, {30000}, zigzag.view());
    // This blackens the area if it is ever reached; white shows that playing had stopped by then.
    EXPECT_EQ(played(picture.add(META_PATBLT, {0x42, 0, 2, 4, 0, 0}).metafile()), "wwwwww/wwwwww/");
}

TEST(Metafile, BlocksAreMeasuredAndMoved) {
    const Bytes dib = makeDib({2, 1}, 1, 0, kRedAndBlue, {0x40, 0, 0, 0});
    const Metafile metafile =
        MetafileBuilder().add(META_STRETCHDIB, {0x20, 0xCC, 0, 1, 2, 0, 0, 1, 2, 1, 2}, dib).metafile();
    EXPECT_EQ(played(metafile), "wwwwww/wwwrbw/");
    EXPECT_EQ(played(metafile.withBlocksAtOrigin()), "wrbwww/wwwwww/");
    EXPECT_EQ(metafile.lastBlockSize(), (Size{2, 1}));
    EXPECT_EQ(sampler().metafile().lastBlockSize(), (Size{8, 1}));
    // Without a block there is no size at all, rather than an empty one.
    EXPECT_FALSE(withoutPen().metafile().lastBlockSize());
}

}  // namespace
}  // namespace tamrel::window
