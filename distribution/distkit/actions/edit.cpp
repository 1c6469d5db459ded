// The edit actions: finding the file and replacing it. What changes in it is decided in edit_operations.cpp.
#include "actions/edit_operations.h"
#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "files/backup.h"
#include "files/fingerprint.h"
#include "files/paths.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

void warnOfNoChange(DL_CONTEXT& context, EditOperation operation) {
    const auto index =
        static_cast<std::size_t>(operation) - static_cast<std::size_t>(EditOperation::kInsertLine);
    if (index < std::size(kNothingEdited)) log(context, kNothingEdited[index]);
}

/// The draft has the old file's owner and mode, so a read-only file stays read-only throughout.
void rewrite(DL_CONTEXT& context, const std::string& file) {
    const auto action = context.action->as<EditAction>();
    context.set(kDlChangedSomething);
    const Result<std::string> contents = readTextFile(file);
    if (!contents) return fail(context, kCannotOpen, file);
    Result<FileReplacement> draft = FileReplacement::begin(file);
    if (!draft) return fail(context, kNoTemporaryFile, directoryOf(file));

    std::string backup;
    if ((action.options & EditAction::kBackup) && !context.has(kDlPacking)) {
        const std::optional<std::string> name = chooseBackupName(context, file, {});
        if (!name) return fail(context, kCannotBackUp, file);
        backup = *name;
    }

    const std::optional<std::string> edited = applyEdit(action, *contents);
    context.set(kDlEditApplied, edited.has_value());
    const bool isWritten = edited && draft->file().write(asBytes(*edited)).ok();
    std::optional<TDQ_LOGRECORD> record;
    if (!logChange(context, LogType::kEdit, file, backup, fingerprintOf(draft->file()), &record)) return;
    // Made once its record is in, so that a death leaves no backup that the log does not name. Somebody may
    // take the name meanwhile, and no undo must take that file for the backup.
    if (!backup.empty() && !saveBackup(context, file, backup, BackupMethod::kCopy).ok()) {
        if (record) DL_LOGRECORDDELETE(&context, &*record);
        return fail(context, kCannotBackUp, backup);
    }

    if (!edited) return warnOfNoChange(context, action.operation);
    if (isWritten && draft->commit(ReadOnlyFile::kAllow).ok()) return;
    fail(context, kEditFailed, file);
    if (!backup.empty()) log(context, kOriginalSaved, backup);
}

void editFile(DL_CONTEXT& context, std::string_view path) {
    const std::string full = fullPath(path).valueOr("");
    const Result<FileInfo> info = fileInfo(full);
    if (!info) return fail(context, kNothingToEdit, path);
    if (info->isDirectory()) return fail(context, kCannotEditDirectory, path);
    if (!info->isRegular) return fail(context, kCannotOpen, path);
    const Result<std::string> file = loggablePath(joinPath(directoryOf(full), info->name));
    if (!file) return fail(context, kEditFailed, path);
    rewrite(context, *file);
}

}  // namespace

DlStatus DL_SEARCHEDITFILE(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const auto action = context->action->as<EditAction>();
    if (action.options & EditAction::kSearch) {
        DL_SEARCH(context, &action.search, SEARCHEDITFILEMATCH, 0);
    } else {
        const MappedPath mapped(*context, resolvePath(*context, action.path),
                                !(action.options & EditAction::kLocal));
        editFile(*context, mapped.path());
    }
    return context->hasFailed() ? kDlFailed : kDlOk;
}

int SEARCHEDITFILEMATCH(DL_CONTEXT* context, const SearchBlock*, const char*, const char* found, LPARAM) {
    editFile(*context, textOf(found));
    return !context->hasFailed();
}

}  // namespace tamrel
