/*
 * Checks windows from registration of their class to destruction: handles, properties, attached
 * objects, layout, painting, scroll bars, closing and MDI documents. Many tests set a Recorder's
 * answer to act or refuse in the middle of a message, then compare the log with the expected
 * order. Painting and activation are completed by settle(), so it comes before their results are
 * read. Some tests use hidden windows on purpose, as those must keep their size and active
 * document too.
 */
#include "window/window.h"

#include <gmock/gmock.h>

#include <QTest>
#include <QWidget>

#include "recorder.h"
#include "testing/test.h"
#include "window/drawing.h"
#include "window/qt_bridge.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Color kRed{255, 0, 0};

class WindowTest : public ::testing::Test {
protected:
    UiDriver ui;
};

TEST_F(WindowTest, ClassIsKnownByAnyCaseAndStaysWhileItHasWindows) {
    const WNDPROC refusesSeven = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The creation parameter arrives as the lParam of WM_CREATE, and answering -1 makes
        // CreateWindow() return 0.
        return message == WM_CREATE && lParam == 7 ? -1 : DefWindowProc(window, message, wParam, lParam);
    };
    ASSERT_TRUE(RegisterClass({.name = "Sample", .procedure = refusesSeven}));
    EXPECT_FALSE(RegisterClass({.name = "SAMPLE"}));
    EXPECT_EQ(CreateWindow({.className = "Unknown"}), 0);
    EXPECT_EQ(CreateWindow({.className = "Sample", .parameter = 7}), 0);

    const HWND window = CreateWindow({.className = "sample", .text = "Caf\xE9"});
    EXPECT_EQ(GetClassName(window), "Sample");
    // Titles match in any case, accented letters included: \xC9 is the capital of \xE9.
    EXPECT_EQ(FindWindow("SAMPLE", "caf\xC9"), window);
    EXPECT_FALSE(UnregisterClass("Sample"));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClass("Sample"));
}

TEST_F(WindowTest, DestroysChildrenAndOwnedWindowsBetweenItsLastTwoMessages) {
    Recorder parent;
    const HWND child = CreateWindow({.style = WS_CHILD, .parent = parent.handle(), .id = 5});
    const HWND grandchild = CreateWindow({.style = WS_CHILD, .parent = child});
    // Without WS_CHILD the parent is merely the owner, so this window is not among the
    // descendants, yet it is destroyed along with them.
    const HWND owned = CreateWindow({.parent = parent.handle()});
    EXPECT_EQ(GetDlgItem(parent.handle(), 5), child);
    EXPECT_THAT(GetDescendantWindows(parent.handle()), ElementsAre(child, grandchild));
    EXPECT_EQ(GetTopLevelWindow(grandchild), parent.handle());
    EXPECT_FALSE(IsChild(parent.handle(), owned));

    std::vector<bool> childrenLived;
    parent.answer = [&](const MSG&) {
        // Called once for each of the two final messages: the others still exist during WM_DESTROY
        // and are gone by WM_NCDESTROY.
        childrenLived.push_back(IsWindow(grandchild) || IsWindow(owned));
        return std::nullopt;
    };
    parent.seen.clear();
    parent.destroy();

    EXPECT_THAT(parent.takeNumbers(0, WM_USER), ElementsAre(WM_DESTROY, WM_NCDESTROY));
    EXPECT_THAT(childrenLived, ElementsAre(true, false));
    EXPECT_EQ(parent.handle(), 0);
}

TEST_F(WindowTest, StaleHandleIsAnError) {
    const HWND stale = CreateWindow({.text = "Gone"});
    SetProp(stale, "x", 1);
    PostMessage(stale, WM_USER);
    DestroyWindow(stale);

    // A handle just freed must not be given out again at once, or old copies of it would reach the
    // new window.
    EXPECT_NE(CreateWindow({}), stale);
    // Every call here must return false; the first true would end the chain and fail the test.
    EXPECT_FALSE(IsWindow(stale) || DestroyWindow(stale) || PostMessage(stale, WM_USER) ||
                 SetProp(stale, "x", 2) || SetTimer(stale, 1, std::chrono::seconds(1)) || SetMenu(stale, 0) ||
                 IsWindowVisible(stale));
    EXPECT_EQ(CreateWindow({.style = WS_CHILD, .parent = stale}), 0);
    EXPECT_EQ(GetWindowText(stale), "");
    EXPECT_EQ(GetProp(stale, "x"), 0);
    EXPECT_EQ(ListControl(stale).add("item"), ListControl::kNone);
    // The message posted before the destruction went with its window.
    EXPECT_FALSE(PeekMessage(PM_REMOVE, {.first = WM_USER}));
    // These calls give no result to check; they only have to return and leave the focus at 0.
    ShowWindow(stale);
    MoveWindow(stale, {0, 0, 9, 9});
    InvalidateRect(stale);
    UpdateWindow(stale);
    SetScrollRange(stale, SB_VERT, 0, 5);
    SetFocus(stale);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(WindowTest, SlotsAndPropertiesHoldPointers) {
    const HWND window = CreateWindow({});
    int target = 0;
    EXPECT_EQ(SetWindowLong(window, 14, toParam(&target)), 0);
    // Slots 14 and 18 are four apart, less than the size of a 64-bit pointer. Writing -1 to one
    // must not damage the pointer in the other.
    SetWindowLong(window, 18, -1);
    EXPECT_EQ(fromParam<int>(GetWindowLong(window, 14)), &target);
    SetProp(window, "TableWindow", toParam(&target));
    EXPECT_EQ(RemoveProp(window, "tablewindow"), toParam(&target));
    EXPECT_EQ(GetProp(window, "TableWindow"), 0);
}

TEST_F(WindowTest, OwnedObjectAndFiltersOutliveTheMessageThatDestroysTheWindow) {
    struct SelfDestroying : Window {
        bool onCommand(int /*id*/, int /*code*/) override {
            destroy();
            // Touches the object after its window is gone, so the object has to stay alive until
            // the message has been handled.
            ++*shared;
            return true;
        }
        std::shared_ptr<int> shared;
    };
    const HWND window = CreateWindow({});
    const auto shared = std::make_shared<int>(0);
    auto object = std::make_unique<SelfDestroying>();
    object->shared = shared;
    ASSERT_TRUE(Window::attach(window, std::move(object)));
    SetWindowProc(window, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    // The filter sees messages first and answers WM_USER with 2. WM_USER + 1 passes through it to
    // the procedure, which answers 1.
    SubclassWindow(window, [shared](const MSG& message) {
        return message.message == WM_USER ? std::optional<LRESULT>(2) : std::nullopt;
    });
    EXPECT_EQ(SendMessage(window, WM_USER), 2);
    EXPECT_EQ(SendMessage(window, WM_USER + 1), 1);

    SendMessage(window, WM_COMMAND, 9);

    EXPECT_EQ(*shared, 1);
    // Only the local pointer is left: the copies in the object and in the filter were released
    // once the message was over.
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(WindowTest, HiddenWindowKnowsItsSizeAtOnce) {
    Recorder frame;
    Recorder filler({.style = WS_CHILD | WS_VISIBLE, .exStyle = WS_EX_FILLPARENT, .parent = frame.handle()});
    frame.seen.clear();

    MoveWindow(frame.handle(), Rect::at(0, 0, 400, 300));
    // One message for the move, with the new client size in its lParam, and no settle() needed.
    ASSERT_EQ(frame.seen.size(), 1U);
    EXPECT_EQ(pointFromParam(frame.seen[0].lParam), (Point{400, 300}));
    EXPECT_EQ(GetClientRect(filler.handle()), (Rect{0, 0, 400, 300}));

    SetScrollRange(frame.handle(), SB_VERT, 0, 100'000);
    EXPECT_EQ(GetClientRect(filler.handle()).right, 400 - GetSystemMetrics(SM_CXVSCROLL));
    // An empty range removes the bar and gives its width back to the client area.
    SetScrollRange(frame.handle(), SB_VERT, 0, 0);
    EXPECT_EQ(GetClientRect(frame.handle()).right, 400);
}

TEST_F(WindowTest, PaintsWhatIsInvalidOnceAndKeepsTheRest) {
    Recorder window(kShown);
    ui.settle();
    // Drawn after the first painting has settled, so red that survives shows what was not
    // repainted.
    Canvas(window.handle()).fill({0, 0, 300, 200}, kRed);
    std::vector<Rect> painted;
    window.answer = [&](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_PAINT) return {};
        painted.push_back(PaintCanvas(message.hwnd).paintRect());
        return 0;
    };

    InvalidateRect(window.handle(), Rect{10, 10, 20, 20});
    InvalidateRect(window.handle(), Rect{50, 50, 900, 60});
    ui.settle();

    // The two areas are joined into one rectangle reaching from (10, 10) to (900, 60), which is
    // then cut at the window's width of 300.
    EXPECT_THAT(painted, ElementsAre(Rect{10, 10, 300, 60}));
    EXPECT_EQ(WindowDriver(window.handle()).pixel({15, 15}), GetSysColor(COLOR_WINDOW));
    // (30, 30) lies inside the joined rectangle but in neither invalid area, so it keeps its red.
    EXPECT_EQ(WindowDriver(window.handle()).pixel({30, 30}), kRed);
}

TEST_F(WindowTest, WindowThatIgnoresPaintingIsNotAskedForEver) {
    Recorder window(kShown);
    // Answers WM_PAINT without painting. The area must still end up valid, or the request would be
    // repeated without end.
    window.answer = [](const MSG&) { return 0; };
    ui.settle();
    EXPECT_TRUE(GetUpdateRect(window.handle()).empty());
}

TEST_F(WindowTest, ScrollBarReportsAndLeavesThePositionToTheWindow) {
    Recorder window(kShown);
    const WindowDriver driver(window.handle());
    SetScrollRange(window.handle(), SB_VERT, 0, 100'000);
    // Five pixels right of the client area, on the scroll bar. With the client 200 high, 195 hits
    // the lower arrow and 150 the track below the thumb.
    const int x = GetClientRect(window.handle()).right + 5;

    driver.clickAt({x, 195});
    driver.clickAt({x, 150});
    EXPECT_THAT(window.takeWords(WM_VSCROLL), ElementsAre(SB_LINEDOWN, SB_PAGEDOWN));
    // The bar only reports; the position stays 0 because this window never sets it.
    EXPECT_EQ(GetScrollPos(window.handle(), SB_VERT), 0);

    driver.drag({x, 25}, {x, 199});
    const std::vector<MSG> dragged = window.take(WM_VSCROLL, WM_VSCROLL);
    ASSERT_GE(dragged.size(), 3U);
    EXPECT_EQ(dragged.front().wParam, SB_THUMBTRACK);
    // The last but one, since one more message follows the final position.
    EXPECT_EQ(dragged.rbegin()[1].wParam, SB_THUMBPOSITION);
    // Larger than 65535, so the position must travel whole and not in 16 bits.
    EXPECT_EQ(dragged.rbegin()[1].lParam, 100'000);

    // One notch of the wheel gives three line steps.
    driver.wheel(-1);
    EXPECT_THAT(window.takeWords(WM_VSCROLL), ElementsAre(SB_LINEUP, SB_LINEUP, SB_LINEUP));
}

TEST_F(WindowTest, ProcedureDecidesAboutClosingAndAboutTheSession) {
    Recorder window(kShown);
    window.answer = [](const MSG& message) {
        return message.message == WM_CLOSE || message.message == WM_QUERYENDSESSION
                   ? std::optional<LRESULT>(0)
                   : std::nullopt;
    };
    WindowDriver(window.handle()).close();
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(EndSession());

    // With no answer set the default handling applies, which agrees to end the session and
    // destroys the window on WM_CLOSE.
    window.answer = nullptr;
    EXPECT_TRUE(EndSession());
    // The refused attempt reports 0 and the successful one 1.
    EXPECT_THAT(window.takeWords(WM_ENDSESSION), ElementsAre(0, 1));
    WindowDriver(window.handle()).close();
    EXPECT_EQ(window.handle(), 0);
}

TEST_F(WindowTest, DocumentsTakeTurnsAtBeingActive) {
    // Runs once with a visible frame and once with a hidden one; both must keep track of the
    // active document alike.
    for (const UINT frameStyle : {WS_VISIBLE, 0U}) {
        const HWND client = CreateMDIClient(CreateWindow({.style = frameStyle}));
        // Settles before asking, so that pending activation is finished.
        const auto active = [&] { return ui.settle(), SendMessage(client, WM_MDIGETACTIVE); };
        const HWND first = CreateMDIChild({.text = "First", .parent = client});
        const HWND second = CreateMDIChild({.text = "Second", .parent = client});
        EXPECT_EQ(active(), second);
        EXPECT_EQ(GetWindowRect(second).intersected(GetWindowRect(client)), GetWindowRect(second));

        BringWindowToTop(first);
        EXPECT_EQ(active(), first);
        EXPECT_EQ(GetFocus(), first);
        SendMessage(client, WM_MDINEXT);
        EXPECT_EQ(active(), second);
        // Ends with a click on the second document, which the closing below relies on: closing the
        // active one must activate the first.
        for (const HWND document : {first, second}) {
            const QPoint titleBar(100, 10);
            QTest::mouseClick(widgetOf(document), Qt::LeftButton, {}, titleBar);
            EXPECT_EQ(active(), document);
        }

        // The hidden document is closed by message rather than through the driver. The cast gives
        // both branches the type void.
        frameStyle != 0 ? ui.window("Second").close() : void(SendMessage(second, WM_CLOSE));
        EXPECT_EQ(active(), first);
        SendMessage(client, WM_MDIDESTROY, first);
        EXPECT_EQ(active(), 0);
        EXPECT_THAT(GetChildWindows(client), IsEmpty());
        DestroyWindow(GetParent(client));
    }
}

}  // namespace
}  // namespace tamrel
