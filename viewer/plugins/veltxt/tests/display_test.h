/*
 * Builds the windows that the display tests share and gives them ways to show a file, send
 * messages and read back what is selected. A text reaches the window as a file at kPath, named by
 * a request that view() completes, and results come back through the clipboard, the status window,
 * pixels and the scroll bars. Messages that go through send() are followed by ui.settle(), so a
 * test that must look at a state in between calls SendMessage itself.
 */
#pragma once

#include "base/file.h"
#include "base/format.h"
#include "testing/test.h"
#include "viewer/plugin.h"
#include "viewer/viewer.h"
#include "window/drawing.h"
#include "window_testing/driver.h"

namespace tamrel::veltxt {

/// A viewer window that has the focus, and a status window.
class DisplayTest : public SiteTest {
protected:
    static constexpr char kPath[] = "C:\\FILE.TXT";
    static constexpr int kOrigin = 12;
    static constexpr int kMargin = 3;

    DisplayTest() {
        useFixtureModules();
        host = CreateWindow({.style = WS_VISIBLE, .rect = {0, 0, 400, 300}});
        status = CreateWindow({.style = WS_CHILD, .parent = host});
        VWRCREATE(host, &window, 1, 0, 0, 400, 300);
        SetFocus(window);
        font = VWRFILEINFOGETNEW(window, kFileInfoSize)->font;
    }

    void view(VWRREQUEST request) {
        request.name = GlobalAddAtom(kPath);
        request.statusWindow = status;
        request.notifyWindow = host;
        ASSERT_EQ(send(VWM_VIEWFILE, 0, toParam(&request)), 0);
    }
    void viewText(std::string_view text, std::uint32_t flags = 0) {
        must(writeFile(kPath, text));
        view({.flags = flags});
    }
    /// "line 0" and so on.
    static std::string numberedLines(int count) {
        std::string text;
        for (int number = 0; number < count; ++number) text += formatText("line %d\r\n", number);
        return text;
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        const LRESULT answer = SendMessage(window, message, wParam, lParam);
        ui.settle();
        return answer;
    }
    WindowDriver user() const { return WindowDriver(window); }

    /// Of a plain text: the left edge of a character, halfway down its line.
    Point at(int line, int column) const {
        const int height = font.metrics().height;
        // For example, at(1, 5) lies five widths of "x" right of kOrigin and one and a half line
        // heights below the top inset of 2. Columns are right only where each character is as wide
        // as "x".
        return {kOrigin + column * font.textWidth("x"), 2 + line * height + height / 2};
    }
    Point marginOf(int line) const { return {kMargin, at(line, 0).y}; }

    std::string copied() {
        // Without this, a copy that puts nothing on the clipboard would return the text of an
        // earlier one.
        SetClipboardText("");
        send(VWM_COPY);
        return GetClipboardText();
    }
    /// Without the click that a user would need, which would slow the scrolling down.
    std::string topLine() {
        // Selects the first visible line by its margin, so the caller's selection and clipboard
        // are lost.
        send(WM_LBUTTONDOWN, 0, pointParam(marginOf(0)));
        send(WM_LBUTTONUP, 0, pointParam(marginOf(0)));
        const std::string line = copied();
        return line.substr(0, line.find('\r'));
    }

    UiDriver ui;
    HWND host = 0;
    HWND status = 0;
    HWND window = 0;
    Font font;
};

}  // namespace tamrel::veltxt
