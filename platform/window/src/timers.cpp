// What wakes the message loop besides messages: timers and descriptors.
#include <QSocketNotifier>
#include <limits>
#include <list>
#include <map>

#include "base/clock.h"
#include "src/application.h"
#include "src/automation.h"
#include "src/message_queue.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

struct Timer {
    std::int64_t interval = 0;
    std::int64_t due = 0;
};

struct Timers : std::map<std::pair<HWND, int>, Timer> {};

Timers& timers() {
    return lasting<Timers>();
}

}  // namespace

std::optional<MSG> dueTimer(const MessageFilter& filter, bool take, std::int64_t now) {
    Timers::value_type* earliest = nullptr;
    for (auto& entry : timers()) {
        Timer& timer = entry.second;
        // The clock was set back.
        timer.due = std::min(timer.due, now + timer.interval);
        if (timer.due > now || !passes(filter, entry.first.first, WM_TIMER)) continue;
        if (earliest == nullptr || timer.due < earliest->second.due) earliest = &entry;
    }
    if (earliest == nullptr) return {};
    if (take) earliest->second.due = now + earliest->second.interval;
    return MSG{earliest->first.first, WM_TIMER, static_cast<WPARAM>(earliest->first.second)};
}

std::optional<std::int64_t> nextTimerTickAfter(std::int64_t tick) {
    std::optional<std::int64_t> next;
    for (const auto& [key, timer] : timers()) {
        if (timer.due > tick && (!next || timer.due < *next)) next = timer.due;
    }
    return next;
}

std::optional<std::int64_t> nextTimerTick() {
    return nextTimerTickAfter(std::numeric_limits<std::int64_t>::min());
}

void killTimers(HWND window) {
    std::erase_if(timers(), [window](const auto& entry) { return entry.first.first == window; });
}

}  // namespace window

bool SetTimer(HWND window, int timer, std::chrono::milliseconds interval) {
    if (!window::find(window)) return false;
    const std::int64_t length = std::max<std::int64_t>(interval.count(), 1);
    window::timers()[{window, timer}] = {length, Clock::ticks() + length};
    window::wakeMessageLoop();
    return true;
}

bool KillTimer(HWND window, int timer) {
    return window::timers().erase({window, timer}) > 0;
}

struct DescriptorWatch::State {
    std::function<void()> onReadable;
    std::unique_ptr<QSocketNotifier> notifier;  // null once the watch has gone
};

DescriptorWatch::DescriptorWatch(int descriptor, std::function<void()> onReadable) {
    ensureApplication();
    state_ = std::make_shared<State>(
        State{std::move(onReadable), std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read)});
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [weak = std::weak_ptr(state_)] {
        const auto state = weak.lock();
        state->notifier->setEnabled(false);
        state->onReadable();
        if (state->notifier) state->notifier->setEnabled(true);
    });
}

DescriptorWatch::~DescriptorWatch() {
    state_->notifier.reset();
}

void WatchProgram(Process process, std::function<void(int exitStatus)> onEnd) {
    struct Watched {
        Watched(Process process, std::function<void(int)> onEnd)
            : process(std::move(process)), onEnd(std::move(onEnd)) {}
        Process process;
        std::function<void(int)> onEnd;
        std::optional<DescriptorWatch> watch;
    };
    static std::list<Watched> watched;
    auto& entry = watched.emplace_back(std::move(process), std::move(onEnd));
    entry.watch.emplace(entry.process.descriptor(), [&entry] {
        const int exitStatus = entry.process.wait();
        const std::function<void(int)> onEnd = std::move(entry.onEnd);
        watched.remove_if([&entry](const Watched& each) { return &each == &entry; });
        if (onEnd) onEnd(exitStatus);
    });
}

}  // namespace tamrel
