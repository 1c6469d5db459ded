// Whether a job is due, by its start, its frequency and what its log header says of earlier runs.

#include "tdq/tdq.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

bool isWithin(std::uint16_t count, std::uint8_t limit) {
    return limit == kJobUnlimitedRetries || count <= limit;
}

bool errorsAllow(const TDQ_JOB& job, const TDQ_LOGHEADER& header) {
    return header.NumErrors == 0 ||
           (job.has(kJobRetryOnError) && isWithin(header.NumErrors, job.NumRetryOnError));
}

/// A job that is forced can no longer be refused.
bool refusalsAllow(TDQ_JOB& job, const TDQ_LOGHEADER& header) {
    if (header.NumRefuses == 0) return true;
    if (!job.has(kJobRetryIfRefused)) return false;
    if (isWithin(header.NumRefuses, job.NumRetryIfRefused)) return true;
    if (job.has(kJobForce)) job.Status &= ~kJobMayRefuse;
    return job.has(kJobForce);
}

bool scheduleAllows(const TDQ_JOB& job, TDQ_LOGHEADER& header) {
    if (job.Frequency == Frequency::kOnce && header.hasCompleted()) return false;
    const Timestamp now = Net_GetServerDateAndTime();
    if (job.start() > now) return false;
    if (job.Frequency == Frequency::kAlways) return true;
    if (!header.hasCompleted()) {
        if (job.start() < now) return true;
        header.LastDateComplete = now.date();
        header.LastTimeComplete = now.time();
    }
    return TaUtil_NextOccurrence(job.Frequency, job.start(), header.completed()) < now;
}

}  // namespace

int VALIDATEJOBDATETIME(const TDQ_JOB* job) {
    return !job || job->start() > Net_GetServerDateAndTime() ? -1 : 0;
}

int VALIDATEJOB(TDQ_JOB* job, TDQ_LOGHEADER* header) {
    if (!job || !header) return 0;
    if (header->has(kStateUndoRequested) || header->has(kStateCleanupRequested)) return 1;
    return errorsAllow(*job, *header) && refusalsAllow(*job, *header) && scheduleAllows(*job, *header);
}

}  // namespace tamrel
