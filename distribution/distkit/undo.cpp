// Taking a job back, and deleting its backups, by what its log says.
//
// A record is rewritten straight after its step, and a walk ends if that fails. So the marked records are
// always the steps that are still to be taken, in their order, and an interrupted walk can be asked for
// again.
#include <map>
#include <set>

#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "files/backup.h"
#include "files/fingerprint.h"
#include "log/queue_change.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

/// Not once the backup has been put back or deleted, because by now its name may be that of another job's.
bool claimsBackup(const TDQ_LOGRECORD& record) {
    return record.has(kLogHasBackup) && !record.has(kLogBackupGone) && !record.has(kLogUndone);
}

std::optional<std::string> backupOf(const TDQ_LOGRECORD& record) {
    if (!claimsBackup(record) || !isFullPath(record.Text) || !isValidFileName(record.BackupName))
        return std::nullopt;
    std::string backup = withExtension(record.Text, record.BackupName);
    const Result<FileInfo> info = fileInfo(backup);
    if (!info || info->isDirectory() || equalIgnoringCase(backup, record.Text)) return std::nullopt;
    return backup;
}

DlStatus giveUp(DL_CONTEXT& context, const Message& message) {
    log(context, message);
    return kDlFailed;
}

DlStatus recordAsUndone(DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    record.Comment = (record.Comment | kLogUndone) & ~kLogMarkedForUndo;
    return (context.job->has(kJobDeleteUndoneRecords) ? DL_LOGRECORDDELETE : DL_LOGRECORDWRITE)(&context,
                                                                                                &record);
}

/// Jobs spell a directory in any case, but log a file's name as its directory has it.
std::string fileOf(const TDQ_LOGRECORD& record) {
    return joinPath(toUpper(directoryOf(record.Text)), fileNameOf(record.Text));
}

/// One undo. It deletes and overwrites only what the job has written; anything else is set aside first.
class Undo {
public:
    explicit Undo(DL_CONTEXT& context) : context_(context) {}

    /// Reads the whole log. False if that fails, or if there is none.
    bool prepare() {
        auto record = keyOf<TDQ_LOGRECORD>(context_);
        DlStatus status = DL_LOGRECORDFINDLAST(&context_, &record);
        if (status != kDlOk) return false;
        for (; status == kDlOk; status = DL_LOGRECORDFINDPREV(&context_, &record)) {
            if (record.has(kLogFingerprint))
                written_.emplace(fileOf(record), record.Comment & kLogFingerprint);
            if (record.has(kLogMarkedForUndo) && claimsBackup(record))
                firstRestore_[fileOf(record)] = record.Entry_ID;
        }
        return status == kTdqNotFound;
    }

    /// Takes back the marked records and logs the outcome.
    DlStatus perform() {
        auto record = keyOf<TDQ_LOGRECORD>(context_);
        const Outcome outcome = walk(record);
        for (const std::string& name : setAside_) log(context_, kChangedFileSaved, name);
        if (outcome == Outcome::kLogFailed) return giveUp(context_, kUndoFailed);
        if (outcome == Outcome::kNotRestored) {
            logText(context_, kCannotRestore.type, kCannotRestore.severity,
                    formatText(kCannotRestore.format, record.Text), record.BackupName);
            return kDlFailed;
        }
        log(context_, outcome == Outcome::kDone ? kUndoCompleted : kNothingToUndo);
        return kDlOk;
    }

private:
    enum class Outcome { kNothingToDo, kDone, kNotRestored, kLogFailed };

    /// Leaves `record` where it has stopped.
    Outcome walk(TDQ_LOGRECORD& record) {
        Outcome whole = Outcome::kNothingToDo;
        DlStatus status = DL_LOGRECORDFINDLAST(&context_, &record);
        for (; status == kDlOk; status = DL_LOGRECORDFINDPREV(&context_, &record)) {
            if (!record.has(kLogMarkedForUndo)) continue;
            const std::string text = record.Text.str();
            notify(context_, kDlUndoRecord, static_cast<std::uint16_t>(record.Type), toParam(text.c_str()));
            const Outcome outcome = takeBack(record);
            if (outcome == Outcome::kNotRestored) return outcome;
            if (outcome == Outcome::kDone) whole = outcome;
            if (recordAsUndone(context_, record) != kDlOk) return Outcome::kLogFailed;
        }
        return status == kTdqNotFound ? whole : Outcome::kLogFailed;
    }

    Outcome takeBack(TDQ_LOGRECORD& record) {
        if (record.has(kLogUndone)) return Outcome::kNothingToDo;
        if (record.has(kLogHasBackup)) {
            if (const auto backup = backupOf(record))
                return restore(record, *backup) ? Outcome::kDone : Outcome::kNotRestored;
            record.Comment |= kLogBackupGone;
            return Outcome::kNothingToDo;
        }
        const bool removed = isFullPath(record.Text) &&
                             ((record.Type == LogType::kCopy && removeCopy(record)) ||
                              (record.Type == LogType::kMakeDirectory && removeDirectory(record.Text).ok()));
        return removed ? Outcome::kDone : Outcome::kNothingToDo;
    }

    /// A file whose original is still to come back is left for that to replace. If the backup then turns out
    /// to be gone, an undo whose log never reached the queue may have put it back, and this is the original.
    bool removeCopy(const TDQ_LOGRECORD& record) {
        const auto restore = firstRestore_.find(fileOf(record));
        if (restore != firstRestore_.end() && restore->second < record.Entry_ID) return false;
        const Result<FileInfo> present = fileInfo(record.Text);
        return present && present->name == fileNameOf(record.Text) && makeExpendable(record, *present) &&
               deleteFile(record.Text, ReadOnlyFile::kAllow).ok();
    }

    /// In one step, so that the file is never missing.
    bool restore(const TDQ_LOGRECORD& record, const std::string& backup) {
        const std::string file = record.Text.str();
        const FileInfo saved = fileInfo(backup).valueOr({});
        const Result<FileInfo> present = fileInfo(file);
        const bool wasDeleted = record.Type == LogType::kDelete;
        // A name that differs in case is another file on this host, and would be lost.
        if (wasDeleted && present && present->name != fileNameOf(file)) return false;
        if (present && fingerprintOf(*present) != fingerprintOf(saved) && !makeExpendable(record, *present))
            return false;

        const bool neverReplaced = present && !saved.isLink && present->id == saved.id;
        const bool wentThroughLink = !wasDeleted && present && present->isLink;
        const bool copies =
            wentThroughLink || (context_.job->has(kJobLocalHandling) && saved.isRegular && !saved.isLink);
        if (!neverReplaced && !copies)
            return renameFile(backup, file, IfExists::kReplace, ReadOnlyFile::kAllow).ok();
        if (!neverReplaced && SMALLFILECOPY(backup.c_str(), file.c_str()) != kDlOk) return false;
        deleteFile(backup, ReadOnlyFile::kAllow).ignore();
        return true;
    }

    /// Whether the record's file may go now. A record from a log without fingerprints is taken at its word.
    bool makeExpendable(const TDQ_LOGRECORD& record, const FileInfo& present) {
        if (!record.has(kLogFingerprint) && record.Type != LogType::kDelete) return true;
        if (!present.isRegular || written_.contains({fileOf(record), fingerprintOf(present)})) return true;
        const std::optional<std::string> name = setAside(record.Text.str());
        if (name) setAside_.push_back(*name);
        return name.has_value();
    }

    DL_CONTEXT& context_;
    std::set<std::pair<std::string, std::uint32_t>> written_;  ///< Each file with each of its fingerprints.
    std::map<std::string, std::uint32_t> firstRestore_;        ///< By file, the Entry_ID.
    std::vector<std::string>
        setAside_;  ///< Logged at the end, since adding moves a transfer file's position.
};

bool deleteBackup(DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    const std::optional<std::string> backup = backupOf(record);
    if (!backup) return false;
    notify(context, kDlCleanupBackup, 0, toParam(backup->c_str()));
    if (!deleteFile(*backup, ReadOnlyFile::kAllow).ok()) return false;
    record.Comment |= kLogBackupGone;
    return true;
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

// Backwards, so that if it is cut short it has marked the steps that must be taken back first. And as one
// change, so that a workstation that dies meanwhile leaves no half of them.
DlStatus DL_UNDOMARK(DL_CONTEXT* context) {
    const QueueChange change(*context);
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
    Undo undo(*context);
    if (readHeader(*context) != kDlOk || !undo.prepare()) return giveUp(*context, kUndoFailed);
    notify(*context, kDlUndoStarts);
    const DlStatus status = undo.perform();
    if (status == kDlOk) notify(*context, kDlUndoEnded);
    return status;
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
