// The delete action. Only a backup that cannot be made or logged fails the job.
#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "files/backup.h"
#include "files/paths.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

/// Whether the file is still to be deleted afterwards. The record goes in before the backup is made, so that
/// a death leaves no backup that the log does not name: a record whose backup never came leaves the file to
/// an undo as it is, which is as it was.
bool backUp(DL_CONTEXT& context, const std::string& file, BackupMethod method) {
    const std::optional<std::string> backup = chooseBackupName(context, file, {});
    if (!backup) {
        fail(context, kCannotBackUp, file);
        return false;
    }
    std::optional<TDQ_LOGRECORD> record;
    if (!logChange(context, LogType::kDelete, file, *backup, 0, &record)) return false;
    if (saveBackup(context, file, *backup, method).ok()) return method != BackupMethod::kMove;
    // Somebody may take the name meanwhile, and no undo must take that file for the backup.
    if (record) DL_LOGRECORDDELETE(&context, &*record);
    fail(context, kCannotBackUp, *backup);
    return false;
}

void deleteEntry(DL_CONTEXT& context, std::string_view directory, const FileInfo& entry) {
    const std::uint32_t options = context.action->as<DeleteAction>().options;
    if (entry.isReadOnly() && !(options & DeleteAction::kReadOnlyToo)) return;

    const std::string path = joinPath(directory, entry.name);
    const Result<std::string> file = loggablePath(path);
    if (!file || entry.isDirectory()) {
        log(context, kCannotDelete, path);
        return;
    }
    // A copy would not bring back a link as a link.
    const bool byCopying = (options & DeleteAction::kLocal) && entry.isRegular && !entry.isLink;
    if (keepsBackups(context) &&
        !backUp(context, *file, byCopying ? BackupMethod::kCopy : BackupMethod::kMove))
        return;
    if (deleteFile(*file, ReadOnlyFile::kAllow).ok())
        logChange(context, LogType::kDelete, *file);
    else
        log(context, kCannotDelete, path);
}

void deleteNamed(DL_CONTEXT& context, std::string_view path) {
    const std::string full = fullPath(path).valueOr("");
    if (const Result<FileInfo> entry = fileInfo(full))
        deleteEntry(context, directoryOf(full), *entry);
    else
        log(context, kNothingToDelete, path);
}

void deleteMatching(DL_CONTEXT& context, std::string_view pattern) {
    const std::string directory = directoryOf(fullPath(pattern).valueOr(""));
    for (const FileInfo& entry : listDirectory(directory, fileNameOf(pattern)).valueOr({})) {
        if (!entry.isDirectory()) deleteEntry(context, directory, entry);
        if (context.hasFailed()) return;
    }
}

}  // namespace

DlStatus DL_DELETEFILE(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const auto action = context->action->as<DeleteAction>();
    if (action.options & DeleteAction::kSearch) {
        context->set(kDlDeletingBySearch);
        DL_SEARCH(context, &action.search, SEARCHDELETEFILEMATCH, 0);
        context->set(kDlDeletingBySearch, false);
    } else {
        const MappedPath mapped(*context, resolvePath(*context, action.path),
                                !(action.options & DeleteAction::kLocal));
        (hasWildcards(fileNameOf(mapped.path())) ? deleteMatching : deleteNamed)(*context, mapped.path());
    }
    return context->hasFailed() ? kDlFailed : kDlOk;
}

int SEARCHDELETEFILEMATCH(DL_CONTEXT* context, const SearchBlock*, const char*, const char* found, LPARAM) {
    deleteNamed(*context, textOf(found));
    return !context->hasFailed();
}

}  // namespace tamrel
