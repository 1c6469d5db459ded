#include "host.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/faults.h"
#include "base/text.h"
#include "machine_locks.h"
#include "renaming.h"

namespace tamrel::base {

Error errorFromErrno(int number) {
    switch (number) {
    case ENOENT: return Error::kFileNotFound;
    case ENOTDIR:
    case ELOOP: return Error::kPathNotFound;
    case EMFILE:
    case ENFILE: return Error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO: return Error::kAccessDenied;
    case EBADF: return Error::kInvalidHandle;
    case ENOMEM: return Error::kOutOfMemory;
    case ENOEXEC: return Error::kBadFormat;
    case EXDEV: return Error::kNotSameDevice;
    case EBUSY:
    case ETXTBSY: return Error::kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Error::kDiskFull;
    case ENOLCK:
    case ENOSYS:
    case EOPNOTSUPP: return Error::kNotSupported;
    case EEXIST: return Error::kAlreadyExists;
    case EINVAL: return Error::kInvalidArgument;
    case ENOTEMPTY: return Error::kNotEmpty;
    case ENAMETOOLONG: return Error::kTooLong;
    default: return Error::kGeneralFailure;
    }
}

Status lastPathError(std::string_view subject, const HostPath& path) {
    const Error error = errorFromErrno(errno);
    const bool lacksDirectory = error == Error::kFileNotFound && !isHostDirectory(parentOf(path));
    return Status::about(subject, lacksDirectory ? Error::kPathNotFound : error);
}

HostPath parentOf(const HostPath& path) {
    const std::size_t slash = path.native.rfind('/');
    if (slash == std::string::npos) return {"."};
    return {path.native.substr(0, slash == 0 ? 1 : slash)};
}

HostPath absolute(const HostPath& path) {
    HostPath result{"/"};
    char current[PATH_MAX];
    if (!path.native.starts_with('/') && getcwd(current, sizeof current)) result = {current};
    for (const std::string& name : splitWords(path.native, "/")) {
        if (name == "..")
            result = parentOf(result);
        else if (name != ".")
            result = result / name;
    }
    return result;
}

HostPath canonical(const HostPath& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? HostPath{resolved} : path;
}

bool isHostDirectory(const HostPath& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Status createHostDirectories(const HostPath& path, mode_t mode) {
    if (isHostDirectory(path)) return {};
    if (const HostPath parent = parentOf(path); parent != path) TAMREL_TRY(createHostDirectories(parent));
    if (mkdir(path.c_str(), mode) == 0) return {};
    const Status failure = lastError(utf8ToAnsi(path.native));
    return isHostDirectory(path) ? Status() : failure;
}

void shareWithGroup(const HostPath& newEntry) {
    constexpr mode_t kShared = S_ISGID | S_IWGRP;
    constexpr int kOwnerToGroup = 3;
    struct stat status;
    if (stat(parentOf(newEntry).c_str(), &status) != 0 || (status.st_mode & (kShared | S_ISVTX)) != kShared)
        return;
    // Others can write here, so a link that one of them has put in the entry's place is not followed.
    const Descriptor entry = openHostFile(newEntry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fstat(entry.number(), &status) == 0)
        fchmod(entry.number(), (status.st_mode & ALLPERMS) | (status.st_mode & S_IRWXU) >> kOwnerToGroup);
}

Result<std::vector<std::string>> listHostDirectory(const HostPath& path) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path.c_str()), closedir);
    if (!directory) return errno == ENOENT ? Error::kPathNotFound : errorFromErrno(errno);
    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* const entry = readdir(directory.get());
        if (!entry) break;
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    }
    if (errno != 0) return errorFromErrno(errno);
    return names;
}

Result<Bytes> readHostFile(const HostPath& path, std::string_view subject, std::size_t sizeLimit) {
    const auto open = [&] { return openHostFile(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); };
    Descriptor file = open();
    if (!file.isOpen() && errno == ENOENT && recoverReplacement(path)) file = open();
    if (!file.isOpen()) return lastPathError(subject, path);
    struct stat status;
    if (fstat(file.number(), &status) != 0) return lastError(subject);
    if (!S_ISREG(status.st_mode)) return Status::about(subject, Error::kAccessDenied);
    if (static_cast<std::uint64_t>(status.st_size) > sizeLimit)
        return Status(Error::kOutOfMemory, std::string(subject) + ": The file is too large");

    if (emulatedFileServer().mandatoryLocks &&
        isBarredByOthers(file.number(), {0, static_cast<std::uint64_t>(status.st_size)}, false))
        return Status::about(subject, Error::kAccessDenied);
    Bytes contents(status.st_size);
    std::size_t filled = 0;
    while (filled < contents.size()) {
        const ssize_t count = retryIfInterrupted(
            [&] { return read(file.number(), contents.data() + filled, contents.size() - filled); });
        if (count < 0) return Status::about(subject, Error::kReadFault);
        if (count == 0) break;
        filled += count;
    }
    contents.resize(filled);
    return contents;
}

FileId idOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

namespace {

struct flock describeLock(ByteRange range, short type) {
    return {.l_type = type,
            .l_whence = SEEK_SET,
            .l_start = static_cast<off_t>(range.offset),
            .l_len = static_cast<off_t>(range.length)};
}

}  // namespace

namespace {

/// The locks that an emulated server kept after the client had refused them.
struct StrayLock {
    int descriptor;
    ByteRange range;
    short type;
};
std::vector<StrayLock>& strayLocks() {
    static auto& locks = *new std::vector<StrayLock>;
    return locks;
}

bool overlaps(ByteRange a, ByteRange b) {
    return a.offset < b.offset + b.length && b.offset < a.offset + a.length;
}

/// Whether a stray lock bars this one; an unlock ends the strays of its open that lie inside its range.
bool isBarredByStray(int descriptor, ByteRange range, short type) {
    std::vector<StrayLock>& strays = strayLocks();
    if (!emulatedFileServer().refusedLocksStay) {
        strays.clear();
        return false;
    }
    if (type == F_UNLCK) {
        std::erase_if(strays, [&](const StrayLock& stray) {
            return stray.descriptor == descriptor && range.offset <= stray.range.offset &&
                   stray.range.offset + stray.range.length <= range.offset + range.length;
        });
        return false;
    }
    return std::ranges::any_of(strays, [&](const StrayLock& stray) {
        return overlaps(stray.range, range) && (stray.type == F_WRLCK || type == F_WRLCK);
    });
}

/// The host's answer to a lock or unlock: 0 or an errno value. A stray lock of an emulated server is in the
/// way as the server's own refusal, and only an unlock that reaches the server ends it.
int lockOnHost(int descriptor, ByteRange range, short type) {
    return lockThroughMachine(descriptor, range, type, [&](short asked) {
        if (isBarredByStray(descriptor, range, asked)) return EACCES;
        struct flock lock = describeLock(range, asked);
        if (retryIfInterrupted([&] { return fcntl(descriptor, F_OFD_SETLK, &lock); }) == 0) return 0;
        const int error = errno;
        if ((error == EAGAIN || error == EACCES) && asked != F_UNLCK && emulatedFileServer().refusedLocksStay)
            strayLocks().push_back({descriptor, range, asked});
        return error;
    });
}

Error lockError(int descriptor, int error) {
    if (error == 0) return Error::kNone;
    if (error == EAGAIN || error == EACCES) return Error::kLockViolation;
    return error == EBADF && descriptor >= 0 ? Error::kAccessDenied : errorFromErrno(error);
}

}  // namespace

Error setLock(int descriptor, ByteRange range, short type) {
    if (range.length == 0) return Error::kNone;  // The host would take it for "to the end".
    return lockError(descriptor, lockOnHost(descriptor, range, type));
}

Error setNewLock(int descriptor, ByteRange range, short type) {
    if (range.length == 0) return Error::kNone;
    const int error = lockOnHost(descriptor, range, type);
    // Over SMB the kernel's client asks the server first and its own table of this machine's locks next;
    // where only that table refuses (EAGAIN, where the server's own refusal is EACCES), the server may have
    // granted the lock, and it keeps it for this open, refusing an exclusive lock on it even to this open.
    // The open holds nothing in the range, so the unlock drops nothing of its own. A refusal that cannot
    // have granted anything is not followed by one: over SMB each unlock waits for the other lock calls of
    // this machine on the file. Where the file's locks are taken on this machine first, the lock call has
    // undone such a lock already, and a refusal of the machine's lock file sent nothing to the server.
    if (error == EAGAIN && !locksOnMachine(descriptor)) lockOnHost(descriptor, range, F_UNLCK);
    return lockError(descriptor, error);
}

namespace {

Result<std::optional<ByteRange>> findLockOnHost(int descriptor, ByteRange range, short type) {
    if (range.length == 0) return std::optional<ByteRange>();
    struct flock lock = describeLock(range, type);
    if (retryIfInterrupted([&] { return fcntl(descriptor, F_OFD_GETLK, &lock); }) != 0)
        return errorFromErrno(errno);
    if (lock.l_type == F_UNLCK) return std::optional<ByteRange>();
    const off_t length = lock.l_len != 0 ? lock.l_len : LLONG_MAX - lock.l_start;
    return std::optional(
        ByteRange{static_cast<std::uint64_t>(lock.l_start), static_cast<std::uint64_t>(length)});
}

}  // namespace

Result<std::optional<ByteRange>> findLock(int descriptor, ByteRange range, short type) {
    // The other programs of this machine are seen where they lock here first, whatever the server says.
    if (std::optional<ByteRange> found = findMachineLock(descriptor, range, type)) return found;
    if (emulatedFileServer().lockTestsSeeNothing) return std::optional<ByteRange>();
    return findLockOnHost(descriptor, range, type);
}

bool isBarredByOthers(int descriptor, ByteRange range, bool writing) {
    return findLockOnHost(descriptor, range, writing ? F_WRLCK : F_RDLCK).valueOr(std::nullopt).has_value();
}

}  // namespace tamrel::base
