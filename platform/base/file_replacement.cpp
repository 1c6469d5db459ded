#include <sys/stat.h>
#include <unistd.h>

#include "base/file.h"
#include "base/file_system.h"
#include "base/path.h"
#include "host.h"
#include "renaming.h"
#include "sharing.h"

namespace tamrel {
namespace {

struct Target {
    std::string path;
    HostPath directory;
    std::optional<struct stat> old;
};

/// A link is written through, as it would be by a program that opens the file.
Result<Target> findTarget(std::string_view path) {
    TAMREL_ASSIGN(base::Location found, base::locate(path));
    const bool isLink = found.entry && S_ISLNK(found.entry->st_mode);
    if (isLink) {
        if (stat(found.path.c_str(), &*found.entry) != 0) found.entry.reset();
        found.path = base::canonical(found.path);
    }
    TAMREL_ASSIGN(std::string full, isLink ? toDosPath(found.path) : fullPath(path));
    // Beside a drive's root is outside the drive.
    if (fileNameOf(full).empty()) return Status::about(path, Error::kAccessDenied);
    return Target{std::move(full), base::parentOf(found.path), found.entry};
}

}  // namespace

Result<FileReplacement> FileReplacement::begin(std::string_view path) {
    TAMREL_ASSIGN(Target target, findTarget(path));
    Result<File> file = File::createUniqueIn(target.directory, directoryOf(target.path), "~", "TMP", false);
    if (!file) return Status::about(path, file.error());
    if (target.old) base::copyOwnerAndMode(*target.old, *file);
    HostPath hostDraft = target.directory / fileNameOf(file->path());
    return FileReplacement(std::move(target.path), *std::move(file), std::move(hostDraft.native));
}

Result<FileReplacement> FileReplacement::begin(std::string_view path, std::string_view draftExtension) {
    TAMREL_ASSIGN(Target target, findTarget(path));
    const std::string draft = withExtension(target.path, draftExtension);
    if (!isSameFile(draft, target.path)) deleteFile(draft).ignore();
    TAMREL_ASSIGN(File file, File::open(draft, {Access::kReadWrite, Deny::kAll, Creation::kCreateNew}));
    if (target.old) base::copyOwnerAndMode(*target.old, file);
    TAMREL_ASSIGN(HostPath hostDraft, toHostPath(draft));
    return FileReplacement(std::move(target.path), std::move(file), std::move(hostDraft.native));
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      file_(std::move(other.file_)),
      hostFile_(std::exchange(other.hostFile_, {})),
      isSynced_(other.isSynced_) {}

FileReplacement::~FileReplacement() {
    if (!hostFile_.empty()) base::unlinkOnHost({hostFile_}, target_).ignore();
}

Status FileReplacement::commit(ReadOnlyFile readOnly) {
    TAMREL_ASSIGN(const HostPath target, toHostPath(target_));
    TAMREL_TRY(sync());
    TAMREL_ASSIGN(const Descriptor guard, base::guardAgainstUse(target, target_, readOnly));
    return publish(target, true);
}

Status FileReplacement::commitAsNew() {
    TAMREL_TRY(sync());
    TAMREL_ASSIGN(const HostPath target, toHostPath(target_));
    return publish(target, false);
}

Status FileReplacement::commitOver(const File& old) {
    TAMREL_ASSIGN(const HostPath target, toHostPath(target_));
    if (!base::leadsTo(target, old.id())) return Status::about(target_, Error::kSharingViolation);
    TAMREL_TRY(sync());
    // Open until it is renamed, so that nobody takes a draft of a fixed name for a leftover.
    const File draft = std::move(file_);
    return publish(target, true);
}

Status FileReplacement::sync() {
    const Status status = file_.isOpen() && !isSynced_ ? file_.sync() : Status();
    return status.ok() ? status : Status::about(target_, status.error());
}

Status FileReplacement::publish(const HostPath& target, bool replace) {
    // Closed first, or for a moment the new file would be in use and refuse the next replacement.
    file_.close();
    TAMREL_TRY(
        base::renameOnHost({hostFile_}, target, replace ? IfExists::kReplace : IfExists::kFail, target_));
    hostFile_.clear();
    return {};
}

}  // namespace tamrel
