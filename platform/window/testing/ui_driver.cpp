/*
 * Plays the user for a test. The test plans its answers ahead, and the program's dialogs, message
 * boxes, choosers and pop-up menus take them from queues as they appear, through the callbacks of
 * an installed automation object. Something that appears without a plan fails the test and gets a
 * cancelling answer, so that the program can go on. A plan that is still unused when the driver is
 * destroyed fails the test too.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFontDialog>
#include <QMessageBox>
#include <deque>

#include "base/clock.h"
#include "src/automation.h"
#include "testing/input_device.h"
#include "window/dialog.h"
#include "window/qt_bridge.h"
#include "window/qt_drawing.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

// The font dialog lists installed families and sizes in points.
QFont asListed(const Font& font) {
    QFont listed = toQFont(font);
    // The family asked for may not be installed; QFontInfo tells which one Qt really uses.
    listed.setFamily(QFontInfo(listed).family());
    // A point is 1/72 inch, so at 96 dots per inch 16 pixels become 12 points.
    listed.setPointSize(MulDiv(listed.pixelSize(), 72, kScreenDpi));
    return listed;
}

constexpr int kPatienceMilliseconds = 60'000;
// A program that asks again and again after the safe answer would otherwise never let the test end.
constexpr int kMostSurprises = 50;

struct ExpectedDialog {
    std::string title;
    UiDriver::Script script;
};

// One queue of these serves file, font and other choosers alike, so plans must follow the order in
// which the choosers open. The defaults mean "accept it as it stands".
struct ChooserAnswer {
    bool accept = true;
    FileChoice files{};
    std::optional<Font> font{};
};

// The element leaves the queue before the caller uses it, so a script or step may itself add plans
// or trigger the next one.
template <class T>
std::optional<T> takeFirst(std::deque<T>& queue) {
    if (queue.empty()) return {};
    std::optional<T> first = std::move(queue.front());
    queue.pop_front();
    return first;
}

}  // namespace

class UiDriver::User : public window::Automation {
public:
    struct Plans {
        std::deque<ExpectedDialog> dialogs;
        std::deque<int> answers;
        std::deque<ChooserAnswer> choosers;
        std::deque<int> popups;
    };

    // Runs the planned script while the program is still inside its call to show the dialog. The
    // title is read first because the messages need it after the script may have closed the
    // window.
    void dialogShown(HWND dialog) override {
        const std::string title = GetWindowText(dialog);
        // The plan is used up even if its title turns out not to match. An empty title matches
        // whatever dialog comes.
        const auto expected = next(&Plans::dialogs);
        if (!expected || (!expected->title.empty() && expected->title != title)) {
            surprise("the dialog \"" + title + '"' +
                     (expected ? " in place of \"" + expected->title + '"' : ""));
        } else {
            window::settle();
            // While the script runs, its plans go into a set of their own, which next() searches
            // first.
            plans.emplace_back();
            expected->script(WindowDriver(dialog));
            window::settle();
            handOnPlans();
            EXPECT_FALSE(IsWindowVisible(dialog)) << "The script left \"" << title << "\" open.";
        }
        // If the dialog still exists, it is cancelled here whatever happened above, so that the
        // program's call can return.
        if (auto* object = Window::of<Dialog>(dialog)) object->end(IDCANCEL);
    }

    void messageBoxShown(QMessageBox& box, std::string_view text, std::string_view caption,
                         UINT style) override {
        // Noted before it is answered, so takeMessage also returns questions that nobody planned
        // for.
        messages.push_back({std::string(text), std::string(caption), style});
        // A box with a single button needs no plan and leaves the planned answers for later
        // questions.
        const std::optional<int> answer = box.buttons().size() == 1 ? IDOK : next(&Plans::answers);
        window::settle();
        for (QAbstractButton* button : box.buttons()) {
            // An empty answer is unequal to every number, so without a plan no button is clicked.
            if (answer != button->property(window::kAnswerProperty).toInt()) continue;
            window::sendMouse(*button, button->rect().center(), window::Stroke::Click);
        }
        if (!box.isVisible()) return;
        surprise("the question \"" + std::string(text) +
                 (answer ? "\", which lacks the planned button" : "\""));
        box.hide();
    }

    void chooserShown(QDialog& chooser) override {
        const auto answer = next(&Plans::choosers);
        if (!answer) surprise("the chooser \"" + fromQString(chooser.windowTitle()) + '"');
        window::settle();
        if (auto* fonts = qobject_cast<QFontDialog*>(&chooser); fonts != nullptr && answer && answer->font) {
            fonts->setCurrentFont(asListed(*answer->font));
        }
        // Without a plan the chooser is rejected, just as for a planned cancel.
        answer && answer->accept ? chooser.accept() : chooser.reject();
    }

    std::optional<FileChoice> chooseFiles(const FileChooser& chooser) override {
        lastChooser = chooser;
        const auto answer = next(&Plans::choosers);
        // A planned cancel is no surprise. An accepting answer without paths is one, since there
        // is no file to hand back.
        if (answer && !answer->accept) return {};
        if (answer && !answer->files.paths.empty()) return answer->files;
        surprise("the file chooser \"" + chooser.title + '"');
        return {};
    }

    int choosePopupItem(HMENU menu) override {
        lastPopup = GetMenuItems(menu);
        const auto command = next(&Plans::popups);
        if (!command) surprise("a pop-up menu");
        // Command 0 stands for dismissing the menu, whether that was planned or nothing was.
        if (command.value_or(0) == 0) return 0;
        const QAction* action = actionOf(menu, *command);
        if (action != nullptr && action->isEnabled()) return *command;
        ADD_FAILURE() << "Pop-up command " << *command << " is missing or greyed.";
        return 0;
    }

    void beeped() override { ++beeps; }

    // Takes one step for each call and returns false when none is left. While the step runs,
    // settle does nothing, so its input stays in the queue for the loop in which the program is
    // waiting.
    bool actWhileWaiting() override {
        const auto step = takeFirst(steps);
        if (!step) return false;
        window::leaveInputQueued(true);
        (*step)();
        window::leaveInputQueued(false);
        return true;
    }

    // One set for the test, and one more for each script that is running.
    std::deque<Plans> plans{1};
    std::deque<std::function<void()>> steps;
    std::deque<ShownMessage> messages;
    FileChooser lastChooser;
    std::vector<MenuItem> lastPopup;
    int beeps = 0;
    // Windows that were open before this driver; the destructor spares them.
    std::vector<HWND> earlierWindows = GetChildWindows(0);

private:
    // Searches from the innermost script outwards. If the test planned IDYES and the running
    // script IDNO, the first question gets IDNO and the second IDYES.
    template <class T>
    std::optional<T> next(std::deque<T> Plans::*kind) {
        for (auto set = plans.rbegin(); set != plans.rend(); ++set) {
            if (auto first = takeFirst((*set).*kind)) return first;
        }
        return {};
    }

    // What a script planned and did not meet concerns what follows its dialog.
    void handOnPlans() {
        const Plans left = std::move(plans.back());
        plans.pop_back();
        const auto prepend = [&](auto Plans::*kind) {
            auto& queue = plans.back().*kind;
            // Put in front, because they were meant for sooner: B and C left over before a waiting
            // A give B, C, A.
            queue.insert(queue.begin(), (left.*kind).begin(), (left.*kind).end());
        };
        prepend(&Plans::dialogs);
        prepend(&Plans::answers);
        prepend(&Plans::choosers);
        prepend(&Plans::popups);
    }

    void surprise(const std::string& what) {
        ADD_FAILURE() << "The test did not expect " << what << '.';
        // The count covers the driver's whole life, and the process ends at the fiftieth surprise
        // itself.
        if (++surprises_ == kMostSurprises) std::abort();
    }

    int surprises_ = 0;
};

// The platform variable counts only if it is set before the Qt application is created. There may
// be one driver at a time, as the destructor sets the automation to null.
UiDriver::UiDriver() : user_(std::make_unique<User>()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(window::automation(), nullptr) << "There is a driver already.";
    window::setAutomation(user_.get());
}

UiDriver::~UiDriver() {
    // All scripts have returned by now, so the test's own set is the one that remains.
    const User::Plans& plans = user_->plans.front();
    for (const ExpectedDialog& dialog : plans.dialogs)
        ADD_FAILURE() << "The dialog \"" << dialog.title << "\" never opened.";
    EXPECT_TRUE(plans.answers.empty()) << "A planned answer was never asked for.";
    EXPECT_TRUE(plans.choosers.empty()) << "An expected chooser never opened.";
    EXPECT_TRUE(plans.popups.empty()) << "An expected pop-up menu never opened.";
    EXPECT_TRUE(user_->steps.empty()) << "The program did not wait as often as expected.";
    for (const HWND window : GetChildWindows(0)) {
        if (std::ranges::count(user_->earlierWindows, window) == 0) DestroyWindow(window);
    }
    window::discardMessages();
    settle();
    // Comes last, because destroying windows and settling can still run program code that calls
    // the automation.
    window::setAutomation(nullptr);
}

// This and the planning methods below add to the last set: that of the innermost running script,
// or the test's own when none runs.
void UiDriver::expectDialog(std::string title, Script script) {
    user_->plans.back().dialogs.push_back({std::move(title), std::move(script)});
}

void UiDriver::answer(int button) {
    user_->plans.back().answers.push_back(button);
}
void UiDriver::chooseFiles(FileChoice choice) {
    user_->plans.back().choosers.push_back({.files = std::move(choice)});
}
void UiDriver::chooseFont(const Font& font) {
    user_->plans.back().choosers.push_back({.font = font});
}
void UiDriver::acceptChooser() {
    user_->plans.back().choosers.emplace_back();
}
void UiDriver::cancelChooser() {
    user_->plans.back().choosers.push_back({.accept = false});
}
void UiDriver::choosePopup(int command) {
    user_->plans.back().popups.push_back(command);
}
// Steps form a single queue outside the sets, so a step added by a script waits behind those
// planned earlier.
void UiDriver::whenWaiting(std::function<void()> step) {
    user_->steps.push_back(std::move(step));
}

// Returns the oldest message first. With none left it fails the test but still returns an empty
// one, so the caller runs on.
ShownMessage UiDriver::takeMessage() {
    const auto message = takeFirst(user_->messages);
    EXPECT_TRUE(message.has_value()) << "No message box was shown.";
    return message.value_or(ShownMessage{});
}

std::vector<ShownMessage> UiDriver::takeMessages() {
    const auto all = std::exchange(user_->messages, {});
    return {all.begin(), all.end()};
}

const FileChooser& UiDriver::lastChooser() const {
    return user_->lastChooser;
}
const std::vector<MenuItem>& UiDriver::lastPopup() const {
    return user_->lastPopup;
}
int UiDriver::beeps() const {
    return user_->beeps;
}

WindowDriver UiDriver::window(std::string_view title) const {
    settle();
    for (const HWND window : GetDescendantWindows(0)) {
        // WS_CAPTION consists of two bits, and a window with a mere border has one of them; hence
        // the comparison instead of a test for non-zero.
        const bool framed = (GetWindowStyle(window) & WS_CAPTION) == WS_CAPTION;
        if (framed && IsWindowVisible(window) && GetWindowText(window) == title) return WindowDriver(window);
    }
    ADD_FAILURE() << "No window \"" << title << "\" is open.";
    return WindowDriver(0);
}

void UiDriver::settle() const {
    window::settle();
}

void UiDriver::advance(std::chrono::milliseconds time) {
    ASSERT_TRUE(Clock::isStopped()) << "Make a TestClock first.";
    const std::int64_t end = Clock::ticks() + time.count();
    settle();
    while (Clock::ticks() < end) {
        const std::int64_t now = Clock::ticks();
        // Goes from timer to timer, so that each fires at its own time: from 100 to 200 with a
        // timer due at 150, the clock moves by 50, the timer runs, then it moves by 50 again. An
        // overdue timer is raised to now + 1, so every round makes progress; as now < end, the
        // bounds of clamp stay in order.
        Clock::advance(std::clamp(window::nextTimerTick().value_or(end), now + 1, end) - now);
        settle();
    }
}

bool UiDriver::waitUntil(const std::function<bool()>& done) const {
    // The comma settles before every look at the condition, including the first, which comes
    // before any waiting.
    for (Backoff backoff(kPatienceMilliseconds); settle(), !done();) {
        if (backoff.wait()) continue;
        ADD_FAILURE() << "What the test waited for did not happen.";
        return false;
    }
    return true;
}

}  // namespace tamrel
