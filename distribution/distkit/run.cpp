// A job's run from its first log record to its last, and the reset that may follow.
#include <algorithm>

#include "actions/refusal.h"
#include "base/file_system.h"
#include "base/reset.h"
#include "distkit/steps.h"
#include "files/drafts.h"
#include "files/paths.h"
#include "log/queue_change.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

constexpr std::uint64_t kKilobyte = 1024;

std::optional<DL_CONTEXT> makeContext(HWND owner, TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job,
                                      const NetAddress* station, TDQ_RECIP* recipient, TDQ_LOGHEADER* header,
                                      DL_NOTIFYPROC notify, void* hostData) {
    if (queue == 0 || !job || !station || !header) return std::nullopt;
    return DL_CONTEXT{.owner = owner,
                      .queue = queue,
                      .job = job,
                      .recipient = recipient,
                      .station = station,
                      .header = header,
                      .notify = notify,
                      .hostData = hostData,
                      .transferFile = logFile,
                      .logsToFile = logFile != nullptr};
}

/// Records put the header into the station's cache, but a request or a failed job changes it after its last.
void cacheHeader(const DL_CONTEXT& context) {
    if (context.logsToFile) TDQDISTRIBCACHELOGHEADER(context.queue, context.header);
}

/// Whether there was any. Both are read first, because "Undo Complete" clears the header's whole State.
bool serveRequests(DL_CONTEXT& context) {
    const bool undoes = DL_UNDOJOBCHECK(&context);
    const bool cleansUp = DL_CLEANUPJOBCHECK(&context);
    const bool undoFailed = undoes && DL_UNDOJOB(&context) != kDlOk;
    if (undoes) DL_UNDOJOBCLEAR(&context);
    // After a failed undo the backups are all that is left of the originals.
    if (cleansUp && !undoFailed) DL_CLEANUPJOB(&context);
    if (cleansUp) DL_CLEANUPJOBCLEAR(&context);
    if (undoes || cleansUp) cacheHeader(context);
    return undoes || cleansUp;
}

/// Its start is one change of the queue, so that a run is either not begun or known to be under way.
void begin(DL_CONTEXT& context) {
    const QueueChange change(context);
    const TDQ_JOB& job = *context.job;
    context.startRecord = log(context, kJobStarted, job.Job_Title);
    if (job.has(kJobCheckSpace))
        DL_CHECKAVAILABLE(&context, static_cast<char>('A' - 1 + job.Drive), job.SpaceAvail);

    setState(context, kStateRestarted, false);
    // Even if the start was not logged, an undo after an error must not reach into earlier runs.
    if (context.startRecord.Entry_ID == 0) context.startRecord.Entry_ID = context.header->Last_ID + 1;
    if (context.header->has(kStateInProgress)) log(context, kIncompleteJob);
    setState(context, kStateInProgress, true);
}

void performActions(DL_CONTEXT& context) {
    TDQ_JOB& job = *context.job;
    if (isForced(context)) {
        log(context, kJobForced, context.header->NumRefuses);
        job.Status &= ~kJobMayRefuse;
    }
    const SavedDirectory saved;
    job.Status &= ~kJobLocalHandling;
    if (const TdqStatus status =
            TDQACTIONENUM(context.queue, job.JobID, ACTIONRECORDCALLBACK, &context, nullptr))
        fail(context, kCannotReadQueue, status);
}

/// The run ends as one change of the queue, so that it is either under way still or over with its outcome
/// logged. The undo that may follow copies files, and so takes its steps one by one.
DlStatus finish(DL_CONTEXT& context) {
    const bool failed = context.hasFailed();
    const bool undoes = failed && context.job->has(kJobUndoOnError) && context.has(kDlChangedSomething);
    bool wasRestarted = false;
    {
        const QueueChange change(context);
        setState(context, kStateInProgress, false);
        wasRestarted = context.header->has(kStateRestarted);
        if (!failed) log(context, kJobCompleted);
        if (undoes) DL_UNDOMARK(&context);
        if (wasRestarted && !undoes) log(context, kJobRestarted);
    }
    if (undoes) {
        DL_UNDOJOB(&context);
        if (wasRestarted) log(context, kJobRestarted);
    }
    if (failed) cacheHeader(context);
    return failed ? kDlJobFailed : kDlOk;
}

}  // namespace

DlStatus DL_PROCESSACTIONS(HWND owner, TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job,
                           const NetAddress* station, TDQ_RECIP* recipient, TDQ_LOGHEADER* header,
                           DL_NOTIFYPROC notifyProc, void* hostData) {
    auto context = makeContext(owner, queue, logFile, job, station, recipient, header, notifyProc, hostData);
    if (!context) return kDlBadArgument;
    // What a run that died left half made beside its targets goes first, whatever this run is for.
    DraftNames::removeLeftovers();
    const DraftNames drafts;
    DL_SERVERPROXYCHECK(&*context);
    if (serveRequests(*context)) return kDlRequestServed;

    begin(*context);
    if (!context->hasFailed()) performActions(*context);
    return finish(*context);
}

DlStatus DL_CLOSEACTIONLOG(HWND owner, TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job,
                           const NetAddress* station, TDQ_RECIP* recipient, TDQ_LOGHEADER* header,
                           DL_NOTIFYPROC notifyProc, void* hostData) {
    auto context = makeContext(owner, queue, logFile, job, station, recipient, header, notifyProc, hostData);
    if (!context) return kDlBadArgument;
    const QueueChange change(*context);
    setState(*context, kStateInProgress, false);
    log(*context, kAssumedCompleted);
    return kDlOk;
}

DlStatus DL_REBOOT(TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job, TDQ_RECIP* recipient,
                   TDQ_LOGHEADER* header, const NetAddress* station, DL_NOTIFYPROC notifyProc,
                   void* hostData) {
    auto context = makeContext(0, queue, logFile, job, station, recipient, header, notifyProc, hostData);
    if (!context) return kDlBadArgument;
    if (!job->has(kJobResetAfter)) return kDlOk;
    log(*context, kResetting);
    if (logFile) notify(*context, kDlResetAnnounced);

    const bool restarts = job->has(kJobRestartWindows);
    if (restarts || job->has(kJobReboot)) {
        TDQCLOSEQUEUE(queue);
        TDQSETSHUTDOWNFLAG();
        notify(*context, kDlQueueClosed);
        requestReset(restarts ? Reset::kRestartWindows : Reset::kReboot);
    }
    return kDlResetRequested;
}

void DL_SERVERPROXYCHECK(DL_CONTEXT* context) {
    std::uint16_t answer = 0;
    notify(*context, kDlServerProxyQuery, 0, toParam(&answer));
    context->set(kDlServerProxy, answer != 0);
}

int DL_CHECKAVAILABLE(DL_CONTEXT* context, char drive, std::uint32_t kilobytes) {
    const std::string root{drive, ':', '\\'};
    const Result<DiskSpace> space = driveOf(root) ? diskSpace(root) : Error::kInvalidDrive;
    if (!space) {
        fail(*context, kSpaceUnknown, drive);
        return 0;
    }
    const auto free =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(space->free / kKilobyte, UINT32_MAX));
    if (free < kilobytes) fail(*context, kNotEnoughSpace, drive, free);
    return free >= kilobytes;
}

}  // namespace tamrel
