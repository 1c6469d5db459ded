// Taking a job back, and deleting its backups, by what its log says.
//
// A record is rewritten straight after its step, and a walk ends if that fails. So the marked records are
// always the steps that are still to be taken, in their order, and an interrupted walk can be asked for
// again.
#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

enum class Outcome { kNothingToDo, kDone, kFailed };

/// Nothing once the backup has been put back or deleted, because by now its name may be that of another
/// job's.
std::optional<std::string> backupOf(const TDQ_LOGRECORD& record) {
    if (record.has(kLogBackupGone) || record.has(kLogUndone)) return std::nullopt;
    if (!isFullPath(record.Text) || !isValidFileName(record.BackupName)) return std::nullopt;
    std::string backup = withExtension(record.Text, record.BackupName);
    const Result<FileInfo> info = fileInfo(backup);
    if (!info || info->isDirectory() || equalIgnoringCase(backup, record.Text)) return std::nullopt;
    return backup;
}

/// In one step, so that the file is never missing.
bool restore(const DL_CONTEXT& context, const TDQ_LOGRECORD& record, const std::string& backup) {
    const std::string file = record.Text.str();
    const FileInfo saved = fileInfo(backup).valueOr({});
    const Result<FileInfo> present = fileInfo(file);
    const bool wasDeleted = record.Type == LogType::kDelete;
    // A name that differs in case is another file on this host, and would be lost.
    if (wasDeleted && present && present->name != fileNameOf(file)) return false;

    const bool neverReplaced = present && !saved.isLink && present->id == saved.id;
    const bool wentThroughLink = !wasDeleted && present && present->isLink;
    const bool copies =
        wentThroughLink || (context.job->has(kJobLocalHandling) && saved.isRegular && !saved.isLink);
    if (!neverReplaced && !copies)
        return renameFile(backup, file, IfExists::kReplace, ReadOnlyFile::kAllow).ok();
    if (!neverReplaced && SMALLFILECOPY(backup.c_str(), file.c_str()) != kDlOk) return false;
    deleteFile(backup, ReadOnlyFile::kAllow).ignore();
    return true;
}

Outcome takeBack(const DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    if (record.has(kLogUndone)) return Outcome::kNothingToDo;
    if (record.has(kLogHasBackup)) {
        if (const auto backup = backupOf(record))
            return restore(context, record, *backup) ? Outcome::kDone : Outcome::kFailed;
        record.Comment |= kLogBackupGone;
        return Outcome::kNothingToDo;
    }
    const bool removed =
        isFullPath(record.Text) &&
        ((record.Type == LogType::kCopy && deleteFile(record.Text, ReadOnlyFile::kAllow).ok()) ||
         (record.Type == LogType::kMakeDirectory && removeDirectory(record.Text).ok()));
    return removed ? Outcome::kDone : Outcome::kNothingToDo;
}

DlStatus recordAsUndone(DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    record.Comment = (record.Comment | kLogUndone) & ~kLogMarkedForUndo;
    return (context.job->has(kJobDeleteUndoneRecords) ? DL_LOGRECORDDELETE : DL_LOGRECORDWRITE)(&context,
                                                                                                &record);
}

bool deleteBackup(DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    const std::optional<std::string> backup = backupOf(record);
    if (!backup) return false;
    notify(context, kDlCleanupBackup, 0, toParam(backup->c_str()));
    if (!deleteFile(*backup, ReadOnlyFile::kAllow).ok()) return false;
    record.Comment |= kLogBackupGone;
    return true;
}

DlStatus giveUp(DL_CONTEXT& context, const Message& message) {
    log(context, message);
    return kDlFailed;
}

bool isRequested(DL_CONTEXT& context, LogState request) {
    auto header = keyOf<TDQ_LOGHEADER>(context);
    return DL_LOGHEADERGET(&context, &header) == kDlOk && header.has(request);
}

}  // namespace

int DL_UNDOJOBCHECK(DL_CONTEXT* context) {
    return isRequested(*context, kStateUndoRequested);
}

int DL_CLEANUPJOBCHECK(DL_CONTEXT* context) {
    return isRequested(*context, kStateCleanupRequested);
}

DlStatus DL_UNDOJOBCLEAR(DL_CONTEXT* context) {
    return setState(*context, kStateUndoRequested, false);
}

DlStatus DL_CLEANUPJOBCLEAR(DL_CONTEXT* context) {
    return setState(*context, kStateCleanupRequested, false);
}

// Backwards, so that if it is cut short it has marked the steps that must be taken back first.
DlStatus DL_UNDOMARK(DL_CONTEXT* context) {
    auto record = keyOf<TDQ_LOGRECORD>(*context);
    DlStatus status = DL_LOGRECORDFINDLAST(context, &record);
    for (; status == kDlOk; status = DL_LOGRECORDFINDPREV(context, &record)) {
        if (record.Entry_ID < context->startRecord.Entry_ID) return kTdqNotFound;
        record.Comment |= kLogMarkedForUndo;
        if (const DlStatus written = DL_LOGRECORDWRITE(context, &record)) return written;
    }
    return status;
}

DlStatus DL_UNDOJOB(DL_CONTEXT* context) {
    auto record = keyOf<TDQ_LOGRECORD>(*context);
    if (readHeader(*context) != kDlOk || DL_LOGRECORDFINDLAST(context, &record) != kDlOk)
        return giveUp(*context, kUndoFailed);
    notify(*context, kDlUndoStarts);

    bool didSomething = false;
    DlStatus status = kDlOk;
    for (; status == kDlOk; status = DL_LOGRECORDFINDPREV(context, &record)) {
        if (!record.has(kLogMarkedForUndo)) continue;
        const std::string text = record.Text.str();
        notify(*context, kDlUndoRecord, static_cast<std::uint16_t>(record.Type), toParam(text.c_str()));
        const Outcome outcome = takeBack(*context, record);
        if (outcome == Outcome::kFailed) {
            logText(*context, kCannotRestore.type, kCannotRestore.severity,
                    formatText(kCannotRestore.format, text), record.BackupName);
            return kDlFailed;
        }
        didSomething |= outcome == Outcome::kDone;
        if (recordAsUndone(*context, record) != kDlOk) return giveUp(*context, kUndoFailed);
    }
    if (status != kTdqNotFound) return giveUp(*context, kUndoFailed);

    log(*context, didSomething ? kUndoCompleted : kNothingToUndo);
    notify(*context, kDlUndoEnded);
    return kDlOk;
}

DlStatus DL_CLEANUPJOB(DL_CONTEXT* context) {
    auto record = keyOf<TDQ_LOGRECORD>(*context);
    if (readHeader(*context) != kDlOk || DL_LOGRECORDFINDFIRST(context, &record) != kDlOk)
        return giveUp(*context, kCleanupFailed);
    notify(*context, kDlCleanupStarts);

    bool didSomething = false;
    DlStatus status = kDlOk;
    for (; status == kDlOk; status = DL_LOGRECORDFINDNEXT(context, &record)) {
        if (!record.has(kLogMarkedForCleanup) || !record.has(kLogHasBackup)) continue;
        didSomething |= deleteBackup(*context, record);
        record.Comment &= ~kLogMarkedForCleanup;
        if (DL_LOGRECORDWRITE(context, &record) != kDlOk) return giveUp(*context, kCleanupFailed);
    }
    if (status != kTdqNotFound) return giveUp(*context, kCleanupFailed);

    log(*context, didSomething ? kCleanupCompleted : kNothingToCleanUp);
    notify(*context, kDlCleanupEnded);
    return kDlOk;
}

}  // namespace tamrel
