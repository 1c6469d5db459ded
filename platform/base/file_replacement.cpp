#include <sys/stat.h>
#include <unistd.h>

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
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
    Result<File> file = File::createUniqueIn(target.directory, directoryOf(target.path), "~", "TMP", false,
                                             /*announced=*/false);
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
    TAMREL_ASSIGN(Descriptor guard, base::guardAgainstUse(target, target_, readOnly));
    if (!guard.isOpen()) return publish(target, true);
    struct stat status;
    if (fstat(guard.number(), &status) != 0) return base::lastError(target_);
    file_.close();
    TAMREL_TRY(base::renameOntoHeld(
        {hostFile_}, target, base::idOf(status), [&] { guard.close(); }, target_));
    hostFile_.clear();
    return {};
}

Status FileReplacement::commitAsNew() {
    TAMREL_TRY(sync());
    TAMREL_ASSIGN(const HostPath target, toHostPath(target_));
    return publish(target, false);
}

Status FileReplacement::commitOver(File& old) {
    TAMREL_ASSIGN(const HostPath target, toHostPath(target_));
    if (!base::leadsTo(target, old.id())) return Status::about(target_, Error::kSharingViolation);
    TAMREL_TRY(sync());
    // Closed first, since a file server may refuse to rename an open file. While the old file is held,
    // nobody else makes a draft, so nobody takes this one for a leftover.
    file_.close();
    if (!base::renamesOntoOpenFiles(base::parentOf(target))) {
        TAMREL_TRY(base::replaceHeld(
            {hostFile_}, target, [&] { old.close(); }, target_));
        hostFile_.clear();
        return {};
    }
    const Status direct = base::renameOnHost({hostFile_}, target, IfExists::kReplace, target_);
    if (direct.error() != Error::kAccessDenied) {
        if (direct.ok()) hostFile_.clear();
        return direct;
    }
    // The host refuses to rename onto the old file while it is open. A draft of a fixed name is moved to a
    // name of its own before the old file is let go, since the next one who holds it may make a new draft.
    TAMREL_TRY(moveAside());
    TAMREL_TRY(base::renameOntoHeld(
        {hostFile_}, target, old.id(), [&] { old.close(); }, target_));
    hostFile_.clear();
    return {};
}

Status FileReplacement::moveAside() {
    constexpr int kAttempts = 100;
    const HostPath directory = base::parentOf({hostFile_});
    for (int attempt = 1;; ++attempt) {
        const HostPath aside = directory / formatText("~%07lX.TMP", randomNumber() & 0xFFFFFFF);
        const Status moved = base::renameOnHost({hostFile_}, aside, IfExists::kFail, target_);
        if (moved.ok()) {
            hostFile_ = aside.native;
            return {};
        }
        if (moved.error() != Error::kAlreadyExists || attempt == kAttempts) return moved;
    }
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
