#include "files/backup.h"

#include "base/file_system.h"
#include "distkit/steps.h"
#include "log/reporting.h"

namespace tamrel {
namespace distkit {
namespace {

constexpr int kLastBackupNumber = 999;

std::optional<std::string> freeBackupName(const std::string& file) {
    for (int number = 1; number <= kLastBackupNumber; ++number)
        if (std::string name = withExtension(file, formatText("%03d", number)); !fileInfo(name)) return name;
    return std::nullopt;
}

Status save(const std::string& file, const std::string& backup, BackupMethod method) {
    if (method == BackupMethod::kMove) return renameFile(file, backup);
    if (method == BackupMethod::kSecondName && linkFile(file, backup).ok()) return {};
    return copyFile(file, backup, {.ifExists = IfExists::kFail, .exact = true});
}

}  // namespace

std::optional<std::string> makeBackup(DL_CONTEXT& context, const std::string& file, BackupMethod method) {
    const std::optional<std::string> backup = freeBackupName(file);
    if (!backup || !save(file, *backup, method).ok()) {
        fail(context, kCannotBackUp, backup.value_or(file));
        return std::nullopt;
    }
    context.set(kDlChangedSomething);
    return backup;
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
