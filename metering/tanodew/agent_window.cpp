#include "agent_window.h"

#include <algorithm>
#include <chrono>

#include "base/clock.h"
#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
#include "base/site.h"
#include "texts.h"
#include "vellsl/vellsl.h"
#include "velnet/connection.h"
#include "window/message_box.h"

namespace tamrel::tanodew {
namespace {

using namespace std::chrono_literals;

enum Timer { kMinuteTimer = 1, kMessagesTimer, kRetryTimer };
constexpr auto kMessagesInterval = 5s;
// A release fails when the database's queue is too long to wait through, which passes in seconds.
constexpr std::chrono::milliseconds kFirstRetryPause = 10s;
constexpr std::chrono::milliseconds kLongestRetryPause = 1min;
// How long an agent that ends goes on trying to give back what it could not, beyond its first try.
constexpr std::chrono::milliseconds kEndingWait = 1min;
constexpr int kMaxMinutesUnflushed = 5;
constexpr UINT kShowNotices = WM_USER + 5;

/// The licence system has given no verdict.
bool isSystemFailure(LsStatus status) {
    return status == kLsSystemUnavailable || status == kLsResourcesUnavailable ||
           status == kLsNetworkUnavailable || status == kLsSystemFailure;
}

/// Workstations whose releases failed together do not try again together.
std::chrono::milliseconds spread(std::chrono::milliseconds pause) {
    return pause + std::chrono::milliseconds(randomNumber() % (pause.count() / 2 + 1));
}

std::string explain(const LsGrant& grant, std::string_view programPath) {
    std::string text = formatText("%s %s\n%s\n\n%s", oemToAnsi(grant.license.product),
                                  oemToAnsi(grant.license.version), programPath, LSGetMessage(grant.status));
    if (grant.damagedFile)
        text += formatText("\n%s is damaged. Your administrator can mend it with \"tamrel db rebuild\".",
                           *grant.damagedFile);
    return text;
}

}  // namespace

AgentWindow::AgentWindow(Configuration& config, const Options& options)
    : config_(config),
      refusesOnFailure_(options.refusesOnFailure),
      tasks_(config.databasePath(),
             [this](ProcessId process) { PostMessage(handle(), WM_METER_TASKEXIT, 0, process); }),
      retryPause_(kFirstRetryPause) {}

LRESULT AgentWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION: return 1;
    case WM_QUERYOPEN: return 0;
    case WM_METER_START: return static_cast<LRESULT>(onStart(*reinterpret_cast<START_BLOCK*>(lParam)));
    case WM_METER_LOADED:
        if (config_.isMetering()) tasks_.confirmLoad(static_cast<ProcessId>(lParam), wParam == 0);
        scheduleRetry();
        return 0;
    case WM_METER_TASKEXIT: onTaskExit(static_cast<ProcessId>(lParam)); return 0;
    case kShowNotices: showNotices(); return 0;
    case WM_ENDSESSION:
        if (wParam != 0) destroy();
        return 0;
    default: return Window::onMessage(message, wParam, lParam);
    }
}

bool AgentWindow::onCreate(LPARAM) {
    termination_.emplace(terminationDescriptor(), [this] { SendMessage(handle(), WM_ENDSESSION, 1); });
    hook_ = Isr_HookProgramStart(
        {[this](ProcessId process, const HostPath& program) { return askAboutStart(process, program); },
         [this](ProcessId process, Error error) {
             SendMessage(handle(), WM_METER_LOADED, static_cast<WPARAM>(error), process);
         }});
    if (!hook_) return false;
    SetTimer(handle(), kMinuteTimer, 1min);
    SetTimer(handle(), kMessagesTimer, kMessagesInterval);
    residentPart_ = ResidentLink(Isr_FindResidentPart());
    return true;
}

void AgentWindow::onDestroy() {
    termination_.reset();
    if (!std::exchange(hook_, nullptr)) return;
    // The flush comes last, for the releases are logged too.
    tasks_.releaseAll();
    giveBackOwed();
    // Nobody is to keep a seat for a user of a workstation that no longer meters.
    if (hasQueued_) LSLEAVEQUEUES(config_.databasePath().c_str());
    LSFLUSHCOMMENTS(true);
    PostQuitMessage(0);
}

StartAnswer AgentWindow::askAboutStart(ProcessId process, const HostPath& program) {
    const Result<std::string> path = toDosPath(program);
    if (path && !fileExists(*path)) return {StartResult::kFileNotFound};
    // A path too long for DOS is still metered by its file name.
    START_BLOCK start{process, path.valueOr(fileNameOf(utf8ToAnsi(program.native)))};
    const LRESULT result = SendMessage(handle(), WM_METER_START, 0, toParam(&start));
    return {static_cast<StartResult>(result), start.reason};
}

StartResult AgentWindow::onStart(START_BLOCK& start) {
    // A start reads the site's settings over and over; a change made meanwhile counts from the next one.
    const SettingsSnapshot settings;
    if (config_.noticeUpgrade()) PostMessage(handle(), WM_TIMER, kMinuteTimer);
    config_.refresh();
    config_.resumeIfDue();
    if (!config_.isMetering()) return StartResult::kRun;

    const std::string path = oemToAnsi(meteredName(start.path, config_->uncNames));
    const WaitCursor wait;
    // The seat of a program of this workstation that has ended may be the one that this start needs.
    if (tasks_.owedCount() > 0) retryReleases();
    const LsGrant grant = Ls_RequestByFileName(config_.databasePath(), path, path);
    hasQueued_ |= grant.status == kLsQueued;
    const bool mayRun = judge(grant, start);
    if (!config_.isMetering()) return StartResult::kRun;  // This very failure has suspended it.
    if (!mayRun) return StartResult::kRefused;

    if (grant.handle != 0) tasks_.add(start.process, grant.handle, path);
    residentPart_.tell(start.path, config_->uncNames);
    return StartResult::kRun;
}

bool AgentWindow::judge(const LsGrant& grant, START_BLOCK& start) {
    if (grant.status == kLsSuccess || grant.status == kLsNotMetered) {
        config_.shareResumption();
        return true;
    }
    if (grant.status == kLsNetworkUnavailable && config_->diagnosis) config_.suspend();
    const bool mayRun = isSystemFailure(grant.status) && !refusesOnFailure_;
    if (!mayRun || config_->displaySystemErrors) {
        const std::string text = explain(grant, start.path);
        start.reason = trim(text);
        notify(text, MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    }
    return mayRun;
}

void AgentWindow::onTaskExit(ProcessId process) {
    const SettingsSnapshot settings;
    config_.refresh();
    if (config_.isMetering()) tasks_.releaseEnded(process);
    scheduleRetry();
}

void AgentWindow::onTimer(int timer) {
    if (timer == kMinuteTimer) return onMinute();
    if (timer == kRetryTimer) {
        KillTimer(handle(), kRetryTimer);
        isRetryScheduled_ = false;
        retryPause_ = std::min(2 * retryPause_, kLongestRetryPause);
        return retryReleases();
    }
    for (std::string& text : Net_MessagesReceive())
        notify(std::move(text), MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

void AgentWindow::onMinute() {
    if (++minutesSinceSweep_ >= config_->deadApplicationMinutes) {
        minutesSinceSweep_ = 0;
        tasks_.sweep();
        scheduleRetry();
    }
    if (LSFLUSHCOMMENTS(++minutesSinceFlush_ >= kMaxMinutesUnflushed) == kLsSuccess) minutesSinceFlush_ = 0;

    if (config_.isUpgrading() && KillTimer(handle(), kMinuteTimer)) {
        MessageBox(handle(), kUpgradeText, kCaption, MB_ICONSTOP);
        PostMessage(handle(), WM_CLOSE);
    }
}

void AgentWindow::retryReleases() {
    tasks_.releaseOwed();
    scheduleRetry();
}

void AgentWindow::scheduleRetry() {
    if (tasks_.owedCount() == 0) {
        if (std::exchange(isRetryScheduled_, false)) KillTimer(handle(), kRetryTimer);
        retryPause_ = kFirstRetryPause;
    } else if (!isRetryScheduled_) {
        isRetryScheduled_ = SetTimer(handle(), kRetryTimer, spread(retryPause_));
    }
}

void AgentWindow::giveBackOwed() {
    const std::int64_t deadline = Clock::ticks() + kEndingWait.count();
    for (std::chrono::milliseconds pause = 1s; tasks_.owedCount() > 0 && Clock::ticks() < deadline;
         pause = std::min(2 * pause, kFirstRetryPause)) {
        Clock::sleep(spread(pause).count());
        tasks_.releaseOwed();
    }
    if (const int owed = tasks_.owedCount(); owed > 0)
        printErrorLine(
            formatText("tanodew: %d %s could not be given back: the licence system was not reached in time.",
                       owed, owed == 1 ? "licence" : "licences"));
}

void AgentWindow::notify(std::string text, UINT style) {
    // A script that is refused over and over must not leave a box for each try.
    if (std::ranges::find(notices_, text, &Notice::text) != notices_.end()) return;
    notices_.push_back({std::move(text), style});
    PostMessage(handle(), kShowNotices);
}

// The message loop goes on under each box, and may come here again.
void AgentWindow::showNotices() {
    if (std::exchange(isShowingNotices_, true)) return;
    for (; !notices_.empty() && handle() != 0; notices_.pop_front()) {
        MessageBeep(notices_.front().style & MB_ICONMASK);
        MessageBox(handle(), notices_.front().text, kCaption, notices_.front().style);
    }
    isShowingNotices_ = false;
}

}  // namespace tamrel::tanodew
