#include "planner.h"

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

Status startInstaller() {
    const Result<HostPath> program = findInstalledProgram("BATCHINS.EXE");
    Result<Process> installer = program ? Process::start({*program}) : Result<Process>(program.status());
    if (installer) {
        WatchProgram(std::move(*installer), restoreConsole);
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
    if (!joinsScheduledJob()) {
        // A job that is running has its sites still to be reached in the file, and its installer goes on
        // to sites that are added after them; so new sites wait for it in the same way. New sites whose
        // product was not chosen have no time: a file that has one now holds a job scheduled since.
        wanjob::Job waiting = file_.exists() ? file_.read().valueOr({}) : wanjob::Job{};
        if (!waiting.time.empty()) joinedJob_ = std::move(waiting);
    }
    if (!joinsScheduledJob()) choices.product = wanjob::defaultProduct();
    if ((isCollectingNewSites_ || joinsScheduledJob()) && file_.exists()) {
        // The installer may have taken sites out meanwhile, and a gap in the numbers would end the list.
        TAMREL_ASSIGN(const wanjob::Job job, file_.read());
        siteCount_ = job.sites.size();
    } else {
        // The administrator has asked to install to these sites, whatever was chosen for an earlier job.
        TAMREL_TRY(writeJob("", {}));
    }
    isCollectingNewSites_ = true;
    TAMREL_TRY(addSiteId(site.id));
    if (joinsScheduledJob()) hasJoinedSites_ = true;
    return addSiteName(site.name);
}

Status Planner::finishNewSites() {
    if (joinsScheduledJob()) {
        isCollectingNewSites_ = false;
        joinedJob_ = {};
        hasJoinedSites_ = false;
        return {};
    }
    TAMREL_TRY(writeProduct());
    isCollectingNewSites_ = false;
    return startInstaller();
}

Status Planner::run() const {
    return choices.mode == StartMode::kScheduled ? Status() : startInstaller();
}

Status Planner::runIfDue() {
    const std::string time = file_.read().valueOr({}).time;
    const Status status = isDue(time, Net_GetServerDateAndTime().time()) ? startScheduled(time) : Status();
    return std::exchange(hasFailedToStart_, !status.ok()) ? Status() : status;
}

Status Planner::startScheduled(const std::string& time) {
    const Status claimed = file_.exchangeTime(time, wanjob::kRunning);
    if (!claimed.ok()) return claimed.error() == Error::kCancelled ? Status() : claimed;
    const Status started = startInstaller();
    if (started.ok())
        choices.mode = StartMode::kNow;
    else
        file_.exchangeTime(wanjob::kRunning, time).ignore();  // The first failure is the one to tell.
    return started;
}

Planner& planner() {
    static Planner instance;
    return instance;
}

}  // namespace tamrel::wansetup
