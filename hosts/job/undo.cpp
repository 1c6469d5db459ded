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

/// Whether the log had anything to undo.
Result<bool> markForUndo(const SiteQueue& queue, TDQ_LOGHEADER header) {
    TAMREL_ASSIGN(std::vector<TDQ_LOGRECORD> log, queue.log(header));
    std::erase_if(log, [](const TDQ_LOGRECORD& record) { return !canBeUndone(record); });
    if (log.empty()) return false;
    for (TDQ_LOGRECORD& record : log) {
        TAMREL_TRY(check(TDQLOGRECORDFINDFIRST(queue.handle(), &record)));
        record.Comment |= kLogMarkedForUndo;
        TAMREL_TRY(check(TDQLOGRECORDWRITE(queue.handle(), &record)));
    }
    // Last, so that the station finds all marks; and afresh, since it may have written meanwhile.
    TAMREL_TRY(check(TDQLOGHEADERGET(queue.handle(), &header)));
    header.State |= kStateUndoRequested;
    TAMREL_TRY(check(TDQLOGHEADERUPDATE(queue.handle(), &header)));
    return true;
}

}  // namespace

Status requestUndo(const SiteQueue& queue, std::uint32_t id) {
    TAMREL_ASSIGN(const TDQ_JOB job, queue.job(id));
    TAMREL_ASSIGN(const std::vector<TDQ_LOGHEADER> headers, queue.headers(job));
    std::vector<std::string> asked;
    for (const TDQ_LOGHEADER& header : headers) {
        // The station must find the request with all its marks, or none of them.
        TAMREL_TRY(queue.asOneChange([&]() -> Status {
            TAMREL_ASSIGN(const bool marked, markForUndo(queue, header));
            if (marked) asked.push_back(header.UserName.str());
            return {};
        }));
    }
    if (asked.empty())
        return {Error::kInvalidArgument, formatText("Job %u has changed nothing that can be undone", id)};
    printLine(formatText("The next 'tamrel distribute' undoes job %u for %s.", id, join(asked, ", ")));
    if (!job.has(kJobKeepBackups))
        printLine("The job keeps no backups: what it replaced or deleted stays so.");
    return {};
}

}  // namespace tamrel::job
