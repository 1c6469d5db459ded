/*
 * Drives a viewer window by messages, as a host would, and reads the outcome from the table
 * record, the clipboard and the status callback. The constructor creates the host and then the
 * viewer in it. A test loads a file with view() or viewFirstTable() before it uses table() or the
 * helpers that rest on it. Messages sent through send() let the UI settle before their answer is
 * returned.
 */
#pragma once

#include <map>

#include "tefscal_testing/book_table.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "viewer/table_records.h"
#include "viewer/viewer.h"
#include "window_testing/driver.h"

namespace tamrel {

/// A viewer window that has the focus, in a host that notes its status texts. Time stands still.
class TableTest : public SiteTest {
protected:
    static constexpr char kPath[] = "S:\\data\\BOOKS.DB";

    TableTest() {
        // The map is static and outlives each test, so texts left by an earlier one must go before
        // the new host can receive any.
        statusTexts.clear();
        host = CreateWindow({.style = WS_VISIBLE, .rect = {0, 0, 640, 400}});
        VWRCREATE(host, &window, 1, 0, 0, 640, 400);
        SetFocus(window);
    }
    ~TableTest() override { DestroyWindow(host); }

    void view(std::string_view parser, VWRREQUEST request = {}) {
        const Atom parserName(parser);
        request.name = GlobalAddAtom(kPath);
        request.parser = parserName.get();
        request.statusWindow = host;
        // The lambda captures nothing and reaches the map only because that is static. A later
        // text with the same code replaces the earlier one.
        request.statusProc = [](HWND, HWND, const char* text, int code) { statusTexts[code] = text; };
        ASSERT_EQ(send(VWM_VIEWFILE, 0, toParam(&request)), 0);
    }
    void viewFirstTable(std::uint32_t flags = 0) {
        // The answer to the dialog is set up first, because the dialog opens while view() is still
        // waiting for its message to return.
        ui.expectDialog("", [](WindowDriver dialog) {
            EXPECT_TRUE(dialog.title().starts_with("Tables"));
            dialog.click(IDOK);
        });
        view("VELTDB7.PRS", {.flags = flags});
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        const LRESULT answer = SendMessage(window, message, wParam, lParam);
        ui.settle();
        return answer;
    }
    WindowDriver user() const { return WindowDriver(window); }
    SSTABLE& table() const { return *viewer::tableRecordOf(window); }
    CellAddress current() const { return table().display.current; }

    /// A point just inside a cell, a heading (row -1) or a row number (column -1) of a short table that has
    /// not been scrolled.
    Point at(int row, int column) const {
        const Font& font = table().display.cellFont;
        // With an "X" 6 wide and a font 12 high, charWidth is 8 and height 16. For 120 rows the
        // row numbers take 8 * 4 = 32, so cell (0, 1) behind a column 50 wide gives x = 32 + 50 +
        // 8 = 90 and y = 2 * 16 + 8 = 40.
        const int charWidth = font.textWidth("X") * 4 / 3;
        const int height = font.metrics().height * 4 / 3;
        int x = column < 0 ? 0 : charWidth * std::max<int>(4, std::to_string(table().rowCount).size() + 1);
        for (int before = 0; before < column; ++before) x += table().display.widths[before];
        return {x + charWidth, (row + 2) * height + height / 2};
    }

    std::string copied() {
        // Emptied first, so that a copy which puts nothing there does not return older text.
        SetClipboardText("");
        send(VWM_COPY);
        return GetClipboardText();
    }
    std::string textAt(int row, int column) const {
        SSCELL cell{.address = {row, column}};
        SendMessage(table().parser, VWM_DATAREQUEST, 0, toParam(&cell));
        return cell.text;
    }

    static inline std::map<int, std::string> statusTexts;
    TestClock clock;
    UiDriver ui;
    HWND host = 0;
    HWND window = 0;
};

}  // namespace tamrel
