#include "base/format.h"
#include "commands.h"

namespace tamrel::job {
namespace {

constexpr std::string_view kTypeNames[] = {"Job Started",
                                           "Job Complete",
                                           "Job Restart",
                                           "Undo Complete",
                                           "Error",
                                           "Refused",
                                           "",
                                           "Copy",
                                           "Replace",
                                           "Delete",
                                           "Edit",
                                           "Execute",
                                           "Cleanup Complete",
                                           "Make Directory"};

template <class Number>
std::string_view nameOf(std::span<const std::string_view> names, Number number, std::size_t first) {
    const std::size_t place = static_cast<std::size_t>(number) - first;
    return place < names.size() ? names[place] : "?";
}

/// As a description gives it.
std::string textOfMoment(Timestamp moment) {
    const DateTime at = moment.toDateTime();
    return formatText("%04d-%02d-%02d %02d:%02d:%02d", at.year, at.month, at.day, at.hour, at.minute,
                      at.second);
}

std::string textOfRecipient(const TDQ_RECIP& recipient) {
    switch (recipient.Object.type) {
    case kNetObjectGroup: return "group " + recipient.Recipient.str();
    case kNetObjectAddress: return "station " + recipient.Recipient.str();
    case kNetObjectServer: return "server " + recipient.Recipient.str();
    default: return recipient.Recipient.str();
    }
}

std::string stateOf(const TDQ_LOGHEADER& header, std::span<const TDQ_LOGRECORD> log) {
    const bool undone = !log.empty() && log.back().Type == LogType::kUndoComplete;
    if (header.has(kStateUndoRequested)) return "undo requested";
    if (header.has(kStateCleanupRequested)) return "cleanup requested";
    if (header.has(kStateInProgress)) return "running, or interrupted";
    if (header.NumErrors > 0) return undone ? "failed, and undone" : "failed";
    if (undone) return "undone";
    if (header.NumRefuses > 0) return "refused";
    return header.hasCompleted() ? "completed " + textOfMoment(header.completed()) : "not run yet";
}

std::string textOfRecord(const TDQ_LOGRECORD& record) {
    const bool isWarning = record.Type == LogType::kGeneral && record.Status != LogSeverity::kNormal;
    std::string text = formatText("%s  %-16s %s", textOfMoment(record.updated()),
                                  isWarning ? "Warning" : nameOf(kTypeNames, record.Type, 1), record.Text);
    if (record.has(kLogUndone))
        text += " (undone)";
    else if (record.has(kLogHasBackup) && !record.has(kLogBackupGone))
        text += formatText(" (backup .%s)", record.BackupName);
    return std::string(trim(text));
}

Status printJob(const SiteQueue& queue, const TDQ_JOB& job, bool withLogs) {
    TAMREL_ASSIGN(const std::vector<TDQ_RECIP> recipients, queue.recipients(job));
    TAMREL_ASSIGN(const std::vector<TDQ_LOGHEADER> headers, queue.headers(job));
    std::vector<std::string> names;
    for (const TDQ_RECIP& recipient : recipients) names.push_back(textOfRecipient(recipient));

    printLine(formatText("Job %u: %s%s", job.JobID, job.Job_Title, job.has(kJobHeld) ? " (held)" : ""));
    printLine(formatText("  %s from %s, priority %s, for %s", nameOf(kFrequencyNames, job.Frequency, 0),
                         textOfMoment(job.start()), nameOf(kPriorityNames, job.Priority, 1),
                         join(names, ", ")));
    if (headers.empty()) printLine("  Not run yet");
    for (const TDQ_LOGHEADER& header : headers) {
        const std::uint32_t skipped = withLogs || header.Last_ID == 0 ? 0 : header.Last_ID - 1;
        TAMREL_ASSIGN(const std::vector<TDQ_LOGRECORD> log, queue.log(header, skipped));
        const std::string place = job.has(kJobHeaderPerUser) ? "" : " at " + Net_AddressToText(header.Nic);
        printLine(formatText("  %s%s: %s", header.UserName, place, stateOf(header, log)));
        if (!withLogs) continue;
        for (const TDQ_LOGRECORD& record : log) printLine("    " + textOfRecord(record));
    }
    return {};
}

}  // namespace

Status listJobs(const SiteQueue& queue, std::optional<std::uint32_t> id, bool withLogs) {
    if (id) {
        TAMREL_ASSIGN(const TDQ_JOB job, queue.job(*id));
        return printJob(queue, job, withLogs);
    }
    TAMREL_ASSIGN(const std::vector<TDQ_JOB> jobs, queue.jobs());
    if (jobs.empty()) printLine("No job is queued.");
    for (const TDQ_JOB& job : jobs) TAMREL_TRY(printJob(queue, job, withLogs));
    return {};
}

}  // namespace tamrel::job
