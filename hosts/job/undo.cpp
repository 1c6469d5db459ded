#include "base/format.h"
#include "commands.h"

namespace tamrel::job {
namespace {

/// A file that was replaced, deleted or edited without a backup is beyond help.
bool canBeUndone(const TDQ_LOGRECORD& record) {
    if (record.has(kLogUndone)) return false;
    if (record.has(kLogHasBackup)) return !record.has(kLogBackupGone);
    return record.Type == LogType::kCopy || record.Type == LogType::kMakeDirectory;
}

bool keepsBackup(const TDQ_LOGRECORD& record) {
    return record.has(kLogHasBackup) && !record.has(kLogBackupGone) && !record.has(kLogUndone);
}

/// Whether the log had anything to mark.
Result<bool> mark(const SiteQueue& queue, TDQ_LOGHEADER header, bool (*wanted)(const TDQ_LOGRECORD&),
                  std::uint32_t recordMark, LogState request) {
    TAMREL_ASSIGN(std::vector<TDQ_LOGRECORD> log, queue.log(header));
    std::erase_if(log, [&](const TDQ_LOGRECORD& record) { return !wanted(record); });
    if (log.empty()) return false;
    for (TDQ_LOGRECORD& record : log) {
        TAMREL_TRY(check(TDQLOGRECORDFINDFIRST(queue.handle(), &record)));
        record.Comment |= recordMark;
        TAMREL_TRY(check(TDQLOGRECORDWRITE(queue.handle(), &record)));
    }
    // Last, so that the station finds all marks; and afresh, since it may have written meanwhile.
    TAMREL_TRY(check(TDQLOGHEADERGET(queue.handle(), &header)));
    header.State |= request;
    TAMREL_TRY(check(TDQLOGHEADERUPDATE(queue.handle(), &header)));
    return true;
}

/// The users of the stations whose logs had anything to mark.
Result<std::vector<std::string>> markAll(const SiteQueue& queue, const TDQ_JOB& job,
                                         bool (*wanted)(const TDQ_LOGRECORD&), std::uint32_t recordMark,
                                         LogState request) {
    TAMREL_ASSIGN(const std::vector<TDQ_LOGHEADER> headers, queue.headers(job));
    std::vector<std::string> asked;
    for (const TDQ_LOGHEADER& header : headers) {
        // The station must find the request with all its marks, or none of them.
        TAMREL_TRY(queue.asOneChange([&]() -> Status {
            TAMREL_ASSIGN(const bool marked, mark(queue, header, wanted, recordMark, request));
            if (marked) asked.push_back(header.UserName.str());
            return {};
        }));
    }
    return asked;
}

}  // namespace

Status requestUndo(const SiteQueue& queue, std::uint32_t id) {
    TAMREL_ASSIGN(const TDQ_JOB job, queue.job(id));
    TAMREL_ASSIGN(const std::vector<std::string> asked,
                  markAll(queue, job, canBeUndone, kLogMarkedForUndo, kStateUndoRequested));
    if (asked.empty())
        return {Error::kInvalidArgument, formatText("Job %u has changed nothing that can be undone", id)};
    printLine(formatText("The next 'tamrel distribute' undoes job %u for %s.", id, join(asked, ", ")));
    if (!job.has(kJobKeepBackups))
        printLine("The job keeps no backups: what it replaced or deleted stays so.");
    return {};
}

Status requestCleanup(const SiteQueue& queue, std::uint32_t id) {
    TAMREL_ASSIGN(const TDQ_JOB job, queue.job(id));
    TAMREL_ASSIGN(const std::vector<std::string> asked,
                  markAll(queue, job, keepsBackup, kLogMarkedForCleanup, kStateCleanupRequested));
    if (asked.empty()) return {Error::kInvalidArgument, formatText("Job %u has kept no backup", id)};
    printLine(formatText("The next 'tamrel distribute' deletes the backups of job %u for %s.", id,
                         join(asked, ", ")));
    printLine("What the job has changed can then no longer be undone.");
    return {};
}

}  // namespace tamrel::job
