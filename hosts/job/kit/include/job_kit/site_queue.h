#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/file.h"
#include "base/status.h"
#include "job_kit/description.h"
#include "tdq/tdq.h"

namespace tamrel::job {

constexpr std::string_view kRepairHint = "If the queue is damaged, 'tamrel db rebuild' mends it.";

/// A code of the queue as an error for the user.
Status check(TdqStatus code);

/// The current site's queue, with the libraries that it needs started for as long as this object lives.
class SiteQueue {
public:
    SiteQueue();
    SiteQueue(const SiteQueue&) = delete;
    SiteQueue& operator=(const SiteQueue&) = delete;
    ~SiteQueue();

    Status create();
    Status open();
    /// For listing, which needs no right to write.
    Status openForReading();
    TDQ_QUEUE handle() const { return handle_; }

    /// Answers the id of the job or package. No workstation sees it before it is whole.
    Result<std::uint32_t> add(Description description);

    Result<std::vector<TDQ_JOB>> jobs() const;
    Result<TDQ_JOB> job(std::uint32_t id) const;
    Result<std::vector<TDQ_RECIP>> recipients(const TDQ_JOB& job) const;
    /// One for each station, or user, that has met the job.
    Result<std::vector<TDQ_LOGHEADER>> headers(const TDQ_JOB& job) const;
    /// The header's records whose Entry_ID is above `after`.
    Result<std::vector<TDQ_LOGRECORD>> log(const TDQ_LOGHEADER& header, std::uint32_t after = 0) const;

    /// Runs `work` as one change of the queue: other writers wait until it ends, and a workstation that dies
    /// half way leaves the queue as it was before. Not for anything that waits for the user.
    Status asOneChange(const std::function<Status()>& work) const;

private:
    Status open(Access access);
    Result<std::uint32_t> addJob(TDQ_JOB& job, Description& description);
    Result<std::uint32_t> addPackage(TDQ_PACKAGE& package, Description& description);
    Status addActions(std::uint32_t owner, std::vector<DescribedAction>& actions);

    bool networkIsSound_;
    TDQ_QUEUE handle_ = 0;
};

}  // namespace tamrel::job
