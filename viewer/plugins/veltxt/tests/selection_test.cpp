/*
 * Checks selecting by mouse and keys, and copying, both at once and in the background. Tests make
 * a selection, copy it and compare the clipboard, where each selected line ends in a carriage
 * return and line feed even if the file's last line has none. The tests of long copies use
 * SendMessage instead of send() for the copy itself, because settling the UI would let the
 * background work run before they can look at it.
 */
#include "base/clock.h"
#include "display_test.h"

namespace tamrel::veltxt {
namespace {

using SelectionTest = DisplayTest;
// Holds four lines: the third is empty and the last has no line end.
constexpr char kText[] = "alpha beta gamma\r\ndelta epsilon\r\n\r\nzeta";

TEST_F(SelectionTest, AClickInTheMarginSelectsTheLine) {
    std::vector<LPARAM> notices;
    SubclassWindow(host, [&](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == WM_COMMAND && message.wParam == 1023) notices.push_back(message.lParam);
        // An empty result lets the message go on to the window, so the test only listens.
        return {};
    });
    viewText("one\r\ntwo\r\n");
    EXPECT_EQ(send(VWM_GETCAPS), 0x1C61);
    EXPECT_EQ(copied(), "");
    // A copy with nothing selected beeps.
    EXPECT_EQ(ui.beeps(), 1);

    user().clickAt(marginOf(0));
    EXPECT_EQ(send(VWM_GETCAPS), 0x9C61);
    EXPECT_EQ(copied(), "one\r\n");
    // The five characters are "one" and its two line end characters.
    EXPECT_EQ(GetWindowText(status), "5 character(s) copied to the clipboard.");
    EXPECT_EQ(user().pixel({kOrigin + 5, 2}), GetSysColor(COLOR_HIGHLIGHT));

    user().clickAt(at(1, 1));
    // The host is told 1 when a selection appears and 0 when the click removes it.
    EXPECT_EQ(notices, (std::vector<LPARAM>{1, 0}));
    EXPECT_EQ(GetCaretRect(window).left, at(1, 1).x);
    EXPECT_EQ(GetWindowText(status), "FILE.TXT");
    // The subclass writes to the local notices, so the host has to go before they do.
    DestroyWindow(host);
}

TEST_F(SelectionTest, TheClickThatBringsTheFocusIsIgnored) {
    viewText(kText);
    SetFocus(host);
    // This click only moves the focus from the host; the same kind of click selects once the
    // window has it.
    user().clickAt(marginOf(0));
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(copied(), "");
    user().clickAt(marginOf(1));
    EXPECT_EQ(copied(), "delta epsilon\r\n");
}

TEST_F(SelectionTest, TheMouseSelectsStretchesWordsAndLines) {
    viewText(kText);
    // Columns lie between characters: 6 is before "beta" and 5 is after "delta".
    user().drag(at(0, 6), at(1, 5));
    EXPECT_EQ(copied(), "beta gamma\r\ndelta\r\n");
    // A drag to the left selects the same stretch as one to the right, here columns 2 to 10.
    user().drag(at(0, 10), at(0, 2));
    EXPECT_EQ(copied(), "pha beta\r\n");
    user().drag(marginOf(3), marginOf(1));
    EXPECT_EQ(copied(), "delta epsilon\r\n\r\nzeta\r\n");
    user().doubleClickAt(at(1, 8));
    EXPECT_EQ(copied(), "epsilon\r\n");
    user().clickAt(marginOf(1), MK_CONTROL);
    EXPECT_EQ(copied(), std::string(kText) + "\r\n");
    user().clickAt(at(9, 3));
    EXPECT_EQ(ui.beeps(), 1);
}

TEST_F(SelectionTest, ADragEndsWithTheFocus) {
    viewText(kText);
    user().mouseDown(at(0, 0));
    user().mouseMove(at(0, 5));
    SetFocus(host);
    // Losing the focus must release the mouse. Otherwise the later move would extend the selection
    // to the second line.
    EXPECT_EQ(GetCapture(), 0);
    SetFocus(window);
    user().mouseMove(at(1, 5));
    EXPECT_EQ(copied(), "alpha\r\n");
}

TEST_F(SelectionTest, ADoubleClickInTheMarginSelectsTheParagraph) {
    viewText("before\r\nfirst\nsecond\r\nafter");
    user().doubleClickAt(marginOf(2));
    EXPECT_EQ(copied(), "first\r\nsecond\r\n");
}

TEST_F(SelectionTest, ColumnModeSelectsRectangles) {
    viewText(kText);
    send(WM_COMMAND, kViewerColumnSelect);
    user().drag(at(3, 4), at(0, 1));
    EXPECT_EQ(copied(), "lph\r\nelt\r\n\r\neta\r\n");
    user().drag(at(0, 1), {at(0, 1).x + 6, at(1, 0).y});
    EXPECT_EQ(copied(), "");

    // Column mode outlasts the change of document, so the keys below select a rectangle without
    // turning it on again.
    viewText(kText);
    for (const int key : {VK_DOWN, VK_RIGHT, VK_RIGHT}) user().press(key, MK_SHIFT);
    EXPECT_EQ(copied(), "al\r\nde\r\n");
}

TEST_F(SelectionTest, KeysMoveTheCaretAndSelect) {
    constexpr UINT kBoth = MK_SHIFT | MK_CONTROL;
    // In the first case the caret goes to "beta" at column 6, selects up to "gamma" at 11 and
    // gives back the space. The third shows that a word step to the left stops at the end of the
    // previous line first, since the second step then selects "gamma". With Return, the word
    // around the caret is selected.
    const struct {
        std::vector<std::pair<int, UINT>> keys;
        const char* selected;
    } cases[] = {
        {{{VK_RIGHT, MK_CONTROL}, {VK_RIGHT, kBoth}, {VK_LEFT, MK_SHIFT}}, "beta\r\n"},
        {{{VK_RIGHT, 0}, {VK_DOWN, MK_SHIFT}}, "lpha beta gamma\r\nd\r\n"},
        {{{VK_DOWN, 0}, {VK_LEFT, MK_CONTROL}, {VK_LEFT, kBoth}}, "gamma\r\n"},
        {{{VK_END, 0}, {VK_RIGHT, 0}, {VK_END, MK_SHIFT}}, "delta epsilon\r\n"},
        {{{VK_DOWN, 0}, {VK_END, kBoth}}, "delta epsilon\r\n\r\nzeta\r\n"},
        {{{VK_RIGHT, MK_CONTROL}, {VK_DOWN, kBoth}}, "beta gamma\r\n"},
        {{{VK_RIGHT, 0}, {VK_RETURN, 0}}, "alpha\r\n"},
        {{{VK_END, MK_SHIFT}, {VK_LEFT, 0}}, ""},
    };
    for (const auto& each : cases) {
        viewText(kText);
        // The last case copies nothing and would otherwise see the text of the one before it.
        SetClipboardText("");
        for (const auto& [key, held] : each.keys) user().press(key, held);
        user().press(VK_INSERT, MK_CONTROL);
        EXPECT_EQ(GetClipboardText(), each.selected);
    }
}

TEST_F(SelectionTest, SelectAllCopiesEachLineOnceAndKeepsTheView) {
    const std::string text = numberedLines(5000);
    viewText(text);
    send(WM_VSCROLL, SB_THUMBPOSITION, 50);
    const std::string top = topLine();
    send(VWM_SELECTALL);
    EXPECT_TRUE(copied() == text);
    // Selecting everything must not scroll to either end of the text.
    EXPECT_EQ(topLine(), top);
}

TEST_F(SelectionTest, AParagraphOfManyBuffersIsCopiedWhole) {
    std::string words;
    for (int number = 0; number < 30000; ++number) words += formatText("w%d ", number);
    for (const std::string& text : {words, std::string(150000, 'x') + " end"}) {
        viewText(text);
        send(VWM_SELECTALL);
        std::string joined = copied();
        // The texts hold no line ends of their own, so those in the copy come from the breaking of
        // the long paragraph and are removed before comparing.
        std::erase_if(joined, [](char character) { return character == '\r' || character == '\n'; });
        EXPECT_TRUE(joined == text) << joined.size() << " of " << text.size();
    }
}

/// Of a long text, the first slice is copied at once and the rest while the window goes on answering.
TEST_F(SelectionTest, ALongCopyGoesOnInTheBackgroundAndSaysHowFarItHasCome) {
    const std::string text = numberedLines(250000);
    viewText(text);
    SetClipboardText("before");
    send(VWM_SELECTALL);
    SendMessage(window, VWM_COPY);
    // The clipboard keeps its old contents until the whole copy is ready.
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_TRUE(GetWindowText(status).starts_with("Copying to the clipboard... ")) << GetWindowText(status);
    EXPECT_EQ(SendMessage(window, WM_SETCURSOR, window, HTCLIENT), 1);
    EXPECT_EQ(GetCursor(), IDC_APPSTARTING);
    // Scrolling and painting move the view to other parts of the file; the copy must go on
    // unharmed from its own place.
    SendMessage(window, WM_VSCROLL, SB_THUMBPOSITION, 70);
    UpdateWindow(window);

    const std::string copied = formatText("%lu character(s) copied to the clipboard.", text.size());
    EXPECT_TRUE(PumpMessagesUntil([&] { return GetWindowText(status) == copied; }));
    EXPECT_TRUE(GetClipboardUnicodeText() == text);
    SendMessage(window, WM_SETCURSOR, window, HTCLIENT);
    EXPECT_NE(GetCursor(), IDC_APPSTARTING);
}

/// A column's lines are measured one by one, which takes longer still.
TEST_F(SelectionTest, ALongColumnIsCopiedInTheBackgroundToo) {
    viewText(numberedLines(100000));
    send(WM_VSCROLL, SB_THUMBPOSITION, 100);
    // The top line at the end of the text gives the number of the last line that the column will
    // reach.
    const std::string last = topLine();
    send(WM_VSCROLL, SB_THUMBPOSITION, 0);
    send(WM_COMMAND, kViewerColumnSelect);
    user().mouseDown(at(0, 1));
    send(WM_VSCROLL, SB_THUMBPOSITION, 100);
    user().mouseMove(at(0, 4));
    user().mouseUp(at(0, 4));

    SetClipboardText("before");
    SendMessage(window, VWM_COPY);
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_TRUE(GetWindowText(status).starts_with("Copying to the clipboard... ")) << GetWindowText(status);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return GetWindowText(status).ends_with(" copied to the clipboard."); }));
    std::string column;
    for (int number = 0; number <= std::stoi(last.substr(last.find(' ') + 1)); ++number) column += "ine\r\n";
    EXPECT_TRUE(GetClipboardUnicodeText() == column)
        << GetClipboardUnicodeText().size() << " of " << column.size();
}

TEST_F(SelectionTest, ACopyThatIsGoingOnEndsWithItsDocument) {
    viewText(numberedLines(250000));
    SetClipboardText("before");
    send(VWM_SELECTALL);
    SendMessage(window, VWM_COPY);
    viewText("short\r\n");
    // Long enough for the rest of the copy, had it gone on.
    const std::int64_t until = realMicroseconds() + 300'000;
    PumpMessagesUntil([&] { return realMicroseconds() > until; });
    EXPECT_EQ(GetClipboardText(), "before");
    send(VWM_SELECTALL);
    EXPECT_EQ(copied(), "short\r\n");
}

TEST_F(SelectionTest, DraggingBeyondTheWindowScrolls) {
    viewText(numberedLines(100));
    user().mouseDown(marginOf(0));
    for (int step = 0; step < 3; ++step) user().mouseMove({kMargin, 400 + step});
    user().mouseUp({kMargin, 402});
    const std::string selected = copied();
    // How many lines are selected depends on the font's height, so the check asks only for a whole
    // beginning of the text of more than 100 characters.
    EXPECT_TRUE(selected.size() > 100 && numberedLines(100).starts_with(selected));
    EXPECT_EQ(topLine(), "line 3");
}

}  // namespace
}  // namespace tamrel::veltxt
