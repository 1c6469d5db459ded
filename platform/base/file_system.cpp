/*
 * Describes, lists, creates, links, renames and removes files and directories on the host, for
 * callers who give paths in the program's own form. A path becomes a HostPath first; what removes,
 * renames or links a name goes through hostPathBelowRoot, which refuses a root. Descriptions are
 * built by infoFrom from lstat, fstat or the entry that locate found. Making or removing a
 * directory and linking keep one order: the fault seam, a DirectoryChange, the system call, and
 * word to the change only on success. deleteFile and renameFile take guards against use before
 * they touch the name.
 */
#include "base/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/path.h"
#include "base/text.h"
#include "host.h"
#include "host_names.h"
#include "renaming.h"
#include "sharing.h"

namespace tamrel {
namespace {

// Each read bit lies two places above the execute bit of the same class, which setExecutable
// relies on.
constexpr mode_t kReadBits = S_IRUSR | S_IRGRP | S_IROTH;

// Only the owner's write bit decides read-only: mode 0444 gives kArchive and kReadOnly, 0644 gives
// kArchive alone. A directory has size 0 and is never marked read-only, whatever its mode.
FileInfo infoFrom(const struct stat& status, std::string name, bool isLink) {
    const bool isDirectory = S_ISDIR(status.st_mode);
    const std::uint8_t readOnly = status.st_mode & S_IWUSR ? 0 : attribute::kReadOnly;
    return FileInfo{.name = std::move(name),
                    .size = isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size),
                    .attributes = static_cast<std::uint8_t>(isDirectory ? attribute::kDirectory
                                                                        : attribute::kArchive | readOnly),
                    .modified = status.st_mtim.tv_sec,
                    .modifiedNanoseconds = static_cast<std::uint32_t>(status.st_mtim.tv_nsec),
                    .id = base::idOf(status),
                    .isRegular = S_ISREG(status.st_mode),
                    .isLink = isLink,
                    .isExecutable = S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR)};
}

/// `status` is that of the directory entry; a link is described by what it leads to.
FileInfo describeEntry(const HostPath& path, struct stat status) {
    // This must be noted before status is overwritten by the target's. If the target cannot be
    // reached, the link's own status stays, so the entry is neither a directory nor a regular file
    // but is still described.
    const bool isLink = S_ISLNK(status.st_mode);
    if (struct stat target; isLink && stat(path.c_str(), &target) == 0) status = target;
    return infoFrom(status, base::toDosName(path.native.substr(path.native.rfind('/') + 1)), isLink);
}

// Because lstat is used, a link with a missing target still counts as present. On failure errno is
// left as lstat set it, and renameFile reports from it.
std::optional<FileInfo> describeFile(const HostPath& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return std::nullopt;
    return describeEntry(path, status);
}

// Follows links, so the target's mode changes. Directories and modes that are already right
// succeed without a chmod. The function is given the whole st_mode, file type included; ALLPERMS
// cuts the type off again before chmod.
Status changeMode(std::string_view path, const std::function<mode_t(mode_t)>& change) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0) return base::lastPathError(path, hostPath);
    const mode_t mode = change(status.st_mode);
    if (S_ISDIR(status.st_mode) || mode == status.st_mode) return {};
    return chmod(hostPath.c_str(), mode & ALLPERMS) == 0 ? Status() : base::lastError(path);
}

/// The root of a drive or share is never removed or renamed. A link is removed or renamed itself.
Result<HostPath> hostPathBelowRoot(std::string_view path) {
    // The full path is needed for the test, since a root is known by its empty file name. Whether
    // the entry exists is not looked at, so linkFile and renameFile can pass a new name, and a
    // missing one is reported by the later call.
    TAMREL_ASSIGN(const std::string full, fullPath(path));
    if (fileNameOf(full).empty()) return Status::about(path, Error::kAccessDenied);
    TAMREL_ASSIGN(base::Location location, base::locate(full, base::LastLink::kKeep));
    return std::move(location.path);
}

}  // namespace

// The location must have an entry; it is dereferenced without a test.
FileInfo base::describeLocated(const Location& location) {
    return describeEntry(location.path, *location.entry);
}

Result<FileInfo> fileInfo(std::string_view path) {
    TAMREL_ASSIGN(base::Location location, base::locate(path, base::LastLink::kKeep));
    // Only a missing file, not a missing directory on the way or another error, is worth an
    // attempt at recovery. If that succeeds, the path is located anew, as the first location still
    // has no entry.
    if (!location.entry && location.error == Error::kFileNotFound &&
        base::recoverReplacement(location.path)) {
        TAMREL_ASSIGN(location, base::locate(path, base::LastLink::kKeep));
    }
    if (!location.entry) return Status::about(path, location.error);
    return describeEntry(location.path, *location.entry);
}

// Describes the file that is open, even if its name has since gone to another; the name given is
// the one it was opened by. A descriptor stands for the file itself, so isLink is false.
Result<FileInfo> fileInfo(const File& file) {
    struct stat status;
    if (fstat(file.descriptor(), &status) != 0) return base::lastError(file.path());
    return infoFrom(status, fileNameOf(file.path()), false);
}

// Anything that is there and is no directory counts, devices included. An error of any kind reads
// as false here and in directoryExists, so false does not prove that the name is free.
bool fileExists(std::string_view path) {
    const Result<FileInfo> info = fileInfo(path);
    return info && !info->isDirectory();
}

bool directoryExists(std::string_view path) {
    const Result<FileInfo> info = fileInfo(path);
    return info && info->isDirectory();
}

// Compares identities and not names, so two hard links, or a link and its target, are the same
// file. If either cannot be described the answer is false, even for two equal paths.
bool isSameFile(std::string_view a, std::string_view b) {
    const Result<FileInfo> first = fileInfo(a);
    const Result<FileInfo> second = fileInfo(b);
    return first && second && first->id == second->id;
}

bool canWriteTo(std::string_view path) {
    const Result<FileInfo> info = fileInfo(path);
    // Both tests are needed: access lets root write to a file without write bits, while the
    // owner's bit says nothing of other users or of a file system mounted read-only.
    return info && !info->isReadOnly() && access(toHostPath(path).valueOr({}).c_str(), W_OK) == 0;
}

Result<std::vector<FileInfo>> listDirectory(std::string_view directory, std::string_view pattern) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(directory));
    const Result<std::vector<std::string>> names = base::listHostDirectory(hostPath);
    if (!names) return Status::about(directory, names.error());

    std::vector<FileInfo> entries;
    for (const std::string& name : *names) {
        if (!matchesWildcard(pattern, base::toDosName(name))) continue;
        // An entry that vanished after the names were read is left out and does not fail the whole
        // listing.
        if (std::optional<FileInfo> info = describeFile(hostPath / name)) entries.push_back(*std::move(info));
    }
    // Names that differ only in case compare equal at first, so their bytes decide: "A.TXT" comes
    // before "a.txt". Without that their order could change between calls.
    std::ranges::sort(entries, [](const FileInfo& a, const FileInfo& b) {
        const int order = compareIgnoringCase(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

// Goes by the type that readdir gives, which spares a status call for each entry where the host
// tells it. Links are left out, even those that lead to directories.
Result<std::vector<std::string>> listSubdirectories(std::string_view directory, std::string_view pattern) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(directory));
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(hostPath.c_str()), closedir);
    if (!listing)
        return Status::about(directory, errno == ENOENT ? Error::kPathNotFound : base::errorFromErrno(errno));
    std::vector<std::string> names;
    while (const dirent* const entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || entry->d_type == DT_LNK ||
            (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
            continue;
        // lstat and not stat, so that a link of unknown type is left out like the others.
        struct stat status;
        // Where the host does not say, the entry itself tells.
        if (entry->d_type == DT_UNKNOWN &&
            (lstat((hostPath / std::string(name)).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
            continue;
        if (std::string dosName = base::toDosName(name); matchesWildcard(pattern, dosName))
            names.push_back(std::move(dosName));
    }
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        const int order = compareIgnoringCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

Status setReadOnly(std::string_view path, bool readOnly) {
    return changeMode(path, [&](mode_t mode) { return base::withReadOnly(mode, readOnly); });
}

Status setExecutable(std::string_view path) {
    // The shift binds before the or, so execution is granted just to those who may read: 0640 has
    // the read bits 0440, which become 0110, and the result is 0750.
    return changeMode(path, [](mode_t mode) { return mode | (mode & kReadBits) >> 2; });
}

Status setModifiedTime(std::string_view path, UnixTime time, std::uint32_t nanoseconds) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    const timespec times[] = {{.tv_nsec = UTIME_OMIT}, {time, nanoseconds}};
    return utimensat(AT_FDCWD, hostPath.c_str(), times, 0) == 0 ? Status()
                                                                : base::lastPathError(path, hostPath);
}

Status createDirectory(std::string_view path) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    TAMREL_TRY(base::passFaultSeam(path));
    const base::DirectoryChange change(hostPath);
    // The process's umask narrows 0777; shareWithGroup then acts on the directory once it exists.
    if (mkdir(hostPath.c_str(), 0777) != 0) return base::lastPathError(path, hostPath);
    change.added();
    base::shareWithGroup(hostPath);
    return {};
}

// Makes the parents first, by recursion that stops at a directory that exists or at the root,
// whose file name is empty.
Status createDirectories(std::string_view path) {
    TAMREL_ASSIGN(const std::string full, fullPath(path));
    if (directoryExists(full)) return {};
    if (!fileNameOf(full).empty()) TAMREL_TRY(createDirectories(directoryOf(full)));
    const Status status = createDirectory(full);
    // Somebody else may have made the directory since the test above, which is as good. If a file
    // has the name, the error stands.
    return status.error() == Error::kAlreadyExists && directoryExists(full) ? Status() : status;
}

Status removeDirectory(std::string_view path) {
    TAMREL_ASSIGN(const HostPath hostPath, hostPathBelowRoot(path));
    TAMREL_TRY(base::passFaultSeam(path, base::WriteKind::kDeletion));
    const base::DirectoryChange change(hostPath);
    if (rmdir(hostPath.c_str()) != 0)
        return errno == ENOENT ? Status::about(path, Error::kPathNotFound) : base::lastError(path);
    change.removed();
    return {};
}

Status removeTree(std::string_view path) {
    // Asked before anything is deleted: removeDirectory would refuse a root only after all its
    // contents were gone.
    TAMREL_TRY(hostPathBelowRoot(path));
    TAMREL_ASSIGN(const FileInfo info, fileInfo(path));
    // A link is deleted itself, so the walk never enters what it leads to. Read-only files go too.
    if (info.isLink || !info.isDirectory()) return deleteFile(path, ReadOnlyFile::kAllow);
    TAMREL_ASSIGN(const std::vector<FileInfo> entries, listDirectory(path));
    // The first failure ends the walk; what was removed by then stays removed.
    for (const FileInfo& entry : entries) TAMREL_TRY(removeTree(joinPath(path, entry.name)));
    return removeDirectory(path);
}

Status deleteFile(std::string_view path, ReadOnlyFile readOnly) {
    TAMREL_ASSIGN(const HostPath hostPath, hostPathBelowRoot(path));
    // The guard lives until the function returns, so it is still held while the name is unlinked.
    TAMREL_ASSIGN(const Descriptor guard, base::guardAgainstUse(hostPath, path, readOnly));
    return base::unlinkOnHost(hostPath, path);
}

// Takes no guard and does not ask about read-only, unlike deleteFile; the caller has the file
// open.
Status deleteHeldFile(const File& file) {
    TAMREL_ASSIGN(const HostPath hostPath, hostPathBelowRoot(file.path()));
    return base::unlinkOnHost(hostPath, file.path());
}

Status linkFile(std::string_view from, std::string_view to) {
    // The new name is given to what a link leads to.
    TAMREL_ASSIGN(const HostPath source, toHostPath(from));
    // Only the refusal of a root matters here; the path it gives would be the link's own.
    TAMREL_TRY(hostPathBelowRoot(from));
    TAMREL_ASSIGN(const HostPath target, hostPathBelowRoot(to));
    TAMREL_TRY(base::passFaultSeam(to));
    const base::DirectoryChange change(target);
    // linkat fails if the new name exists, so nothing is ever replaced.
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return base::lastPathError(to, target);
    change.added();
    return {};
}

Status renameFile(std::string_view from, std::string_view to, IfExists ifExists, ReadOnlyFile readOnly) {
    TAMREL_ASSIGN(const HostPath source, hostPathBelowRoot(from));
    TAMREL_ASSIGN(const HostPath target, hostPathBelowRoot(to));
    // A missing source is reported under its own name, before any guard is taken and even if both
    // names are equal.
    if (!describeFile(source)) return base::lastPathError(from, source);
    if (source == target) return {};
    // A read-only source may be renamed; the caller's choice applies to the target that would be
    // replaced.
    TAMREL_ASSIGN(Descriptor sourceGuard, base::guardAgainstUse(source, from, ReadOnlyFile::kAllow));
    Descriptor targetGuard;
    if (ifExists == IfExists::kReplace) {
        TAMREL_ASSIGN(targetGuard, base::guardAgainstUse(target, to, readOnly));
    }
    struct stat held;
    // Without an open guard on the target there is no held file to replace, so a plain rename
    // does, with ifExists still deciding about a target that turns up meanwhile.
    if (!targetGuard.isOpen() || fstat(targetGuard.number(), &held) != 0) {
        const Status status = base::renameOnHost(source, target, ifExists, to);
        if (status.error() != Error::kAccessDenied || !sourceGuard.isOpen()) return status;
        // A file server may refuse to rename an open file, and then refuses while anybody else has it open.
        sourceGuard.close();
        return base::renameOnHost(source, target, ifExists, to);
    }
    // Handed over so that renameOntoHeld can let go of both files at the moment it needs; it
    // refers to the local guards, so it must not outlive this call.
    const auto release = [&] {
        sourceGuard.close();
        targetGuard.close();
    };
    // The identity comes from the guard's descriptor and not from the name, so it stays that of
    // the guarded file even if the name changes hands.
    return base::renameOntoHeld(source, target, base::idOf(held), release, to);
}

Result<DiskSpace> diskSpace(std::string_view path) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    struct statvfs status;
    if (statvfs(hostPath.c_str(), &status) != 0) return base::lastPathError(path, hostPath);
    // Free space is what unprivileged users may still take, without the reserved blocks. Both
    // counts are in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes.
    return DiskSpace{status.f_bavail * status.f_frsize, status.f_blocks * status.f_frsize};
}

}  // namespace tamrel
