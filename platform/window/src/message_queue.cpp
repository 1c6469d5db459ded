// Two kinds of loop deliver the queue. Ours calls PeekMessage, which lets Qt work and then hands out one
// message. While Qt runs a loop of its own (a menu, a message box), an alarm empties the queue instead.
#include "src/message_queue.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <deque>
#include <limits>

#include "base/clock.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "src/application.h"
#include "src/automation.h"
#include "src/client_view.h"
#include "src/input_state.h"
#include "src/peers.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

// A window that keeps posting to itself must not keep PumpMessages from returning.
constexpr int kLargestBatch = 256;
// Another process may move a stopped clock, and nothing announces that.
constexpr std::int64_t kStoppedClockPollMilliseconds = 20;
// Lies below the levels that Qt reports, which start at 0, so onAlarm's comparison can't succeed
// while letToolkitWork is not running.
constexpr int kNotPumping = -1;

struct Entry {
    MSG message;
    // Set by postInput and left empty by PostMessage. It holds the keys as they were when the
    // message was queued, which may be long before it is taken.
    std::optional<UINT> keys;  // for input
};

struct Queue {
    std::deque<Entry> entries;
    // Kept apart from the entries, so that nextMessage can hand out the posted messages first. A
    // second PostQuitMessage replaces the code.
    std::optional<int> exitCode;
    QTimer* alarm = nullptr;
    int pumpLevel = kNotPumping;  // the depth of Qt's loops at which ours is letting Qt work
    int holds = 0;
    // True only from just before processEvents is asked to wait until it returns or interruptWait
    // clears it.
    bool sleeping = false;
    // The tick of the latest nextMessage that found no reason to look earlier. Timers due by then
    // were considered, so setAlarmForTimers asks for the first one after it.
    std::int64_t lastLook = 0;
};

Queue& queue() {
    return lasting<Queue>();
}
int toolkitLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

MSG stamped(MSG message) {
    message.time = static_cast<std::uint32_t>(Clock::ticks());
    message.pt = GetCursorPos();
    return message;
}

// Returns the oldest entry that passes the filter. Entries that don't pass keep their place, but
// those whose window is gone are dropped on the way, even when the caller only peeks.
std::optional<MSG> nextPosted(const MessageFilter& filter, bool take) {
    auto& entries = queue().entries;
    for (auto entry = entries.begin(); entry != entries.end();) {
        const MSG message = entry->message;
        if (!find(message.hwnd)) {
            entry = entries.erase(entry);
        } else if (passes(filter, message.hwnd, message.message)) {
            // The input state moves on when the program takes the message, not when Qt reports the
            // key, so that a handler sees the keys that belong to its message.
            if (take && entry->keys) enterInput(*entry->keys, message.pt);
            if (take) entries.erase(entry);
            return message;
        } else {
            ++entry;
        }
    }
    return {};
}

enum class Quit { Deliver, Leave };

// Looks in a fixed order: posted messages, the exit code, painting, timers. Painting and timers
// thus wait until nothing that passes the filter is queued. WM_QUIT is handed out whatever the
// filter says.
std::optional<MSG> nextMessage(const MessageFilter& filter, bool take, Quit quit) {
    Queue& state = queue();
    state.lastLook = Clock::ticks();
    if (auto posted = nextPosted(filter, take)) return posted;
    // With Quit::Leave the exit code stays pending, so that an inner pump doesn't swallow the end
    // of the program's main loop.
    if (state.exitCode && quit == Quit::Deliver) {
        const MSG message = stamped({.message = WM_QUIT, .wParam = static_cast<WPARAM>(*state.exitCode)});
        if (take) state.exitCode.reset();
        return message;
    }
    // Taking WM_PAINT removes nothing. The window is reported again until its invalid region has
    // been validated.
    for (const HWND window : windowsToPaint()) {
        if (passes(filter, window, WM_PAINT)) return stamped({window, WM_PAINT});
    }
    if (const auto timer = dueTimer(filter, take, state.lastLook)) return stamped(*timer);
    return {};
}

// Sets the alarm for the next timer. With a tick at 1050 and the clock at 1010 it waits 40
// milliseconds, or 20 if the clock is stopped. A tick that has already passed gives 0.
void setAlarmForTimers() {
    Queue& state = queue();
    const auto tick = nextTimerTickAfter(state.lastLook);
    // A running alarm of 0 announces a queued message. Starting it again with a timer's interval
    // would delay that message.
    if (!tick || (state.alarm->isActive() && state.alarm->interval() == 0)) return;
    const std::int64_t longest =
        Clock::isStopped() ? kStoppedClockPollMilliseconds : std::numeric_limits<int>::max();
    state.alarm->start(static_cast<int>(std::clamp<std::int64_t>(*tick - Clock::ticks(), 0, longest)));
}

// A message box or chooser runs a loop of Qt's, which knows nothing of WM_QUIT.
void cancelToolkitDialog() {
    if (auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
}

void onAlarm() {
    // At equal levels processEvents was called by our own loop, which looks at the queue itself
    // afterwards. If ours pumps at level 0 and a menu opens, the level becomes 1 and the alarm has
    // to deliver.
    if (queue().pumpLevel == toolkitLoopLevel()) return;
    const auto message = nextMessage({}, true, Quit::Leave);
    if (!message && queue().exitCode) cancelToolkitDialog();
    if (!message) return setAlarmForTimers();
    // Must precede the dispatch. The alarm fires once, and the handler may open a box that runs a
    // loop of Qt's; without a new start the rest of the queue would wait until that box closes.
    wakeMessageLoop();
    DispatchMessage(*message);
}

void prepareAlarm() {
    Queue& state = queue();
    // Created once and owned by the application object, which therefore has to exist first.
    if (state.alarm != nullptr) return;
    ensureApplication();
    state.alarm = new QTimer(QCoreApplication::instance());
    state.alarm->setSingleShot(true);
    state.alarm->setTimerType(Qt::PreciseTimer);
    QObject::connect(state.alarm, &QTimer::timeout, onAlarm);
}

void letToolkitWork(bool sleep) {
    Queue& state = queue();
    // Widgets are deleted only at the very bottom: no call holds them, none of our pumps is
    // further up the stack and no loop of Qt's runs. Elsewhere a caller could return into a
    // deleted widget. Deferred deletions are sent explicitly because processEvents leaves them
    // alone outside a loop of Qt's.
    if (state.holds == 0 && state.pumpLevel == kNotPumping && toolkitLoopLevel() == 0) {
        reclaimRetired();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Pumps nest. A handler that pumps inside a menu's loop changes the level from 0 to 1, and the
    // guard puts 0 back, also on the early return below.
    const int outerLevel = std::exchange(state.pumpLevel, toolkitLoopLevel());
    const ScopeExit restore([&] {
        state.pumpLevel = outerLevel;
        state.sleeping = false;
    });
    if (sleep && automation() != nullptr && automation()->actWhileWaiting()) return;
    state.sleeping = sleep;
    QCoreApplication::processEvents(sleep ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

// Qt works first, so that input it has waiting is already in the queue when nextMessage looks.
std::optional<MSG> peek(const MessageFilter& filter, bool take, Quit quit) {
    if (isApplicationStarted()) letToolkitWork(false);
    return nextMessage(filter, take, quit);
}

}  // namespace

bool passes(const MessageFilter& filter, HWND window, UINT message) {
    return message >= filter.first && message <= filter.last &&
           (filter.window == 0 || filter.window == window || IsChild(filter.window, window));
}

void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& entries = queue().entries;
    // Joins successive moves over one window, but only with the last entry: move, move, button,
    // move leaves move, button, move. The test of keys spares a WM_MOUSEMOVE that a program posted
    // itself.
    if (message == WM_MOUSEMOVE && !entries.empty() && entries.back().keys &&
        entries.back().message.message == WM_MOUSEMOVE && entries.back().message.hwnd == window) {
        entries.pop_back();
    }
    entries.push_back({stamped({window, message, wParam, lParam}), heldKeys()});
    wakeMessageLoop();
}

void wakeMessageLoop() {
    if (!isApplicationStarted()) return;
    prepareAlarm();
    queue().alarm->start(0);
}

// Clearing the flag makes further calls do nothing until the next sleep.
void interruptWait() {
    if (std::exchange(queue().sleeping, false)) QCoreApplication::eventDispatcher()->wakeUp();
}

void holdRetiredWidgets(bool hold) {
    queue().holds += hold ? 1 : -1;
}

bool dispatchNextMessage() {
    const auto message = peek({}, true, Quit::Leave);
    if (message) DispatchMessage(*message);
    return message.has_value();
}

void discardMessages() {
    queue().entries.clear();
    queue().exitCode.reset();
}

}  // namespace window

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (const HWND each : GetChildWindows(0)) PostMessage(each, message, wParam, lParam);
        window::broadcastToPeers({window, message, wParam, lParam});
        return true;
    }
    // Has to come before find, which knows only this program's windows and would reject a foreign
    // handle.
    if (window::isForeign(window)) return window::postToPeer({window, message, wParam, lParam});
    if (!window::find(window)) return false;
    window::queue().entries.push_back({window::stamped({window, message, wParam, lParam}), {}});
    window::wakeMessageLoop();
    return true;
}

void PostQuitMessage(int exitCode) {
    window::queue().exitCode = exitCode;
    window::wakeMessageLoop();
}

QuitOnTermination::QuitOnTermination() {
    watch_.emplace(terminationDescriptor(), [this] {
        PostQuitMessage(0);
        watch_.reset();  // The descriptor stays readable.
    });
}

std::optional<MSG> PeekMessage(PeekMode mode, const MessageFilter& filter) {
    return window::peek(filter, mode == PM_REMOVE, window::Quit::Deliver);
}

void WaitMessage() {
    // setAlarmForTimers uses the alarm without a test for null, so it must exist by now.
    window::prepareAlarm();
    window::setAlarmForTimers();
    window::letToolkitWork(true);
}

bool GetMessage(MSG& message, const MessageFilter& filter) {
    std::optional<MSG> next;
    while (!(next = PeekMessage(PM_REMOVE, filter))) WaitMessage();
    message = *next;
    return message.message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG& message) {
    // WM_PAINT goes through UpdateWindow, which validates the window if its handler did not. Sent
    // directly, it could come back from nextMessage without end.
    if (message.message != WM_PAINT)
        return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    UpdateWindow(message.hwnd);
    return 0;
}

int RunMessageLoop() {
    MSG message;
    while (GetMessage(message)) DispatchMessage(message);
    return static_cast<int>(message.wParam);
}

void PumpMessages() {
    for (int count = 0; count < window::kLargestBatch && window::dispatchNextMessage(); ++count) {
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done) {
    while (!done()) {
        // Asks again because looking for a message lets Qt work, and that may have fulfilled the
        // condition without leaving a message. Sleeping then could last until some unrelated
        // event.
        if (window::dispatchNextMessage() || done()) continue;
        // The exit code stays in the queue for the caller's own loop.
        if (window::queue().exitCode) return false;
        WaitMessage();
    }
    return true;
}

}  // namespace tamrel
