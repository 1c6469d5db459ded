#include "base/format.h"
#include "draglib/draglib.h"
#include "testing/test.h"
#include "window/drop_files.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using namespace std::string_view_literals;

// In the frame's client area.
constexpr Point kOnSource{10, 10};
constexpr Point kOnTarget{110, 20};
constexpr Point kOnTargetsChild{160, 20};
constexpr Point kOnFilesWindow{230, 40};
constexpr std::uint32_t kObject = 77;

// Logs what the source ("s") and the target ("t") are told.
class DragTest : public ::testing::Test {
protected:
    DragTest() {
        self = this;
        SubclassWindow(target, [this](const MSG& message) { return onTargetMessage(message); });
        SubclassWindow(frame, [this](const MSG& message) -> std::optional<LRESULT> {
            if (message.message == WM_USER) script();
            return {};
        });
        SubclassWindow(filesWindow, [this](const MSG& message) -> std::optional<LRESULT> {
            if (message.message == WM_DROPFILES) droppedFiles = static_cast<HDROP>(message.wParam);
            return {};
        });
        ui.settle();
    }

    // A drag that a quit ended leaves the button down; the user lets it go before the next test.
    ~DragTest() override {
        if (IsKeyDown(VK_LBUTTON)) mouse.mouseUp(kOnSource);
    }
    static LRESULT onSourceEvent(int event, HWND, HPACKET, LPARAM parameter) {
        if (event == kDragCursor) return IDC_HAND;
        if (event == kDragDropMode) return IsKeyDown(VK_CONTROL) ? 2 : 1;
        self->log += formatText("s%d ", event);
        if (event == self->abortAt) DRAGLIBABORT();
        if (event != kDragRenderItem) return 0;
        const auto& request = *fromParam<const DragItemRequest>(parameter);
        const std::string& item = self->items.at(request.index);
        item.copy(static_cast<char*>(request.buffer), request.size);
        return std::ssize(item);
    }

    std::optional<LRESULT> onTargetMessage(const MSG& message) {
        if (message.message == RegisterWindowMessage(kDropQueryObjectMessage)) return kObject;
        if (message.message == RegisterWindowMessage(kDropQueryDropMessage)) return kDropWithCrossCursor;
        if (message.message == RegisterWindowMessage(kDropStatusMessage))
            log += formatText("t%d ", message.wParam);
        if (message.message == RegisterWindowMessage(kDropMessage)) {
            log += formatText("drop(%d) ", message.lParam);
            onDrop();
        }
        return {};
    }

    // Presses on the source and starts a drag, in whose loop `moves` is played.
    int drag(const char* type, std::function<void()> moves) {
        packet = DDPACKETCREATE(source);
        DDPACKETADDTYPE(packet, type, static_cast<std::uint16_t>(items.size()));
        log.clear();
        mouse.mouseDown(kOnSource);
        script = std::move(moves);
        PostMessage(frame, WM_USER);
        const int result = DRAGLIBSTART(source, packet, onSourceEvent);
        EXPECT_EQ(ISDRAGGING(), 0);
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(DDPACKETNUMITEMSOFTYPE(packet, type), 0);
        ui.settle();
        return result;
    }
    int dragTo(const char* type, Point point) {
        return drag(type, [&] {
            moveTo(point);
            mouse.mouseUp(point);
        });
    }
    void moveTo(Point point) const { mouse.mouseMove(point, MK_LBUTTON); }

    static HWND child(HWND parent, Rect rect, UINT exStyle = 0) {
        return CreateWindow(
            {.style = WS_CHILD | WS_VISIBLE, .exStyle = exStyle, .rect = rect, .parent = parent});
    }

    static inline DragTest* self = nullptr;
    UiDriver ui;
    const HWND frame = CreateWindow({.style = WS_VISIBLE, .rect = {50, 50, 350, 150}});
    const HWND source = child(frame, {0, 0, 100, 100});
    const HWND target = child(frame, {100, 0, 200, 100});
    const HWND targetsChild = child(target, {50, 0, 100, 100});
    const HWND filesWindow = child(frame, {200, 0, 300, 100}, WS_EX_ACCEPTFILES);
    const WindowDriver mouse{frame};

    std::vector<std::string> items{"C:\\A.TXT", "C:\\B"};
    std::function<void()> script;
    std::function<void()> onDrop = DRAGLIBACK;
    int abortAt = 0;
    HPACKET packet = 0;
    HDROP droppedFiles = 0;
    std::string log;
};

TEST_F(DragTest, OnlyAMoveAwayFromThePressIsADrag) {
    const Point near{kOnSource.x + 2 * GetSystemMetrics(SM_CXDOUBLECLK) - 1, kOnSource.y};
    mouse.mouseDown(kOnSource);
    ui.whenWaiting([&] { moveTo(near); });
    ui.whenWaiting([&] { mouse.mouseUp(near); });
    EXPECT_EQ(DRAGLIBDETECT(source, pointParam(kOnSource)), 0);
    EXPECT_TRUE(PeekMessage(PM_REMOVE, {source, WM_LBUTTONUP, WM_LBUTTONUP}));

    mouse.mouseDown(kOnSource);
    ui.whenWaiting([&] { moveTo({near.x + 1, near.y}); });
    EXPECT_EQ(DRAGLIBDETECT(source, pointParam(kOnSource)), 1);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(DragTest, TheRightButtonRaisesWhatAsksForIt) {
    const HWND cover = child(frame, {150, 0, 250, 100});
    SubclassWindow(target, [](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == RegisterWindowMessage(kDropActivateMessage)) return 1;
        return {};
    });
    const Point overlap = ClientToScreen(frame, kOnTargetsChild);
    EXPECT_EQ(WindowFromPoint(overlap), cover);
    drag("NOTE", [this] {
        mouse.clickAt(kOnTarget, MK_RBUTTON);
        DRAGLIBABORT();
    });
    EXPECT_EQ(WindowFromPoint(overlap), targetsChild);
}

TEST_F(DragTest, ATargetFollowsTheDragFetchesTheDataAndAcknowledges) {
    onDrop = [this] {
        std::string buffer = "......";
        EXPECT_EQ(DDPACKETGETITEMOFTYPE(packet, "NOTE", nullptr, 0, buffer.data(), 4), 8U);
        EXPECT_EQ(buffer, "C:\\A..");
        EXPECT_EQ(DDPACKETGETITEMOFTYPE(packet, "NOTE", nullptr, 2, buffer.data(), 4), 0U);
        Point point;
        DDPACKETGETDROPPOINT(packet, &point);
        EXPECT_EQ(point, ClientToScreen(frame, kOnTarget));
        EXPECT_FALSE(IsWindowEnabled(source));
        EXPECT_EQ(DRAGLIBABORT(), -1);
        EXPECT_EQ(DRAGLIBACK(), 0);
    };
    const int result = drag("NOTE", [this] {
        moveTo({50, 20});
        EXPECT_EQ(GetCursor(), IDC_NO);
        moveTo({105, 20});
        moveTo(kOnTarget);
        EXPECT_EQ(GetCursor(), IDC_CROSS);
        EXPECT_EQ(DRAGLIBSTART(source, packet, onSourceEvent), -1);
        mouse.mouseUp(kOnTarget);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log, "s1 t1 s4 t2 s5 s7 drop(77) s8 t3 s6 s2 ");
    EXPECT_TRUE(IsWindowEnabled(source));
    EXPECT_EQ(DRAGLIBACK(), -1);
}

TEST_F(DragTest, EscEndsItWithoutAWordToTheTarget) {
    const int result = drag("NOTE", [this] {
        moveTo(kOnTarget);
        mouse.press(VK_ESCAPE);
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(log, "s1 t1 s4 s2 ");
}

TEST_F(DragTest, AKeyThatChangesTheModeAsksTheTargetAgain) {
    drag("NOTE", [this] {
        moveTo(kOnTarget);
        mouse.press('A');
        mouse.keyDown(VK_CONTROL, MK_CONTROL);
        std::uint32_t mode = 0;
        DDPACKETGETDROPMODE(packet, &mode);
        EXPECT_EQ(mode, 2U);
        DRAGLIBABORT();
    });
    EXPECT_EQ(log, "s1 t1 s4 t3 s6 t1 s4 s2 ");
}

TEST_F(DragTest, AWindowPassesTheQuestionToItsParentUnlessItRefuses) {
    EXPECT_EQ(dragTo("NOTE", kOnTargetsChild), 0);
    EXPECT_TRUE(contains(log, "drop(77)"));
    SubclassWindow(targetsChild, [](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == RegisterWindowMessage(kDropQueryDropMessage)) return kDropRefused;
        return {};
    });
    EXPECT_EQ(dragTo("NOTE", kOnTargetsChild), -1);
    EXPECT_EQ(log, "s1 s10 s2 ");
}

TEST_F(DragTest, FilesArriveInADropBlock) {
    EXPECT_EQ(dragTo("NOTE", kOnFilesWindow), -1);
    EXPECT_EQ(dragTo("FILE", kOnFilesWindow), 0);
    EXPECT_EQ(asText(dropBlockBytes(droppedFiles)), "\x08\0\x1E\0\x28\0\0\0C:\\A.TXT\0C:\\B\0\0"sv);
    EXPECT_EQ(DragQueryFile(droppedFiles), items);
    DragFinish(droppedFiles);
    EXPECT_TRUE(DragQueryFile(droppedFiles).empty());
}

TEST_F(DragTest, WithoutWholeNamesNoFilesAreDropped) {
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, {"C:\\A", std::string(300, 'x')}}) {
        items = names;
        EXPECT_EQ(dragTo("FILE", kOnFilesWindow), -1);
        EXPECT_TRUE(log.ends_with("s10 s2 ")) << log;
        EXPECT_EQ(droppedFiles, 0);
    }
}

TEST_F(DragTest, TheSourceMayAbortInsideItsCallback) {
    for (const DragEvent event : {kDragEnteredTarget, kDragDropping, kDragRenderItem}) {
        abortAt = event;
        EXPECT_EQ(dragTo("FILE", event == kDragRenderItem ? kOnFilesWindow : kOnTarget), -1);
        EXPECT_TRUE(log.ends_with(formatText("s%d s2 ", event))) << log;
    }
    EXPECT_EQ(droppedFiles, 0);
}

TEST_F(DragTest, ATargetThatDiesEndsTheWait) {
    onDrop = [this] { DestroyWindow(target); };
    dragTo("NOTE", kOnTarget);
    EXPECT_EQ(log, "s1 t1 s4 s7 drop(77) s2 ");
    EXPECT_TRUE(IsWindowEnabled(source));
}

TEST_F(DragTest, QuittingEndsItAndIsPassedOn) {
    EXPECT_EQ(drag("NOTE", [] { PostQuitMessage(3); }), -1);
    EXPECT_EQ(RunMessageLoop(), 3);
}

TEST_F(DragTest, ARefusedStartLeavesThePacketToTheCaller) {
    packet = DDPACKETCREATE(source);
    DDPACKETADDTYPE(packet, "NOTE", 1);
    EXPECT_EQ(DRAGLIBSTART(source, packet, onSourceEvent), -1);
    EXPECT_EQ(DDPACKETNUMITEMSOFTYPE(packet, "NOTE"), 1);
    EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace tamrel
