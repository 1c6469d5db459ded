#include "base/format.h"
#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr int kGreatestPriority = 0xF;  ///< It is one digit of JobOrderKey.

bool isSound(const TDQ_JOB* job) {
    return isStorable(job) && static_cast<int>(job->Priority) <= kGreatestPriority;
}

void formatKeys(TDQ_JOB& job) {
    job.JobKey.assignCut(idKey(job.JobID));
    job.JobOrderKey.assignCut(formatText("%01x%08lx", job.Priority, job.JobID));
}

TDBDATETIME nextEvent(Frequency frequency, Timestamp start) {
    if (frequency == Frequency::kOnce || frequency == Frequency::kAlways) return {};
    return {start < Timestamp::now() ? TaUtil_NextOccurrence(frequency, start) : start};
}

TdqStatus findJob(Queue& queue, std::uint32_t id) {
    return renamed(queue.jobs.findKey(idKey(id)), kTdqNotFound, kTdqJobNotFound);
}

/// For the calls that tell only an unknown job from other failures.
TdqStatus notFoundOrFailed(TdqStatus status) {
    return status == kTdqJobNotFound ? status : okOrFailed(status);
}

JobRow& putIntoRow(Queue& queue, TDQ_JOB& job) {
    formatKeys(job);
    queue.jobs.take(job);
    queue.jobs.row().startDateTime = {job.start()};
    return queue.jobs.row();
}

TdqStatus updateJob(TDQ_QUEUE handle, TDQ_JOB* job, const std::function<void(JobRow&)>& complete) {
    return notFoundOrFailed(changeQueue(handle, isSound(job), [&](Queue& queue) {
        TAMREL_TRY_CODE(findJob(queue, job->JobID));
        complete(putIntoRow(queue, *job));
        return queue.jobs.outcome(queue.jobs.update());
    }));
}

/// Finds the job that follows a JobOrderKey, or the first.
TdqStatus findInOrder(Queue& queue, const std::string& after) {
    Table<JobRow>& jobs = queue.jobs;
    return jobs.outcome(after.empty() ? jobs.first(kJobByOrder) : jobs.findAfter(kJobByOrder, after));
}

TdqStatus markInOrder(Queue& queue, const std::string& after) {
    if (queue.jobs.mark(findInOrder(queue, after)) != kTdqOk) return kTdqFailed;
    queue.markedJobOrder = queue.jobs.row().JobOrderKey.str();
    return kTdqOk;
}

}  // namespace

TdqStatus TDQJOBASSIGNID(TDQ_QUEUE handle, TDQ_JOB* job) {
    return changeQueue(handle, job, [&](Queue& queue) -> TdqStatus {
        TAMREL_TRY_CODE(queue.newId(job->JobID));
        job->JobKey.assignCut(idKey(job->JobID));
        return kTdqOk;
    });
}

TdqStatus TDQJOBADD(TDQ_QUEUE handle, TDQ_JOB* job) {
    return changeQueue(handle, isSound(job), [&](Queue& queue) {
        if (job->JobID == 0) TAMREL_TRY_CODE(queue.newId(job->JobID));
        queue.jobs.row() = {};
        putIntoRow(queue, *job).nextEvent = nextEvent(job->Frequency, job->start());
        TAMREL_TRY_CODE(queue.jobs.add());
        return countJobs(queue, kTdqSummaryAddJob);
    });
}

TdqStatus TDQJOBUPDATE(TDQ_QUEUE handle, TDQ_JOB* job) {
    return updateJob(handle, job, [](JobRow& row) { row.nextEvent = nextEvent(row.Frequency, row.start()); });
}

TdqStatus TDQJOBUPDATEWANERR(TDQ_QUEUE handle, TDQ_JOB* job, std::uint16_t wanStatus, std::uint16_t wanType) {
    return updateJob(handle, job, [&](JobRow& row) {
        row.wanErrorStatus = wanStatus;
        row.wanErrorType = wanType;
    });
}

TdqStatus TDQJOBDELETE(TDQ_QUEUE handle, const TDQ_JOB* job) {
    return notFoundOrFailed(changeQueue(handle, job, [&](Queue& queue) {
        const std::string key = idKey(job->JobID);
        TAMREL_TRY_CODE(findJob(queue, job->JobID));
        TAMREL_TRY_CODE(queue.jobs.outcome(queue.jobs.remove()));
        TAMREL_TRY_CODE(queue.recipients.removeAll(kRecipientByJob, key));
        TAMREL_TRY_CODE(removeActions(queue, job->JobID));
        TAMREL_TRY_CODE(queue.logHeaders.removeAll(kHeaderByKey, key));
        TAMREL_TRY_CODE(queue.logRecords.removeAll(kLogByKey, key));
        return countJobs(queue, kTdqSummaryRemoveJob);
    }));
}

TdqStatus TDQJOBENUM(TDQ_QUEUE handle, TdqJobCallback callback, void* user1, void* user2) {
    return withQueue(handle, callback, [&](Queue& queue) -> TdqStatus {
        for (std::string last;;) {
            TDQ_JOB job;
            if (const TdqStatus status = queue.jobs.fetch(findInOrder(queue, last), &job))
                return renamed(status, kTdqNotFound, kTdqOk);
            last = job.JobOrderKey.str();
            const bool goOn = callback(&job, user1, user2);
            if (queue.isClosed()) return kTdqFailed;
            if (!goOn) return kTdqOk;
        }
    });
}

TdqStatus TDQJOBFINDFIRST(TDQ_QUEUE handle) {
    return withQueue(handle, true, [](Queue& queue) { return markInOrder(queue, ""); });
}

TdqStatus TDQJOBFINDNEXT(TDQ_QUEUE handle) {
    return withQueue(handle, true, [](Queue& queue) { return markInOrder(queue, queue.markedJobOrder); });
}

TdqStatus TDQJOBREAD(TDQ_QUEUE handle, TDQ_JOB* job) {
    return okOrFailed(
        withQueue(handle, job, [&](Queue& queue) { return queue.jobs.fetch(queue.jobs.findMarked(), job); }));
}

TdqStatus TDQJOBRECORDREAD(TDQ_QUEUE handle, TDQ_JOB* job, TdqPosition position, std::uint16_t* wanStatus,
                           std::uint16_t* wanType) {
    return okOrFailed(withQueue(handle, job && wanStatus && wanType, [&](Queue& queue) -> TdqStatus {
        Table<JobRow>& jobs = queue.jobs;
        TAMREL_TRY_CODE(jobs.fetch(jobs.outcome(jobs.readAt(position)), job));
        *wanStatus = jobs.row().wanErrorStatus;
        *wanType = jobs.row().wanErrorType;
        return kTdqOk;
    }));
}

int TDQFINDJOB(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_JOB* job) {
    return withQueue(handle, true,
                     [&](Queue& queue) { return queue.jobs.fetch(findJob(queue, jobId), job) == kTdqOk; });
}

TdqStatus TDQFORMATTDBDATETIME(const CalendarDate* date, const TimeOfDay* time, TDBDATETIME* out) {
    if (!date || !time || !out) return kTdqFailed;
    *out = {Timestamp::join(*date, *time)};
    return kTdqOk;
}

void TDQFORMATEVENTDATETIME(Frequency frequency, const CalendarDate* date, const TimeOfDay* time,
                            TDBDATETIME* out) {
    if (date && time && out) *out = nextEvent(frequency, Timestamp::join(*date, *time));
}

}  // namespace tamrel
