#include <sys/stat.h>
#include <unistd.h>

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
#include "host.h"
#include "host_names.h"
#include "renaming.h"
#include "sharing.h"

namespace tamrel {

struct FoundFile::Target {
    std::string path;
    HostPath directory;
    HostPath host;
    std::optional<struct stat> old;
};

namespace {

using Target = FoundFile::Target;

/// A link is written through, as it would be by a program that opens the file.
Result<Target> targetAt(std::string_view path, base::Location found) {
    const bool isLink = found.entry && S_ISLNK(found.entry->st_mode);
    if (isLink) {
        if (stat(found.path.c_str(), &*found.entry) != 0) found.entry.reset();
        found.path = base::canonical(found.path);
    }
    TAMREL_ASSIGN(std::string full, isLink ? toDosPath(found.path) : fullPath(path));
    // Beside a drive's root is outside the drive.
    if (fileNameOf(full).empty()) return Status::about(path, Error::kAccessDenied);
    HostPath directory = base::parentOf(found.path);
    return Target{std::move(full), std::move(directory), std::move(found.path), found.entry};
}

Result<Target> findTarget(std::string_view path) {
    TAMREL_ASSIGN(base::Location found, base::locate(path));
    return targetAt(path, std::move(found));
}

DraftNaming::Namer& namerOfThisThread() {
    thread_local DraftNaming::Namer namer;
    return namer;
}

}  // namespace

FoundFile FoundFile::find(std::string_view path) {
    Result<base::Location> found = base::locate(path);
    // A name that a replacement on a file server left missing is finished first, as fileInfo() does.
    if (found && !found->entry && found->error == Error::kFileNotFound &&
        base::recoverReplacement(found->path))
        found = base::locate(path);
    // Where no replacement can begin, the file is still described, as fileInfo() sees it.
    if (!found) return FoundFile(std::string(path), fileInfo(path), nullptr);
    Result<FileInfo> info =
        found->entry ? Result<FileInfo>(base::describeLocated(*found)) : Status::about(path, found->error);
    Result<Target> target = targetAt(path, *std::move(found));
    return FoundFile(std::string(path), std::move(info),
                     target ? std::make_shared<const Target>(*std::move(target)) : nullptr);
}

Result<FileReplacement> FileReplacement::begin(std::string_view path) {
    TAMREL_ASSIGN(Target target, findTarget(path));
    Result<File> file = createDraft(target.directory, directoryOf(target.path));
    if (!file) return Status::about(path, file.error());
    if (target.old) base::copyOwnerAndMode(*target.old, *file);
    HostPath hostDraft = target.directory / fileNameOf(file->path());
    return FileReplacement(std::move(target.path), *std::move(file), std::move(hostDraft.native));
}

Result<FileReplacement> FileReplacement::begin(std::string_view path, std::string_view draftExtension) {
    TAMREL_ASSIGN(Target target, findTarget(path));
    const std::string draft = withExtension(target.path, draftExtension);
    TAMREL_ASSIGN(HostPath hostDraft, toHostPath(draft));
    if (!isSameFile(draft, target.path)) {
        deleteFile(draft).ignore();
    } else if (struct stat status;
               lstat(hostDraft.c_str(), &status) == 0 && status.st_nlink > 1 && hostDraft != target.host) {
        // A replacement that died after it had linked its draft into the file's place left the draft as a
        // second name of the file: the name goes, and the file stays.
        base::unlinkOnHost(hostDraft, draft).ignore();
    }
    TAMREL_ASSIGN(File file, File::open(draft, {Access::kReadWrite, Deny::kAll, Creation::kCreateNew}));
    if (target.old) base::copyOwnerAndMode(*target.old, file);
    return FileReplacement(std::move(target.path), std::move(file), std::move(hostDraft.native));
}

Result<FileReplacement> FileReplacement::begin(const FoundFile& target) {
    if (!target.target_) return begin(target.path_);
    const Target& found = *target.target_;
    Result<File> file = createDraft(found.directory, directoryOf(found.path));
    if (!file) return Status::about(target.path_, file.error());
    if (found.old) base::copyOwnerAndMode(*found.old, *file);
    HostPath hostDraft = found.directory / fileNameOf(file->path());
    return FileReplacement(found.path, *std::move(file), std::move(hostDraft.native), found.host.native);
}

Result<File> FileReplacement::createDraft(const HostPath& hostDirectory, std::string_view directory) {
    constexpr int kAttempts = 16;
    const DraftNaming::Namer& namer = namerOfThisThread();
    std::string taken;
    for (int attempt = 1; namer && attempt <= kAttempts; ++attempt) {
        const std::optional<std::string> name = namer(directory, taken);
        const std::optional<std::string> hostName = name ? base::toHostName(*name) : std::nullopt;
        if (!hostName || hostName->find('/') != std::string::npos) break;
        Result<File> file = File::openAt(hostDirectory / *hostName, joinPath(directory, *name),
                                         {Access::kReadWrite, Deny::kNone, Creation::kCreateNew},
                                         /*announced=*/false);
        // Another workstation may have a draft of that name beside a shared target.
        if (file.error() != Error::kAlreadyExists) return file;
        taken = *name;
    }
    return File::createUniqueIn(hostDirectory, directory, "~", "TMP", false, /*announced=*/false);
}

DraftNaming::DraftNaming(Namer namer) : outer_(std::exchange(namerOfThisThread(), std::move(namer))) {}

DraftNaming::~DraftNaming() {
    namerOfThisThread() = std::move(outer_);
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      file_(std::move(other.file_)),
      hostFile_(std::exchange(other.hostFile_, {})),
      hostTarget_(std::move(other.hostTarget_)),
      isSynced_(other.isSynced_) {}

FileReplacement::~FileReplacement() {
    if (!hostFile_.empty()) base::unlinkOnHost({hostFile_}, target_).ignore();
}

Status FileReplacement::commit(ReadOnlyFile readOnly) {
    TAMREL_ASSIGN(const HostPath target, hostTarget());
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
    TAMREL_ASSIGN(const HostPath target, hostTarget());
    if (!hostTarget_.empty()) {
        // A name that differs only in case may have come in meanwhile, which is the same name to this system.
        const std::string name = target.native.substr(target.native.rfind('/') + 1);
        const std::optional<std::string> spelling = base::findSpelling(base::parentOf(target), name);
        if (spelling && *spelling != name) return Status::about(target_, Error::kAlreadyExists);
    }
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

Result<HostPath> FileReplacement::hostTarget() const {
    if (hostTarget_.empty()) return toHostPath(target_);
    return HostPath{hostTarget_};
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
