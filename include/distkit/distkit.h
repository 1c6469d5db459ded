// DISTKIT carries out distribution jobs on a workstation. This is what a host needs: it finds the jobs that
// are due (TDQRECIPENUMJOBSEX), and calls DL_PROCESSACTIONS and then DL_REBOOT for each. Why a job failed is
// in its log. docs/distribution-jobs.md tells what a run does to files.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "tdq/tdq.h"
#include "window/types.h"

namespace tamrel {

using DlStatus = int;
enum : DlStatus {
    kDlFailed = -1,
    kDlRequestServed = -1,  ///< Of a run: it did an undo or a cleanup instead of the job.
    kDlOk = 0,
    kDlNoDrivePath = 257,
    kDlBadArgument = 258,
    kDlNoFreeDrive = 259,
    kDlWrongKindOfPath = 260,
    kDlMapFailed = 261,
    kDlUnmapFailed = 262,
    kDlResetRequested = 263,
    kDlCopyFailed = 264,
    kDlDeviceName = 266,
    kDlNoMemory = 267,
    kDlRefused = 269,
    kDlJobFailed = 270,
    kDlUnpackFailed = 271,
    kDlBadRequest = 273,
};

/// What the host is told. Texts are `const char*` (see fromParam), and last only for the call. Where it says
/// "cancels", an answer of 0 ends the job as refused; other answers are ignored.
enum DlNotification : std::uint16_t {
    kDlCopyStarts = 1,       ///< p1 the source pattern, p2 the destination. Cancels.
    kDlBlockCopied = 2,      ///< value its bytes, p1 the file's bytes so far, p2 its size. Cancels.
    kDlSearchStarts = 3,     ///< p1 the application's name. Cancels.
    kDlSearchDirectory = 4,  ///< p1 the directory. Cancels.
    kDlShowMessage = 5,      ///< value the action's hostValue, p1 the job's title, p2 the text.
    kDlSearchEnded = 6,
    kDlCopyEnded = 7,
    kDlUndoStarts = 8,
    kDlUndoEnded = 9,
    kDlCleanupStarts = 10,
    kDlCleanupEnded = 11,
    kDlUndoRecord = 12,     ///< value the record's Type, p1 its Text.
    kDlCleanupBackup = 13,  ///< p1 the backup.
    kDlBeforeProgram = 14,
    kDlAfterProgram = 15,
    kDlQueueClosed = 16,       ///< For a reset. The host must not use its handle any more.
    kDlFileStarts = 17,        ///< p1 the source file, p2 the destination. Cancels.
    kDlResetAnnounced = 18,    ///< Only with a log transfer file, which the host should now send.
    kDlServerProxyQuery = 19,  ///< p1 a std::uint16_t*; nonzero there runs the job on behalf of a server.
};

/// `job` and `recipient` are null while files are packed.
using DL_NOTIFYPROC = int (*)(DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2, TDQ_JOB* job,
                              TDQ_RECIP* recipient, void* hostData);

/// Runs a job, or instead the undo and the cleanup that its header asks for. Answers kDlOk, kDlJobFailed
/// (also when refused), or kDlRequestServed, whose failure shows only as an error record in the log.
///
/// `station` names the log, so it has to be the header's Nic. With a `logFile` the log goes there instead of
/// into the queue. `owner`, `logFile`, `recipient` and `notify` may be null; without one of the others the
/// answer is kDlBadArgument. The job and the header are changed in memory.
TAMREL_EXPORT DlStatus DL_PROCESSACTIONS(HWND owner, TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job,
                                         const NetAddress* station, TDQ_RECIP* recipient,
                                         TDQ_LOGHEADER* header, DL_NOTIFYPROC notify, void* hostData);

/// Ends the log of a job that a reset interrupted, as completed.
TAMREL_EXPORT DlStatus DL_CLOSEACTIONLOG(HWND owner, TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job,
                                         const NetAddress* station, TDQ_RECIP* recipient,
                                         TDQ_LOGHEADER* header, DL_NOTIFYPROC notify, void* hostData);

/// After a run: kDlOk for a job without kJobResetAfter, else kDlResetRequested. For a restart or a reboot it
/// closes the queue, sets the queue's shutdown flag and calls requestReset (base/reset.h), which only records
/// the wish.
TAMREL_EXPORT DlStatus DL_REBOOT(TDQ_QUEUE queue, TransferFile* logFile, TDQ_JOB* job, TDQ_RECIP* recipient,
                                 TDQ_LOGHEADER* header, const NetAddress* station, DL_NOTIFYPROC notify,
                                 void* hostData);

/// Records of Type t are logged while bit t - 1 is set; at first all are. What is not logged cannot be
/// undone. Answers the previous mask.
TAMREL_EXPORT std::uint32_t DL_SETFEEDBACKFILTERMASK(std::uint16_t reserved, std::uint32_t mask);

}  // namespace tamrel
