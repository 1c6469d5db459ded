#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "configuration.h"
#include "resident_link.h"
#include "taisr/hook.h"
#include "task_list.h"
#include "window/window.h"

namespace tamrel::tanodew {

inline constexpr const char* kAgentWindowClass = "TamrelLicenseMeteringAgent";

constexpr UINT WM_METER_TASKEXIT = WM_USER + 2;  ///< lParam: the process.
constexpr UINT WM_METER_START = WM_USER + 3;     ///< lParam: START_BLOCK*. Answers a StartResult.
constexpr UINT WM_METER_LOADED = WM_USER + 4;    ///< wParam: 0 or a DOS error; lParam: the process.

struct START_BLOCK {
    ProcessId process = 0;
    std::string path;    ///< In full.
    std::string reason;  ///< Filled in: why it may not run, or runs unmetered.
};

/// The agent at work: it decides each start, and gives licences back. Closing the window ends the agent.
class AgentWindow : public Window {
public:
    AgentWindow(Configuration& config, const Options& options);
    ~AgentWindow() override { destroy(); }

    /// Shows a message box later, and one at a time, so that neither starts nor releases wait for the user.
    void notify(std::string text, UINT style);

private:
    struct Notice {
        std::string text;
        UINT style;
    };

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(LPARAM) override;
    void onDestroy() override;
    void onTimer(int timer) override;

    StartAnswer askAboutStart(ProcessId process, const HostPath& program);
    StartResult onStart(START_BLOCK& start);
    /// Whether the program may run. Tells the user what has gone wrong.
    bool judge(const LsGrant& grant, START_BLOCK& start);
    void onTaskExit(ProcessId process);
    void onMinute();
    /// After releases: a failed one is tried again soon, and less often while the licence system stays away.
    void scheduleRetry();
    void retryReleases();
    /// At the end, where a seat left taken would stay so until the sweep of dead workstations.
    void giveBackOwed();
    void showNotices();

    Configuration& config_;
    const bool refusesOnFailure_;
    TaskList tasks_;
    ResidentLink residentPart_;
    std::unique_ptr<ProgramStartHook> hook_;
    std::optional<DescriptorWatch> termination_;
    std::deque<Notice> notices_;
    bool isShowingNotices_ = false;
    int minutesSinceSweep_ = 0;
    bool hasQueued_ = false;  ///< A user of this workstation has been queued for a licence.
    int minutesSinceFlush_ = 0;
    std::chrono::milliseconds retryPause_;
    bool isRetryScheduled_ = false;
};

}  // namespace tamrel::tanodew
