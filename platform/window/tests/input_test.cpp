/*
 * Drives windows with simulated keys, mouse, menus and clipboard changes, and checks which
 * messages come out and in what order. A Recorder notes what its window receives, and its answer
 * hook lets a test react from inside a message. Steps that must happen while a call is blocking,
 * such as a drag loop or a popup menu, are queued on the UiDriver before that call. The clipboard
 * tests also go through Qt directly, to stand in for other programs.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "recorder.h"
#include "testing/test.h"
#include "window/menu.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Members are built in this order and destroyed in reverse: the driver needs the window's handle,
// and the UiDriver outlives both.
class InputTest : public ::testing::Test {
protected:
    UiDriver ui;
    Recorder window{kShown};
    WindowDriver driver{window.handle()};
};

TEST_F(InputTest, KeysArriveWithTheirCharactersAndModifiers) {
    std::vector<bool> shifted;
    window.answer = [&](const MSG& message) {
        if (message.message == WM_KEYDOWN) shifted.push_back(IsKeyDown(VK_SHIFT));
        return std::nullopt;
    };
    driver.press(VK_END, MK_SHIFT);
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));  // let go with the key, so that nothing after it is shifted
    driver.press(VK_TAB);
    // End yields one WM_KEYDOWN and no WM_CHAR, followed by two WM_KEYUPs; Tab yields a character
    // between its down and up.
    EXPECT_THAT(window.takeNumbers(WM_KEYDOWN, WM_CHAR),
                ElementsAre(WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP));
    EXPECT_THAT(shifted, ElementsAre(true, false));

    // Bytes above 0x7F must arrive as 0x80 and 0xE9, not sign-extended into huge WPARAM values.
    driver.typeText("\x80\xE9");
    EXPECT_THAT(window.takeWords(WM_CHAR), ElementsAre(0x80, 0xE9));
}

TEST_F(InputTest, MouseGoesToTheChildUnderItInItsCoordinates) {
    // CS_DBLCLKS is what turns the second press into WM_LBUTTONDBLCLK. The parent's class lacks
    // it, so the double click on the parent further down arrives as two plain presses.
    ASSERT_TRUE(RegisterClass({.name = "Grid", .style = CS_DBLCLKS, .cursor = IDC_CROSS}));
    Recorder child({.className = "Grid",
                    .style = WS_CHILD | WS_VISIBLE,
                    .rect = {100, 50, 200, 150},
                    .parent = window.handle()});

    driver.doubleClickAt({110, 70}, MK_CONTROL);

    const std::vector<MSG> buttons = child.take(WM_LBUTTONDOWN, WM_RBUTTONDBLCLK);
    ASSERT_EQ(buttons.size(), 4U);
    EXPECT_EQ(buttons[0].wParam, MK_LBUTTON | MK_CONTROL);
    // The child's corner is at (100, 50) in the parent, so a click at (110, 70) is (10, 20) for
    // the child.
    EXPECT_EQ(pointFromParam(buttons[0].lParam), (Point{10, 20}));
    EXPECT_EQ(buttons[2].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(GetCursor(), IDC_CROSS);
    EXPECT_EQ(WindowFromPoint(GetMessagePos()), child.handle());
    EXPECT_THAT(window.take(WM_MOUSEMOVE, WM_RBUTTONDBLCLK), IsEmpty());

    driver.doubleClickAt({10, 10}, MK_RBUTTON);
    EXPECT_THAT(window.takeNumbers(WM_LBUTTONDOWN, WM_RBUTTONDBLCLK),
                ElementsAre(WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP));
    // The window goes first, because a class cannot be unregistered while it has windows.
    child.destroy();
    UnregisterClass("Grid");
}

TEST_F(InputTest, HiddenWindowTracksADragInALoopOfItsOwn) {
    Recorder server;
    std::vector<int> hookedKeys;
    window.answer = [&](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_LBUTTONDOWN) return {};
        // The hook lasts as long as this handler. Returning true swallows the key, so neither the
        // server nor the window sees Escape.
        const InputHook hook(WH_KEYBOARD, [&](const MSG& key) {
            hookedKeys.push_back(static_cast<int>(key.wParam));
            return true;
        });
        SetCapture(server.handle());
        // The condition looks at the message dispatched last, so WM_LBUTTONUP itself still reaches
        // the server before the loop ends.
        for (MSG next; next.message != WM_LBUTTONUP && GetMessage(next);) DispatchMessage(next);
        ReleaseCapture();
        return 0;
    };
    // Queued up front, since mouseDown() below does not return until the nested loop has seen the
    // button come up.
    ui.whenWaiting([&] { driver.mouseMove({50, 60}); });
    ui.whenWaiting([&] { driver.keyDown(VK_ESCAPE); });
    ui.whenWaiting([&] { driver.mouseUp({50, 60}); });

    driver.mouseDown({10, 10});

    // The range runs from the key messages through the mouse ones, so an Escape that slipped past
    // the hook would show up here.
    EXPECT_THAT(server.takeNumbers(WM_KEYDOWN, WM_LBUTTONUP), ElementsAre(WM_MOUSEMOVE, WM_LBUTTONUP));
    EXPECT_EQ(ScreenToClient(window.handle(), GetMessagePos()), (Point{50, 60}));
    EXPECT_THAT(hookedKeys, ElementsAre(VK_ESCAPE));
    EXPECT_THAT(window.take(WM_KEYDOWN, WM_KEYDOWN), IsEmpty());
}

TEST_F(InputTest, FocusMayBePassedOnAndGoesWithItsWindow) {
    Recorder child({.style = WS_CHILD | WS_VISIBLE, .rect = {0, 0, 50, 50}, .parent = window.handle()});
    ui.settle();
    SetFocus(child.handle());
    window.answer = [&](const MSG& message) {
        // Hands the focus back while the outer SetFocus() is still under way, so the child loses
        // it and regains it within one call.
        if (message.message == WM_SETFOCUS) SetFocus(child.handle());
        return std::nullopt;
    };
    child.seen.clear();

    EXPECT_EQ(SetFocus(window.handle()), child.handle());

    EXPECT_EQ(GetFocus(), child.handle());
    EXPECT_THAT(child.takeNumbers(WM_SETFOCUS, WM_KILLFOCUS), ElementsAre(WM_KILLFOCUS, WM_SETFOCUS));
    // Saved beforehand, because the Recorder's handle is 0 once its window is destroyed.
    const HWND gone = child.handle();
    child.destroy();
    EXPECT_NE(GetFocus(), gone);
}

// A new caret starts hidden once and HideCaret() adds a second hiding, so the first ShowCaret() is
// not enough. The 2 by 16 caret at (12, 30) then covers up to (14, 46).
TEST_F(InputTest, CaretShowsOnlyWhenEveryHidingIsUndone) {
    CreateCaret(window.handle(), 2, 16);
    SetCaretPos({12, 30});
    HideCaret(window.handle());
    ShowCaret(window.handle());
    EXPECT_TRUE(GetCaretRect(window.handle()).empty());
    ShowCaret(window.handle());
    EXPECT_EQ(GetCaretRect(window.handle()), (Rect{12, 30, 14, 46}));
}

TEST_F(InputTest, ClipboardKeepsLinesAndAccents) {
    SetClipboardText("caf\xE9\r\ntwo");
    EXPECT_EQ(GetClipboardText(), "caf\xE9\r\ntwo");
}

/// Other programs share the clipboard in UTF-8 with the host's line ends, and may put anything there.
TEST_F(InputTest, ClipboardTextIsExchangedWithOtherProgramsInTheirForm) {
    // Row one: a bare \n gains a \r, while an existing \r\n and a lone \r stay. Row two: é and €
    // have single-byte codes, and the other two characters become one question mark each. Row
    // three: malformed UTF-8 becomes question marks, two for the overlong pair and two for the
    // sequence cut short at the end.
    const std::pair<QByteArray, std::string> theirs[] = {
        {"one\ntwo\r\nthree\rfour\n", "one\r\ntwo\r\nthree\rfour\r\n"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x98\x83 \xF0\x9F\x98\x80", "caf\xE9 \x80 ? ?"},
        {"cut \xC3 lone \xE9 long \xC0\xAF end \xE2\x82", "cut ? lone ? long ?? end ??"},
    };
    for (const auto& [utf8, ansi] : theirs) {
        // Not deleted here, because the clipboard takes ownership in setMimeData().
        auto* const data = new QMimeData;
        data->setData("text/plain", utf8);
        QApplication::clipboard()->setMimeData(data);
        EXPECT_EQ(GetClipboardText(), ansi) << utf8.toStdString();
    }
    QApplication::clipboard()->setText(QString::fromUtf8("from a widget\n"));
    EXPECT_EQ(GetClipboardText(), "from a widget\r\n");

    // On the way out \r\n becomes \n and a lone \r is kept.
    SetClipboardText("a\r\nb\rc\xE9\x80\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("a\nb\rc\xC3\xA9\xE2\x82\xAC\n"));
}

/// A copy printed instead of put on the clipboard must read as the clipboard would give it back.
TEST_F(InputTest, ClipboardLineEndsAreWhatTheClipboardGivesBack) {
    // The expected value is whatever a real round trip returns, so the two functions cannot drift
    // apart for these inputs.
    for (const std::string text : {"a\r\nb", "cell\nline\r\n", "\r\r\n\r\r\r\n", "\n\nx\r", "\r\n\r", ""}) {
        SetClipboardUnicodeText(text);
        EXPECT_EQ(WithClipboardLineEnds(text), GetClipboardUnicodeText());
    }
    // Pins the rule itself, which the comparison above would not notice changing on both sides: \n
    // and \r\r\n both become \r\n, and the final lone \r stays.
    EXPECT_EQ(WithClipboardLineEnds("cell\nline\r\r\n\r"), "cell\r\nline\r\n\r");
}

TEST_F(InputTest, MenuIsBroughtUpToDateBeforeItsShortcutIsTaken) {
    Menu bar;
    bar.addSubmenu("&Edit")
        .add(10, "&Find...\tCtrl+F", MF_GRAYED)
        .addSeparator()
        .add(11, "&Draft", MF_CHECKED);
    ASSERT_TRUE(SetMenu(window.handle(), bar.handle()));
    bool canFind = false;
    window.answer = [&](const MSG& message) {
        // Runs when the menu is about to be used. The first Ctrl+F finds item 10 still disabled
        // and sends nothing; the second finds it enabled and sends 10.
        if (message.message == WM_INITMENUPOPUP) EnableMenuItem(bar.handle(), 10, canFind);
        return std::nullopt;
    };

    driver.press('F', MK_CONTROL);
    canFind = true;
    driver.press('F', MK_CONTROL);
    driver.chooseMenu(11);

    EXPECT_THAT(window.takeWords(WM_COMMAND), ElementsAre(10, 11));
    // Index 2, because the separator counts as an item.
    EXPECT_TRUE(GetMenuItems(GetMenuItems(bar.handle())[0].submenu)[2].checked);
}

TEST_F(InputTest, PopupMenuPostsTheChoiceToItsOwner) {
    ui.choosePopup(21);
    {
        // The scope destroys the menu before the posted WM_COMMAND is delivered, so neither the
        // command nor lastPopup() may depend on it.
        Menu menu;
        menu.add(20, "&Copy", MF_GRAYED).add(21, "&Find");
        EXPECT_EQ(TrackPopupMenu(menu.handle(), {}, window.handle()), 21);
    }
    ui.settle();
    EXPECT_THAT(window.takeWords(WM_COMMAND), ElementsAre(21));
    EXPECT_FALSE(ui.lastPopup().at(0).enabled);
}

}  // namespace
}  // namespace tamrel
