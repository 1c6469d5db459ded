#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wanjob/job_file.h"

namespace tamrel::wansetup {

using wanjob::JobSite;
using wanjob::Product;

enum class StartMode { kNothing, kScheduled, kNow };

/// What the administrator has chosen so far. The dialogs fill it in.
struct Choices {
    Product product = wanjob::defaultProduct();
    StartMode mode = StartMode::kNothing;
    std::string scheduledTime = "11:00PM";
    std::string enteredTime;  ///< What the time fields offer.
    /// The sites that the job file names already, while more are being chosen.
    std::vector<JobSite> pendingSites;
};

/// Turns the choices into the job file, and starts the installer on it. It shows nothing.
class Planner {
public:
    Choices choices;

    /// For the module's first load.
    void attach(std::string_view dataDirectory);
    const wanjob::JobFile& file() const { return file_; }
    const std::string& siteDatabase() const { return siteDatabase_; }

    /// Replaces the file by one that has the time, the product and the pending sites, and forgets those.
    /// It does so in one step, so that no console starts half a job.
    Status beginJob(const std::vector<JobSite>& moreSites = {});
    Status writeProduct() const { return file_.writeGeneral(choices.product, logFile_); }
    Status addSiteId(std::string_view id);
    Status addSiteName(std::string_view name) const { return file_.writeSiteName(siteCount_, name); }

    /// The site manager's new sites go into one job, until that is finished with the chosen product and
    /// started. A job that is scheduled or running already is never replaced: they join it instead, after
    /// its own sites, and one that was left running by an installer that has gone is started again. The
    /// sites of a job that has not started, or that an installer left to be tried again, go with them.
    Status addNewSite(const JobSite& site);
    /// Whether the new sites have joined a scheduled or running job, which keeps its product and time.
    bool joinsScheduledJob() const { return !joinedJob_.time.empty(); }
    /// Whether any of them is in it: one that could not be written is not.
    bool hasJoinedSites() const { return hasJoinedSites_; }
    const wanjob::Job& joinedJob() const { return joinedJob_; }
    /// Whether that job is "Running" with no installer left at it, and is to be started again.
    bool restartsJoinedJob() const { return isRestarting_; }
    Status finishNewSites();

    /// Starts the installer, unless the job is scheduled.
    Status run() const;
    /// Starts a scheduled job whose time has come, or again a running one whose installer has gone. If that
    /// fails the job stays as it was, and only the first of a row of failures is answered.
    Status runIfDue();

private:
    Status startScheduled(const std::string& time);
    Status restartIfStopped();
    Status writeJob(std::string time, const std::vector<JobSite>& moreSites);

    wanjob::JobFile file_;
    std::string logFile_;
    std::string siteDatabase_;
    std::size_t siteCount_ = 0;
    bool isCollectingNewSites_ = false;
    wanjob::Job joinedJob_;  ///< The scheduled job that the new sites go with, if any.
    bool hasJoinedSites_ = false;
    bool isRestarting_ = false;
    std::optional<File> heldStart_;  ///< Of the stopped job that the new sites have joined.
    bool hasFailedToStart_ = false;
};

/// The module's one.
Planner& planner();

}  // namespace tamrel::wansetup
