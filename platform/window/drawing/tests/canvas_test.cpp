/*
 * Draws into an in-memory bitmap or a live window and checks the pixels that result, mostly by
 * comparing the box around the non-white ones with a rectangle worked out beforehand. The bitmap
 * tests get a fresh white bitmap of 200 by 60, and a test that draws repeatedly wipes it or undoes
 * its drawing in between. The window tests read pixels and update rectangles back instead.
 * Rectangles are given as left, top, right, bottom, with the right and bottom edges outside.
 */
#include <numeric>

#include "base/character_sets.h"
#include "testing/test.h"
#include "window/drawing.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

// Encloses every pixel that is not white.
Rect inkOf(const Bitmap& bitmap) {
    // Starts empty and grows by one-pixel squares, so a wholly white bitmap gives an empty
    // rectangle.
    Rect ink;
    for (int y = 0; y < bitmap.size().cy; ++y)
        for (int x = 0; x < bitmap.size().cx; ++x)
            if (bitmap.pixel({x, y}) != kWhite) ink = ink.united(Rect::at(x, y, 1, 1));
    return ink;
}

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() { canvas.setTextColors(kBlack); }

    // Must stay declared before the canvas, which is constructed from it.
    Bitmap bitmap{Size{200, 60}};
    Canvas canvas{bitmap};
};

TEST_F(CanvasTest, ClippingNarrowsUntilTheSavedStateReturns) {
    {
        const Canvas::Saved saved(canvas);
        // Clips intersect: {10, 10, 30, 30} and {20, 0, 200, 60} leave {20, 10, 30, 30}.
        canvas.clipTo({10, 10, 30, 30});
        canvas.clipTo({20, 0, 200, 60});
        // The width and height of this rectangle do not fit into an int, so the fill has to clip
        // before it measures.
        canvas.fill({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kRed);
    }
    EXPECT_EQ(inkOf(bitmap), (Rect{20, 10, 30, 30}));
    // Row 40 lies outside the earlier clip, so the line shows only if leaving the block restored
    // the old state. The end point is not drawn: going from 50 to 0 colours columns 50 down to 1,
    // hence the left edge 1 and the right edge 51.
    canvas.line({50, 40}, {0, 40}, kBlue);
    EXPECT_EQ(inkOf(bitmap), (Rect{1, 10, 51, 41}));
}

TEST_F(CanvasTest, InversionsUndoThemselves) {
    // The four methods share one signature, which lets a single list of member pointers hold them.
    for (const auto invert :
         {&Canvas::invert, &Canvas::invertFrame, &Canvas::invertDotted, &Canvas::drawFocusRect}) {
        (canvas.*invert)({4, 4, 20, 20});
        EXPECT_EQ(inkOf(bitmap), (Rect{4, 4, 20, 20}));
        // The corner belongs to each pattern, the dotted ones included, and white inverts to black
        // there.
        EXPECT_EQ(bitmap.pixel({4, 4}), kBlack);
        (canvas.*invert)({4, 4, 20, 20});
        EXPECT_TRUE(inkOf(bitmap).empty());
    }
}

TEST_F(CanvasTest, TextTakesExactlyTheSumOfItsCharacterWidths) {
    // Holds pairs that fonts like to kern (AV, WA), a candidate for a ligature (fi) and two bytes
    // above 0x7F. Any of these would break the sum if the text were shaped as a whole.
    const std::string_view text = "AVAWAY fi \xE9\x80";
    for (const char* face : {"Times", "Courier", "Symbol", "Wingdings", "No such face", ""}) {
        const Font font = Font::ofPoints(face, 10);
        const auto widths = font.charWidths();
        const int width = std::accumulate(text.begin(), text.end(), 0, [&](int sum, char code) {
            // Where char is signed, 0xE9 would be a negative index without the cast.
            return sum + widths[static_cast<std::uint8_t>(code)];
        });
        canvas.fill({0, 0, 200, 60}, kWhite);
        canvas.setFont(font);
        // White letters on blue: the letters do not count as ink, so the box measures the
        // background, which must cover the text cell exactly.
        canvas.setTextColors(kWhite, kBlue);
        EXPECT_EQ(canvas.textOut({5, 7}, text), (Size{width, font.metrics().height})) << face;
        EXPECT_EQ(inkOf(bitmap), Rect::at(5, 7, width, font.metrics().height)) << face;
        // One pixel less than the full width must cost exactly the last of the 12 characters.
        EXPECT_EQ(font.charsThatFit(text, width - 1), text.size() - 1) << face;
    }
}

TEST_F(CanvasTest, AFontShowsTheBytesInItsCharacterSet) {
    // Returns one flag per pixel, row by row, so two results are equal only when the same shape
    // stands in the same place. The background is white here, so only the glyph counts as ink.
    const auto drawn = [&](std::string_view text, std::uint8_t charSet) {
        Font font = Font::ofPoints("Times", 20);
        font.charSet = charSet;
        canvas.fill({0, 0, 200, 60}, kWhite);
        canvas.setFont(font);
        canvas.setTextColors(kBlue, kWhite);
        canvas.textOut({5, 7}, text);
        std::vector<bool> ink;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) ink.push_back(bitmap.pixel({x, y}) != kWhite);
        return ink;
    };
    // 0xCA is the Greek capital K, whose shape is the Latin one's, a Cyrillic letter, and in the Macintosh
    // set a space that cannot break.
    const std::vector<bool> latin = drawn("K", kAnsiCharSet);
    EXPECT_NE(drawn("\xCA", kAnsiCharSet), latin);
    EXPECT_EQ(drawn("\xCA", kGreekCharSet), latin);
    EXPECT_NE(drawn("\xCA", kCyrillicCharSet), drawn("\xCA", kAnsiCharSet));
    EXPECT_EQ(std::ranges::count(drawn("\xCA", kMacintoshCharSet), true), 0);
}

TEST_F(CanvasTest, TabsStopEveryEightCharactersFromTheirOrigin) {
    const Font font = Font::ofPoints("Courier", 10);
    const int cell = font.textWidth("i");
    EXPECT_EQ(font.textWidth("W"), cell);
    // Two letters end at cell 2, the tab goes on to the stop at cell 8, and the last letter ends
    // at cell 9.
    EXPECT_EQ(font.tabbedTextWidth("ab\tc"), 9 * cell);
    // A start left of the origin makes the origin itself the next stop, 3 cells away. A plain
    // remainder of a negative number would get this wrong.
    EXPECT_EQ(font.tabbedTextWidth("\t", -3 * cell), 3 * cell);
    canvas.setFont(font);
    // The pen starts 2 cells past the origin at 10, so the tab covers 6 cells and the letter 1.
    // The result is the distance covered, not the final position.
    EXPECT_EQ(canvas.tabbedTextOut({10 + 2 * cell, 0}, "\tx", 10).cx, 7 * cell);
    // The glyph need not begin exactly at the edge of its cell, hence the tolerance.
    EXPECT_NEAR(inkOf(bitmap).left, 10 + 8 * cell, 1);
}

TEST_F(CanvasTest, BlocksOfTextBreakBetweenWordsAndAlign) {
    const Font font = Font::ofPoints("Courier", 10);
    const Size cell{font.textWidth("x"), font.metrics().height};
    // The box is 8 cells wide. "one two" takes 7 and "three" moves down; a word of 11 letters
    // sticks out rather than being split. "\r\n" is one break, the empty line counts, and the
    // final "\n" adds no line. With DT_SINGLELINE the newline is a character one cell wide.
    const struct {
        std::string_view text;
        unsigned flags;
        Size inCells;
    } cases[] = {{"one two three", DT_WORDBREAK, {7, 2}},
                 {"one two three", DT_LEFT, {13, 1}},
                 {"unbreakable a", DT_WORDBREAK, {11, 2}},
                 {"a\r\n\nb\n", DT_LEFT, {1, 3}},
                 {"a\nb", DT_SINGLELINE, {3, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(font.textBlockSize(c.text, 8 * cell.cx, c.flags),
                  (Size{c.inCells.cx * cell.cx, c.inCells.cy * cell.cy}))
            << c.text;

    canvas.setFont(font);
    canvas.setTextColors(kWhite, kBlue);
    canvas.drawText({0, 0, 100, 60}, "ab", DT_RIGHT | DT_VCENTER);
    EXPECT_EQ(inkOf(bitmap), Rect::at(100 - 2 * cell.cx, (60 - cell.cy) / 2, 2 * cell.cx, cell.cy));
}

TEST_F(CanvasTest, EveryIconFillsMostOfItsSquareAndNoMore) {
    constexpr Rect kSquare{20, 10, 52, 42};
    for (int icon = 1; icon < static_cast<int>(Icon::Count); ++icon) {
        canvas.fill({0, 0, 200, 60}, kWhite);
        // The area is 48 by 32, wider than high, so the icon has to centre itself in the 32 by 32
        // square.
        canvas.draw(kSquare.inflated(8, 0), static_cast<Icon>(icon));
        const Rect ink = inkOf(bitmap);
        // Equal to its own intersection means contained. An icon that draws nothing would pass
        // this too, but not the next check.
        EXPECT_EQ(ink.intersected(kSquare), ink) << icon;
        EXPECT_GE(std::max(ink.width(), ink.height()), 24) << icon;
    }
}

TEST(FontChooser, KeepsTheSizeWithinItsLimits) {
    UiDriver ui;
    // The answer is prepared first, because chooseFont returns only once a choice has been made.
    ui.chooseFont(Font::ofPoints("Courier", 72).bold());
    const std::optional<Font> font = chooseFont(0, Font::system(), {.minPoints = 8, .maxPoints = 40});
    ASSERT_TRUE(font);
    // 72 points are cut to the upper limit of 40, while the weight and the fixed pitch of the
    // chosen face survive.
    EXPECT_EQ(font->height, Font::ofPoints("", 40).height);
    EXPECT_EQ(font->weight, FW_BOLD);
    EXPECT_EQ(font->textWidth("i"), font->textWidth("W"));
    ui.cancelChooser();
    EXPECT_FALSE(chooseFont(0, Font::system()));
}

class WindowCanvasTest : public ::testing::Test {
protected:
    // Runs after the members below exist, so the window is there to settle. The tests compare
    // update rectangles exactly and need to start with nothing pending.
    WindowCanvasTest() { ui.settle(); }

    UiDriver ui;
    HWND window = CreateWindow({.style = WS_VISIBLE, .rect = {0, 0, 200, 100}});
    WindowDriver screen{window};
};

TEST_F(WindowCanvasTest, PaintingIsClippedToWhatWasInvalid) {
    InvalidateRect(window, Rect{10, 10, 20, 20});
    InvalidateRect(window, Rect{40, 40, 50, 50});
    {
        PaintCanvas canvas(window);
        // The paint rectangle is the box around both invalid squares, but the clip is the squares
        // themselves: (30, 30) lies in the box and stays unpainted.
        EXPECT_EQ(canvas.paintRect(), (Rect{10, 10, 50, 50}));
        canvas.fill(GetClientRect(window), kRed);
        // An ordinary canvas is not bound by the update region, even while a paint canvas is
        // alive.
        Canvas(window).fill({100, 0, 110, 10}, kBlue);
    }
    EXPECT_TRUE(GetUpdateRect(window).empty());
    EXPECT_EQ(screen.pixel({15, 15}), kRed);
    EXPECT_NE(screen.pixel({30, 30}), kRed);
    EXPECT_EQ(screen.pixel({105, 5}), kBlue);
}

TEST_F(WindowCanvasTest, ScrollingMovesTheContentAndInvalidatesWhatItUncovers) {
    Canvas(window).fill({0, 50, 200, 52}, kRed);
    // The stripe on rows 50 and 51 moves to 30 and 31, but only from column 12 on. The bottom 20
    // rows are uncovered.
    ScrollWindow(window, 0, -20, Rect{12, 2, 200, 100});
    EXPECT_EQ(GetUpdateRect(window), (Rect{12, 80, 200, 100}));
    ScrollWindow(window, 0, -5, Rect{12, 2, 200, 100});
    // The area still invalid moves up with the content, from 80 to 75, and joins the newly
    // uncovered rows 95 to 100.
    EXPECT_EQ(GetUpdateRect(window), (Rect{12, 75, 200, 100}));
    EXPECT_EQ(screen.pixel({50, 25}), kRed);
    EXPECT_NE(screen.pixel({50, 50}), kRed);
    // Column 5 is outside the scrolled rectangle, so the stripe stays where it was.
    EXPECT_EQ(screen.pixel({5, 50}), kRed);
}

TEST_F(WindowCanvasTest, OutlivesItsWindow) {
    Canvas canvas(window);
    EXPECT_TRUE(canvas);
    DestroyWindow(window);
    EXPECT_FALSE(canvas);
    // Measuring needs the font and not the window, so the size is still right when nothing can be
    // drawn.
    EXPECT_GT(canvas.textOut({0, 0}, "still measured").cx, 0);
}

}  // namespace
}  // namespace tamrel
