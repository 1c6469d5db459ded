#include "planner.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/module.h"
#include "base/path.h"
#include "base/process.h"
#include "start_time.h"
#include "tconapi/console.h"
#include "tefsite/site_list.h"
#include "velkrnl/path.h"
#include "velnet/network.h"
#include "window/messages.h"
#include "window/window.h"

namespace tamrel::wansetup {
namespace {

/// The console minimises itself while the installer runs, and comes back when it ends.
void restoreConsole(int) {
    if (const HWND console = TCon_GetMainWindow(); IsIconic(console)) ShowWindow(console, SW_RESTORE);
}

/// The start is held from before the job says that it runs until the installer has ended, which takes the
/// job over only once it is under way.
Status startInstaller(const wanjob::JobFile& job, std::optional<File> heldStart = {}) {
    if (!heldStart) {
        Result<File> start = job.holdStart();
        if (!start) return start.status();
        heldStart = std::move(*start);
    }
    const Result<HostPath> program = findInstalledProgram("BATCHINS.EXE");
    Result<Process> installer = program ? Process::start({*program}) : Result<Process>(program.status());
    if (installer) {
        WatchProgram(std::move(*installer), [start = std::make_shared<File>(std::move(*heldStart))](
                                                int status) { restoreConsole(status); });
        return {};
    }
    const Status& status = installer.status();
    return {status.error(), "The installation program could not be started.\n\n" + status.message()};
}

}  // namespace

void Planner::attach(std::string_view dataDirectory) {
    file_ = wanjob::JobFile(joinPath(dataDirectory, wanjob::kJobFileName));
    logFile_ = joinPath(dataDirectory, wanjob::kLogFileName);
    siteDatabase_ = Krnl_PathToUNC(joinPath(dataDirectory, kSiteDatabaseName));
    // A module that is loaded afresh has no job under way, as a library that is loaded again has none.
    choices = {};
    siteCount_ = 0;
    isCollectingNewSites_ = false;
    hasFailedToStart_ = false;
    joinedJob_ = {};
    hasJoinedSites_ = false;
    isRestarting_ = false;
    heldStart_.reset();
}

Status Planner::beginJob(const std::vector<JobSite>& moreSites) {
    return writeJob(choices.mode == StartMode::kScheduled ? choices.scheduledTime : "", moreSites);
}

Status Planner::writeJob(std::string time, const std::vector<JobSite>& moreSites) {
    std::vector<JobSite> sites = choices.pendingSites;
    sites.insert(sites.end(), moreSites.begin(), moreSites.end());
    TAMREL_TRY(file_.write(
        {.time = std::move(time), .product = choices.product, .logFile = logFile_, .sites = sites}));
    siteCount_ = sites.size();
    choices.pendingSites.clear();
    return {};
}

Status Planner::addSiteId(std::string_view id) {
    TAMREL_TRY(file_.writeSiteId(siteCount_ + 1, id));
    ++siteCount_;
    return {};
}

Status Planner::addNewSite(const JobSite& site) {
    // What the file holds decides where the site goes, and it goes there whole, in one turn with the
    // installer that may be deciding at the same moment that the job is done.
    wanjob::Job joined;
    bool isInterrupted = false;
    std::optional<File> heldStart;
    std::size_t count = 0;
    bool isFresh = false;
    const Status written = file_.update([&](IniFile& file) -> Status {
        isFresh = false;
        joined = joinedJob_;
        isInterrupted = isRestarting_;
        heldStart.reset();
        const wanjob::Job now = wanjob::jobIn(file);
        // Without an [Install] section there is no job, whatever is left of one.
        const bool isJob = file.hasSection("Install");
        if (!isJob) {
            joined = {};
            isInterrupted = false;
        } else if (joined.time.empty() && !now.time.empty()) {
            // A job that is running has its sites still to be reached in the file, and its installer goes
            // on to sites that are added after them; so new sites wait for it in the same way. New sites
            // whose product was not chosen have no time: a file that has one now holds a job scheduled
            // since. A running job whose installer has gone was stopped, and is started again; its start
            // is held from now on, so that no other console starts it too.
            joined = now;
            isInterrupted = now.time == wanjob::kRunning && !file_.hasInstaller();
            if (isInterrupted) {
                TAMREL_ASSIGN(File start, file_.holdStart());
                heldStart = std::move(start);
            }
        } else if (joined.time.empty() && file_.isInstallerAtWork()) {
            // A job that was started at once has no time, and runs as a scheduled one does once started.
            // Without a mark, the job is taken to be one that has not started, as consoles took it before;
            // and so is one whose installer has ended but is still showing its report, whose sites failed.
            joined = now;
            joined.time = wanjob::kRunning;
        }
        if (isJob) {
            // Sites that the job has still to install stay in it, those that failed as well: they are to be
            // tried again. A site that is among them already is not added twice.
            count = now.sites.size();
            const bool isThere = std::ranges::any_of(
                now.sites, [&](const JobSite& each) { return each.id == site.id && !each.isInstalled; });
            return isThere ? Status() : wanjob::putSite(file, ++count, site);
        }
        std::vector<JobSite> sites = choices.pendingSites;
        sites.push_back(site);
        count = sites.size();
        isFresh = true;
        return wanjob::putJob(file,
                              {.product = wanjob::defaultProduct(), .logFile = logFile_, .sites = sites});
    });
    // A site that could not be written still goes with the job that it found, and is in none.
    joinedJob_ = std::move(joined);
    isRestarting_ = isInterrupted;
    if (heldStart) heldStart_ = std::move(heldStart);
    if (!isRestarting_) heldStart_.reset();
    TAMREL_TRY(written);
    if (!joinsScheduledJob()) choices.product = wanjob::defaultProduct();
    if (isFresh) {
        choices.pendingSites.clear();
        hasJoinedSites_ = false;
    }
    isCollectingNewSites_ = true;
    siteCount_ = count;
    if (joinsScheduledJob()) hasJoinedSites_ = true;
    return {};
}

Status Planner::finishNewSites() {
    if (joinsScheduledJob()) {
        const bool restarts = isRestarting_ && hasJoinedSites_;
        std::optional<File> heldStart = std::exchange(heldStart_, std::nullopt);
        isCollectingNewSites_ = false;
        joinedJob_ = {};
        hasJoinedSites_ = false;
        isRestarting_ = false;
        // The installer goes on after the sites that the stopped one installed.
        return restarts ? startInstaller(file_, std::move(heldStart)) : Status();
    }
    // While the product was chosen, another console may have started, scheduled or finished the job that
    // the new sites went into: they then go with it, as they would have had it been so when they came.
    wanjob::Job started;
    bool isGone = false;
    const Status written = file_.update([&](IniFile& file) -> Status {
        started = wanjob::jobIn(file);
        isGone = !file.hasSection("Install");
        if (isGone) {
            file.discard();  // Not even an empty file is left of it.
            return {};
        }
        if (started.time.empty() && file_.isInstallerAtWork()) started.time = wanjob::kRunning;
        if (!started.time.empty()) return Error::kCancelled;
        started.product = choices.product;
        started.logFile = logFile_;
        return wanjob::putJob(file, started);
    });
    if (!written.ok() && written.error() != Error::kCancelled) return written;
    isCollectingNewSites_ = false;
    if (isGone || !started.time.empty()) {
        // No installer of this console's is to bring it back.
        restoreConsole(0);
        if (isGone) return {};  // Its installer has been at the new sites too.
        joinedJob_ = std::move(started);
        hasJoinedSites_ = true;
        return {};
    }
    return startInstaller(file_);
}

Status Planner::run() const {
    return choices.mode == StartMode::kScheduled ? Status() : startInstaller(file_);
}

Status Planner::runIfDue() {
    const std::string time = file_.read().valueOr({}).time;
    const Status status = time == wanjob::kRunning                         ? restartIfStopped()
                          : isDue(time, Net_GetServerDateAndTime().time()) ? startScheduled(time)
                                                                           : Status();
    return std::exchange(hasFailedToStart_, !status.ok()) ? Status() : status;
}

Status Planner::startScheduled(const std::string& time) {
    TAMREL_ASSIGN(File heldStart, file_.holdStart());
    const Status claimed = file_.exchangeTime(time, wanjob::kRunning);
    if (!claimed.ok()) return claimed.error() == Error::kCancelled ? Status() : claimed;
    const Status started = startInstaller(file_, std::move(heldStart));
    if (started.ok())
        choices.mode = StartMode::kNow;
    else
        file_.exchangeTime(wanjob::kRunning, time).ignore();  // The first failure is the one to tell.
    return started;
}

Status Planner::restartIfStopped() {
    if (file_.hasInstaller()) return {};
    // Decided in one turn with the other consoles, each of which holds the start once it has decided.
    std::optional<File> heldStart;
    const Status decided = file_.update([&](IniFile& file) -> Status {
        heldStart.reset();
        const wanjob::Job now = wanjob::jobIn(file);
        // A job without sites would only be refused again, at every tick.
        if (now.time == wanjob::kRunning && !now.sites.empty() && !file_.hasInstaller()) {
            TAMREL_ASSIGN(File start, file_.holdStart());
            heldStart = std::move(start);
        }
        return Error::kCancelled;  // Nothing in the file changes.
    });
    if (!heldStart) return decided.error() == Error::kCancelled ? Status() : decided;
    return startInstaller(file_, std::move(heldStart));
}

Planner& planner() {
    static Planner instance;
    return instance;
}

}  // namespace tamrel::wansetup
