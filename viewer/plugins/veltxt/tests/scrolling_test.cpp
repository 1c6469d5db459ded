/*
 * Checks how far each way of scrolling moves the text and what the scroll bars then show. Most
 * tests send a scroll message and read the first visible line with topLine(), so the numbers in
 * the generated lines tell the distance. The rest change the font, the flags or the file itself
 * and check that the view keeps or regains its place.
 */
#include "base/file_system.h"
#include "display_test.h"
#include "viewer/settings.h"

namespace tamrel::veltxt {
namespace {

using ScrollingTest = DisplayTest;

TEST_F(ScrollingTest, TheArrowsGatherSpeedAndTheWheelDoesNot) {
    viewText(numberedLines(1000));
    // The steps are 1, 2, 3, 4, 5, 6 and 6 lines: the speed grows by one line each time and stops
    // growing at six.
    for (const int top : {1, 3, 6, 10, 15, 21, 27}) {
        send(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(topLine(), formatText("line %d", top));
    }
    // A key press ends the run, so the next arrow moves by a single line again, from 27 to 26.
    user().press('A');
    send(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(topLine(), "line 26");
    // Two notches move six lines, from 26 to 32.
    user().wheel(2);
    EXPECT_EQ(topLine(), "line 32");
}

TEST_F(ScrollingTest, PagesAndThumbReachEveryPartOfTheText) {
    viewText(numberedLines(3000));
    EXPECT_EQ(GetScrollRange(window, SB_VERT), (ScrollRange{0, 100}));
    send(WM_VSCROLL, SB_PAGEDOWN);
    const int pageLines = std::stoi(topLine().substr(5));
    EXPECT_NEAR(pageLines, GetClientRect(window).height() / font.metrics().height, 1);
    // One page has been turned already, so this loop starts at 1 to make 40 in all.
    for (int page = 1; page < 40; ++page) send(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(topLine(), formatText("line %d", 40 * pageLines));
    for (int page = 0; page < 40; ++page) send(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(topLine(), "line 0");

    send(WM_VSCROLL, SB_THUMBPOSITION, 100);
    EXPECT_NEAR(std::stoi(topLine().substr(5)), 3000 - pageLines, 1);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 100);
    user().press(VK_HOME, MK_CONTROL);
    EXPECT_EQ(topLine(), "line 0");
}

TEST_F(ScrollingTest, TheThumbIsRightInAVeryLongText) {
    constexpr std::uint64_t kLength = 200'000'000;
    {
        File file = must(File::open(kPath, {.access = Access::kWrite, .creation = Creation::kCreateNew}));
        // Only two stretches are written, at the start and around the place the thumb will go to,
        // which spares writing the whole length.
        must(file.resize(kLength));
        for (const std::uint64_t start : {std::uint64_t{0}, kLength * 3 / 4 - 20000})
            must(file.writeAt(start, asBytes(numberedLines(5000))));
    }
    view({});
    send(WM_VSCROLL, SB_THUMBPOSITION, 75);
    EXPECT_EQ(topLine(), "line 1919");
    EXPECT_NEAR(GetScrollPos(window, SB_VERT), 75, 1);
}

TEST_F(ScrollingTest, WithoutACaretTheKeysOnlyScroll) {
    // The row of 70 characters is wider than the window, which gives the horizontal keys something
    // to scroll.
    viewText(std::string(70, 'x') + "\r\n" + numberedLines(100), kViewNoCaret);
    EXPECT_TRUE(GetCaretRect(window).empty());
    user().press(VK_RIGHT);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 1);
    user().press(VK_END);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), GetScrollRange(window, SB_HORZ).maximum);
    user().press(VK_HOME);
    user().press(VK_DOWN, MK_SHIFT);
    user().clickAt(marginOf(0));
    EXPECT_EQ(copied(), "");
    // topLine() selects by the margin, which does nothing without a caret, so the flag has to be
    // cleared first.
    send(VWM_SETVIEWFLAGS, 0, 0);
    EXPECT_EQ(topLine(), "line 0");
}

TEST_F(ScrollingTest, IdleBarsFollowTheViewFlags) {
    viewText("one\r\ntwo\r\n");
    EXPECT_EQ(GetScrollRange(window, SB_VERT).maximum, 3);
    EXPECT_EQ(GetScrollRange(window, SB_HORZ).maximum, 1);
    view({.flags = kViewHideScrollBars});
    EXPECT_EQ(GetScrollRange(window, SB_VERT).maximum, 0);
    EXPECT_EQ(GetScrollRange(window, SB_HORZ).maximum, 0);
    // The window is now too small for the text, and the bars work although the flag still hides
    // idle ones.
    MoveWindow(window, {0, 0, 30, 40});
    EXPECT_EQ(GetScrollRange(window, SB_VERT).maximum, 100);
    EXPECT_GT(GetScrollRange(window, SB_HORZ).maximum, 1);
}

TEST_F(ScrollingTest, ANewFontOrCharacterSetKeepsThePlace) {
    viewText(numberedLines(500) + "gr\x81n\r\n" + numberedLines(500));
    send(VWM_SETSEARCHTEXT, GlobalAddAtom("gr"));
    send(VWM_FINDNEXT);
    // In the OEM character set the byte 81 is a u with diaeresis, which is FC in the Windows one.
    send(WM_COMMAND, kViewerOemText);
    EXPECT_EQ(topLine(), "gr\xFCn");

    font.height = 30;
    send(VWM_SETFONT, 0, toParam(&font));
    EXPECT_EQ(viewer::storedSettings().text.font, font);
    EXPECT_EQ(GetCaretRect(window).height(), font.metrics().height);
    EXPECT_EQ(topLine(), "gr\xFCn");
}

TEST_F(ScrollingTest, AFileThatComesBackBehindItsErrorIsShownAgain) {
    viewText(numberedLines(20000));
    ASSERT_OK(deleteFile(kPath));
    // This runs in the message loop of the box that tells of the failed request.
    SubclassWindow(host, [&](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_USER) return {};
        must(writeFile(kPath, "rotated"));
        return SendMessage(window, WM_PAINT);
    });
    // Posted, not sent, so that it waits until the message box below fetches it. The thumb needs
    // text that is no longer in memory, and reading it fails because the file is gone.
    PostMessage(host, WM_USER);
    send(WM_VSCROLL, SB_THUMBPOSITION, 50);
    EXPECT_EQ(ui.takeMessages().size(), 1U);
    EXPECT_EQ(viewer::errorTextOf(window), "");
    send(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(topLine(), "rotated");
    DestroyWindow(host);
}

}  // namespace
}  // namespace tamrel::veltxt
