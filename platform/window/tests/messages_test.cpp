/*
 * Checks the message queue, timers, atoms and the behaviour without a display, then messages
 * between separate programs. The first tests post to Recorder windows in this process and pump the
 * queue by hand or run the loop until a quit. The BetweenPrograms tests start a peer process, let
 * it finish, and call settle() so that whatever it sent is delivered before the Recorder is read.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include "base/descriptor.h"
#include "base/local_socket.h"
#include "recorder.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window/atoms.h"
#include "window/dialog.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MessageLoop, DeliversPostsInOrderBeforeQuitting) {
    Recorder window;
    Recorder other;
    PostMessage(window.handle(), WM_USER + 1);
    // The quit does not take a place among the posts: the two messages posted after it are still
    // delivered, and the 3 comes out only from RunMessageLoop().
    PostQuitMessage(3);
    PostMessage(other.handle(), WM_USER + 2);
    PostMessage(window.handle(), WM_USER + 3);

    EXPECT_EQ(PeekMessage(PM_NOREMOVE, {.window = other.handle()})->message, WM_USER + 2);
    // The filter skips WM_USER + 1 at the head of the queue and takes the first number in range,
    // so the pump below finds nothing left for the other window.
    EXPECT_EQ(PeekMessage(PM_REMOVE, {.first = WM_USER + 2})->message, WM_USER + 2);
    PumpMessages();
    EXPECT_THAT(window.takeNumbers(WM_USER, ~0U), ElementsAre(WM_USER + 1, WM_USER + 3));
    EXPECT_THAT(other.takeNumbers(WM_USER, ~0U), IsEmpty());
    EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(MessageLoop, PumpingReturnsThoughAWindowKeepsPostingToItself) {
    Recorder window;
    // Each delivery posts the next message, so a pump that ran until the queue was empty would
    // never return. The last post must still be waiting afterwards.
    window.answer = [](const MSG& message) { return PostMessage(message.hwnd, WM_USER); };
    PostMessage(window.handle(), WM_USER);
    PumpMessages();
    EXPECT_TRUE(PeekMessage());
}

TEST(MessageLoop, WakesForATimerAndForADescriptor) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    Recorder window;
    window.answer = [&](const MSG& message) {
        // Closing the only write end makes the read end report end of file, which wakes the watch.
        // The timer thus has to work before the descriptor can.
        if (message.message == WM_TIMER) writeEnd.close();
        return std::nullopt;
    };
    std::optional<DescriptorWatch> watch;
    watch.emplace(readEnd.number(), [&] {
        // End of file stays readable, so the watch is removed at its first call rather than being
        // called again and again.
        watch.reset();
        PostQuitMessage(5);
    });
    SetTimer(window.handle(), 1, 1ms);

    EXPECT_EQ(RunMessageLoop(), 5);
}

TEST(Timers, FollowTheClock) {
    const TestClock clock;
    UiDriver ui;
    Recorder window;
    SetTimer(window.handle(), 1, 60s);
    SetTimer(window.handle(), 2, 100s);

    ui.advance(59s);
    EXPECT_THAT(window.takeWords(WM_TIMER), IsEmpty());
    ui.advance(121s);
    // Time goes from 59s to 180s. The 60s timer is due at 60, 120 and 180 and the 100s one at 100,
    // which gives 1, 2, 1, 1.
    EXPECT_THAT(window.takeWords(WM_TIMER), ElementsAre(1, 2, 1, 1));

    EXPECT_TRUE(KillTimer(window.handle(), 2));
    // Jumps over thirty periods of timer 1 at once, where advance() above delivered each period
    // that fell due.
    clock.advanceMinutes(30);
    ui.settle();
    EXPECT_THAT(window.takeWords(WM_TIMER), ElementsAre(1)) << "A late timer fires once.";
}

TEST(Atoms, AreCountedAndKeepCaseAndLength) {
    // 403 characters, more than the 255 that Windows allows in an atom name.
    const std::string path = "C:\\" + std::string(400, 'x');
    const ATOM atom = GlobalAddAtom(path);
    {
        // Adds a second count to the same atom and gives it back at the end of the scope. One
        // count remains, so the first delete below succeeds and the second fails.
        const Atom again(path);
        const Atom other("c" + path.substr(1));
        EXPECT_EQ(again.get(), atom);
        EXPECT_NE(other.get(), atom);
    }
    EXPECT_EQ(GlobalGetAtomName(atom), path);
    EXPECT_TRUE(GlobalDeleteAtom(atom));
    EXPECT_FALSE(GlobalDeleteAtom(atom));
    EXPECT_EQ(GlobalFindAtom(path), 0);
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(RegisterWindowMessage("KPX:DROP"), RegisterWindowMessage("kpx:drop"));
}

TEST(WithoutADisplay, QuestionsTakeTheSafeAnswerAndDialogsAreCancelled) {
    struct Asking : Dialog {
        // Without a display run() goes through onCancel(), so the result is the 42 given there and
        // neither IDCANCEL nor the button's own 156.
        Asking() : Dialog({"Asking", ui::Buttons{ui::Ok{}, ui::Cancel{156}}}) {}
        void onCancel() override { end(42); }
    };
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(HasDisplay());
    EXPECT_EQ(MessageBox(0, "Delete\rall?", "Log", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "Again?", "", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(0, {}));
    EXPECT_EQ(Asking().run(0), 42);
    // A title is printed as a prefix, an empty one leaves none, and the \r in the text comes out
    // as a newline.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Log: Delete\nall?\nAgain?\n\"Asking\" needs a display.\n");
}

// The other program is fixtures/peer.cpp.
class BetweenPrograms : public SiteTest {
protected:
    BetweenPrograms() { useFixtureModules(); }

    UiDriver ui;
    Recorder window{{.text = "Receiver"}};
};

TEST_F(BetweenPrograms, PostsArriveInOrderWithTheirNamesAndAtoms) {
    // Takes up a number first, so the peer's number for "Peer:Complete" need not equal ours. The
    // message has to be matched by name.
    RegisterWindowMessage("Shifts the numbers of this program");
    const UINT complete = RegisterWindowMessage("Peer:Complete");

    ASSERT_EQ(runProgram("window-peer", {"post"}).exitStatus, 0);
    ui.settle();

    const std::vector<MSG> received = window.take(WM_USER, ~0U);
    ASSERT_EQ(received.size(), 3U);
    EXPECT_EQ(received[0].lParam, -7);
    // Takes over the count that came with the message. The temporary drops it at the end of the
    // statement, so the lookup below finds no atom.
    EXPECT_EQ(Atom::adopt(received[1].wParam).text(), "C:\\Letter.doc");
    EXPECT_EQ(GlobalFindAtom("C:\\Letter.doc"), 0);
    EXPECT_EQ(received[2].message, complete);
    EXPECT_EQ(GetWindowText(window.handle()), "Receiver");
}

TEST_F(BetweenPrograms, NothingReachesAnotherWorkstation) {
    site.enterWorkstation("PC2", "BOB");
    EXPECT_EQ(runProgram("window-peer", {"post"}).exitStatus, 1);
    ui.settle();
    EXPECT_THAT(window.take(WM_USER, ~0U), IsEmpty());
}

TEST_F(BetweenPrograms, WindowOfADeadProgramIsNotFound) {
    EXPECT_EQ(runProgram("window-peer", {"die"}).exitStatus, kKilled);
    EXPECT_EQ(FindWindow({}, "Peer"), 0);
    // A broadcast must still succeed although the killed program had no chance to take its window
    // down.
    EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_USER));
}

TEST_F(BetweenPrograms, MalformedPacketIsDropped) {
    auto connection = must(LocalConnection::connect(LocalListener::names("windows-").at(0)));
    // The packet names a live window and an ordinary message number but ends after eight bytes, so
    // only the check of its form can keep it from being delivered.
    ASSERT_OK(connection.send(ByteWriter().u16(1).u16(window.handle()).u32(WM_USER).view()));
    ui.settle();
    EXPECT_THAT(window.take(WM_USER, ~0U), IsEmpty());
}

}  // namespace
}  // namespace tamrel
