/*
 * Drives a grid over a table of 100 books with mouse, keys, dialogs and messages, then checks the
 * selection, status texts, clipboard and scroll position. The fixture creates and views the table
 * anew for each test. Rows and columns count from 0 in the code but from 1 in titles and status
 * texts, so row 6 holds "Title 7".
 */
#include "../dialogs.h"
#include "base/file.h"
#include "table_testing/table_test.h"
#include "window/printer.h"

namespace tamrel::velss {
namespace {

using namespace std::chrono_literals;

class GridTest : public TableTest {
protected:
    GridTest() {
        createBooks(kPath, 100);
        viewFirstTable();
    }

    // The dialog's script must be registered before the message is sent, as the dialog runs inside
    // that call. The result is 0 for a match; the tests below see 14 when there is none and 13
    // when there are no more.
    LRESULT find(std::string_view text, int radio, bool matchCase = false) {
        ui.expectDialog("Find", [=](WindowDriver dialog) {
            dialog.type(kFindEdit, text);
            dialog.check(kMatchCaseCheck, matchCase);
            dialog.check(radio);
            look(dialog, "table_find");
            dialog.click(IDOK);
        });
        return send(VWM_FIND);
    }
};

TEST_F(GridTest, CopiesWhatMouseOrKeysSelect) {
    // Dragged up and to the left, so the range below also proves that the release puts the corners
    // in order.
    user().drag(at(2, 1), at(1, 0));
    user().screenshot("table_range");
    EXPECT_EQ(statusTexts[kPositionText], "S:\\data\\BOOKS.DB (R2, C1 - R3, C2)");
    EXPECT_EQ(copied(), "Title 2\t2\t\r\nTitle 3\t3\t\r\n");
    // Each row is 12 characters: 7 of title, a tab, a digit, a tab and the line end of two.
    EXPECT_EQ(statusTexts[kPositionText], "24 character(s) copied to the clipboard.");

    // Column -1 is the row numbers, so a whole row is selected. It cannot grow sideways, hence the
    // beep, but it can grow downwards.
    user().clickAt(at(4, -1));
    user().press(VK_RIGHT, MK_SHIFT);
    EXPECT_EQ(ui.beeps(), 1);
    user().press(VK_DOWN, MK_SHIFT);
    // The current cell moves with the selection's end, and the anchor stays.
    EXPECT_EQ(std::tuple(send(SSM_GETROW), send(SSM_GETANCHORROW), send(SSM_GETENDROW)), std::tuple(5, 4, 5));
    user().press('C', MK_CONTROL);
    EXPECT_EQ(GetClipboardText(), "Title 5\t5\t\r\nTitle 6\t6\t\r\n");

    user().clickAt(at(-1, 1));
    // std::size counts the literal's closing null, which stands in for the line feed: 4 characters
    // for each of 100 rows, as every number of copies has one digit.
    EXPECT_EQ(copied().size(), 100 * std::size("1\t\r"));
    user().press(VK_OEM_2, MK_CONTROL);
    EXPECT_TRUE(copied().ends_with("Title 100\t0\t\r\n"));
}

TEST_F(GridTest, KeysAndScrollBarsStayInsideTheTable) {
    // The view starts at row 0, so the last visible row plus 1 is the number of rows on a page.
    const int page = table().display.lastVisibleRow + 1;
    user().press(VK_UP);
    user().press(VK_NEXT);
    EXPECT_EQ(current(), (CellAddress{page, 0}));
    user().press(VK_END, MK_CONTROL);
    user().press(VK_END);
    user().press(VK_DOWN);
    send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(current(), (CellAddress{99, 1}));
    // The last page stays full: scrolling ends where row 99 is at the bottom.
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 100 - page);

    send(WM_VSCROLL, SB_THUMBTRACK, 40);
    EXPECT_EQ(statusTexts[kPositionText], "S:\\data\\BOOKS.DB (R41)");
    send(WM_VSCROLL, SB_THUMBPOSITION, 40);
    // at() counts from the first cell in view, so after scrolling to 40 this clicks on row 40,
    // "Title 41".
    user().clickAt(at(0, 0));
    EXPECT_EQ(copied(), "Title 41\t\r\n");
}

TEST_F(GridTest, ALineStepShowsWhatARepaintWould) {
    const auto picture = [&] {
        std::vector<Color> pixels;
        // Takes 20 samples, 19 pixels apart, and moves each sideways by y % 7 (0, 5, 3, 1 and so
        // on), so that they do not all fall in one pixel column.
        for (int y = 0; y < 380; y += 19) pixels.push_back(user().pixel({at(0, 0).x + y % 7, y}));
        return pixels;
    };
    user().drag(at(2, 0), at(5, 1));
    send(WM_VSCROLL, SB_LINEDOWN);
    send(WM_HSCROLL, SB_LINEDOWN);
    send(WM_HSCROLL, SB_LINEUP);
    // Taken before the full repaint, so pixels that scrolling moved or left wrongly would differ
    // from the second picture.
    const std::vector<Color> scrolled = picture();
    InvalidateRect(window);
    ui.settle();
    EXPECT_EQ(picture(), scrolled);
}

TEST_F(GridTest, TheClickOrScrollThatBringsTheFocusLeavesARangeAlone) {
    user().drag(at(1, 0), at(2, 1));
    send(WM_SETFOCUS);
    user().clickAt(at(5, 0));
    EXPECT_EQ(send(SSM_GETENDROW), 2);
    send(WM_SETFOCUS);
    // The first scroll is spent on the focus, so two steps move the view by one row.
    send(WM_VSCROLL, SB_LINEDOWN);
    send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 1);
}

TEST_F(GridTest, ADragBelowTheWindowKeepsScrolling) {
    user().mouseDown(at(0, 0));
    user().mouseMove({at(0, 0).x, 900});
    const LRESULT reached = send(SSM_GETENDROW);
    // Long enough for several repeats of the 50 ms scroll timer while the mouse stays still.
    ui.advance(200ms);
    EXPECT_GT(send(SSM_GETENDROW), reached);
    user().mouseUp({at(0, 0).x, 900});
    EXPECT_EQ(send(SSM_GETANCHORROW), 0);
}

TEST_F(GridTest, FindsWithinItsScope) {
    EXPECT_EQ(send(VWM_GETCAPS), 0x9879);
    EXPECT_EQ(find("title", kEntireRadio, true), 14);
    EXPECT_EQ(ui.takeMessage().text, "No occurrences found.");
    // Two more bits are set once a search text has been entered, even though it was not found.
    EXPECT_EQ(send(VWM_GETCAPS), 0x987F);
    EXPECT_EQ(send(VWM_FINDPREV), 13);
    EXPECT_EQ(ui.takeMessage().text, "No more occurrences found.");

    EXPECT_EQ(find("tle 7", kEntireRadio), 0);
    EXPECT_EQ(current(), (CellAddress{6, 0}));
    // The next match after "Title 7" is "Title 70" in row 69, as "Title 17" does not contain "tle
    // 7".
    send(VWM_FINDNEXT);
    EXPECT_EQ(current(), (CellAddress{69, 0}));
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 69);

    // Row 69 holds "Title 70" and 0, so a search for 1 within the row fails.
    EXPECT_EQ(find("1", kRowRadio), 14);
    send(SSM_SHOWCELL, 0, MAKELONG(1, 0));
    // The low word above chose column 1, where the last digit of the row number stands: 3 is found
    // in row 2 and then in row 12.
    find("3", kColumnRadio);
    send(VWM_FINDNEXT);
    EXPECT_EQ(current(), (CellAddress{12, 1}));
}

TEST_F(GridTest, GoesToACell) {
    user().press('L', MK_CONTROL);
    ui.expectDialog("Goto", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(kColumnCombo), (std::vector<std::string>{"[A] - Title", "[B] - Copies"}));
        EXPECT_FALSE(dialog.isVisible(kRowEdit));
        dialog.select(kColumnCombo, 1);
        dialog.type(kRowSpin, "57");
        dialog.screenshot("table_goto");
        dialog.click(IDOK);
    });
    send(WM_COMMAND, kViewerGoto);
    EXPECT_EQ(current(), (CellAddress{56, 1}));
}

TEST_F(GridTest, OptionsOutlastTheViewUntilTheDefaultsAreRestored) {
    ui.choosePopup(kViewerTableOptions);
    ui.expectDialog("Table View Options", [](WindowDriver dialog) {
        for (const int box : {kGridlinesCheck, kSpreadsheetCheck}) dialog.check(box, false);
        dialog.screenshot("table_options");
        dialog.click(IDOK);
    });
    // Pressing the right button on the second row leaves the first one selected, which the copied
    // text shows.
    send(WM_RBUTTONDOWN, 0, pointParam(at(1, 0)));
    EXPECT_EQ(copied(), "Title 1\t1\t\r\n");
    user().screenshot("table_whole_rows");

    send(VWM_VIEWFILE);
    // Even with the flags set to 0 by message, viewing the table again brings back what the user
    // chose.
    send(VWM_SETVIEWFLAGS, 0, 0);
    viewFirstTable();
    EXPECT_EQ(send(VWM_GETVIEWFLAGS), kViewTable | kViewChangedByUser | kViewNoGridlines | kViewWholeRows);
    ui.expectDialog("Table View Options", [](WindowDriver dialog) {
        dialog.click(kDefaultsButton);
        dialog.click(IDOK);
    });
    send(VWM_TABLEOPTIONS);
    EXPECT_EQ(send(VWM_GETVIEWFLAGS), kViewTable);
}

TEST_F(GridTest, PrintsTheView) {
    // The default printer's port is a file, so the test can read what was printed.
    ASSERT_OK(writeFile(
        "C:\\WINDOWS\\WIN.INI",
        "[Windows]\nDevice=Test,PAGELOG,C:\\OUT.TXT\n[PrinterPorts]\nTest=PAGELOG,C:\\OUT.TXT,15,45\n"));
    ui.expectDialog("Print Setup", [](WindowDriver dialog) { dialog.click(IDOK); });
    send(SSM_PRINT);
    EXPECT_FALSE(must(readFile("C:\\OUT.TXT")).empty());
}

}  // namespace
}  // namespace tamrel::velss
