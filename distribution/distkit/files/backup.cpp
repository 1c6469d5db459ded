#include "files/backup.h"

#include <set>

#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/steps.h"
#include "files/fingerprint.h"
#include "log/reporting.h"

namespace tamrel {
namespace distkit {
namespace {

constexpr int kLastBackupNumber = 999;

std::optional<std::string> freeBackupName(const std::string& file, const std::set<std::string>& taken = {}) {
    for (int number = 1; number <= kLastBackupNumber; ++number)
        if (std::string name = withExtension(file, formatText("%03d", number));
            !taken.contains(toUpper(name)) && !fileInfo(name))
            return name;
    return std::nullopt;
}

/// Jobs spell a directory in any case, but log a file's name as its directory has it.
std::string nameForComparing(std::string_view path) {
    return joinPath(toUpper(directoryOf(path)), fileNameOf(path));
}

/// A job that recurs saves the file at each run. An undo of all its runs ends with the oldest backup, and a
/// later backup matters only where it holds more than what the job itself wrote there before: something that
/// somebody else wrote, which the undo then sets aside. The others are deleted, as a cleanup would, so that
/// their names serve again. The backups of this run stay, for its own undo.
bool reclaimBackupNames(DL_CONTEXT& context, const std::string& file) {
    const std::string wanted = nameForComparing(file);
    bool isOldest = true, freed = false;
    std::set<std::uint32_t> written;
    auto record = keyOf<TDQ_LOGRECORD>(context);
    DlStatus status = DL_LOGRECORDFINDFIRST(&context, &record);
    for (; status == kDlOk; status = DL_LOGRECORDFINDNEXT(&context, &record)) {
        if (record.Entry_ID >= context.startRecord.Entry_ID) break;
        if (nameForComparing(record.Text) != wanted) continue;
        const bool claims =
            record.has(kLogHasBackup) && !record.has(kLogBackupGone) && !record.has(kLogUndone);
        if (claims && !std::exchange(isOldest, false) && isValidFileName(record.BackupName)) {
            const std::string backup = withExtension(record.Text, record.BackupName);
            const Result<FileInfo> saved = fileInfo(backup);
            if (saved && saved->isRegular && written.contains(fingerprintOf(*saved)) &&
                deleteFile(backup, ReadOnlyFile::kAllow).ok()) {
                record.Comment |= kLogBackupGone;
                if (DL_LOGRECORDWRITE(&context, &record) != kDlOk) return freed;
                freed = true;
            }
        }
        if (record.has(kLogFingerprint)) written.insert(record.Comment & kLogFingerprint);
    }
    return freed;
}

Status save(const std::string& file, const std::string& backup, BackupMethod method) {
    if (method == BackupMethod::kMove) return renameFile(file, backup);
    if (method == BackupMethod::kSecondName && linkFile(file, backup).ok()) return {};
    return copyFile(file, backup, {.ifExists = IfExists::kFail, .exact = true});
}

}  // namespace

std::optional<std::string> makeBackup(DL_CONTEXT& context, const std::string& file, BackupMethod method) {
    std::string failure;
    std::optional<std::string> backup = makeBackup(context, file, method, failure);
    if (!backup) fail(context, kCannotBackUp, failure);
    return backup;
}

std::optional<std::string> makeBackup(DL_CONTEXT& context, const std::string& file, BackupMethod method,
                                      std::string& failure) {
    std::optional<std::string> backup = freeBackupName(file);
    if (!backup && reclaimBackupNames(context, file)) backup = freeBackupName(file);
    if (!backup || !save(file, *backup, method).ok()) {
        failure = backup.value_or(file);
        return std::nullopt;
    }
    context.set(kDlChangedSomething);
    return backup;
}

std::optional<std::string> chooseBackupName(DL_CONTEXT& context, const std::string& file,
                                            const std::set<std::string>& taken) {
    std::optional<std::string> backup = freeBackupName(file, taken);
    if (!backup && reclaimBackupNames(context, file)) backup = freeBackupName(file, taken);
    return backup;
}

Status saveBackup(DL_CONTEXT& context, const std::string& file, const std::string& backup,
                  BackupMethod method) {
    TAMREL_TRY(save(file, backup, method));
    context.set(kDlChangedSomething);
    return {};
}

void dropUnloggedBackup(const std::string& backup) {
    deleteFile(backup, ReadOnlyFile::kAllow).ignore();
}

std::optional<std::string> setAside(const std::string& file) {
    std::string name = file + ".SAV";
    for (int number = 2; fileInfo(name); ++number) name = formatText("%s.SAV%d", file, number);
    if (!save(file, name, BackupMethod::kSecondName).ok()) return std::nullopt;
    return name;
}

}  // namespace distkit

using namespace distkit;

DlStatus DL_ARCHIVECREATE(DL_CONTEXT* context, int move, const char* file, std::string* backup,
                          std::string* extension) {
    if (context->has(kDlPacking)) return kDlOk;
    if (!file) return kDlFailed;
    const auto made = makeBackup(*context, file, move ? BackupMethod::kMove : BackupMethod::kCopy);
    if (!made) return kDlFailed;
    if (backup) *backup = *made;
    if (extension) *extension = extensionOf(*made);
    return kDlOk;
}

DlStatus SMALLFILECOPY(const char* source, const char* destination) {
    return copyFile(textOf(source), textOf(destination), {.exact = true}).ok() ? kDlOk : kDlFailed;
}

}  // namespace tamrel
