#include "base/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/faults.h"
#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
#include "host.h"
#include "host_names.h"
#include "machine_locks.h"
#include "renaming.h"
#include "sharing.h"

namespace tamrel {
namespace {

/// Even a writer opens for reading, which the shared locks of the sharing modes need. O_NONBLOCK keeps a
/// pipe from hanging the open before it is refused.
int hostFlags(OpenMode mode) {
    const int creation = mode.creation == Creation::kOpenExisting ? 0
                         : mode.creation == Creation::kCreateNew  ? O_CREAT | O_EXCL
                                                                  : O_CREAT;
    return (mode.access == Access::kRead ? O_RDONLY : O_RDWR) | creation | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
}

Descriptor openOnHost(const HostPath& path, OpenMode mode) {
    const mode_t permissions = mode.ownerOnly ? 0600 : 0666;
    const auto open = [&] { return base::openHostFile(path, hostFlags(mode), permissions); };
    // A reader's locks are tried on an open that could write, where the host allows it.
    if (mode.access == Access::kRead && mode.creation == Creation::kOpenExisting)
        return base::openForLocking(path, hostFlags(mode) & ~O_ACCMODE);
    if (mode.creation == Creation::kOpenExisting) return open();
    const base::DirectoryChange change(path);
    const bool isNew = mode.creation == Creation::kCreateNew || access(path.c_str(), F_OK) != 0;
    Descriptor descriptor = open();
    if (!descriptor.isOpen()) return descriptor;
    change.added();
    if (isNew && !mode.ownerOnly) base::shareWithGroup(path);
    return descriptor;
}

std::uint64_t endOf(ByteRange range) {
    return range.offset + range.length;
}

bool overlap(ByteRange a, ByteRange b) {
    return a.offset < endOf(b) && b.offset < endOf(a);
}

bool lies(ByteRange inner, ByteRange outer) {
    return outer.offset <= inner.offset && endOf(inner) <= endOf(outer);
}

short lockType(LockKind kind) {
    return kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
}

Status transferError(std::string_view subject, Error fault) {
    const Error error = base::errorFromErrno(errno);
    return Status::about(subject, error == Error::kGeneralFailure ? fault : error);
}

}  // namespace

Result<File> File::open(std::string_view path, OpenMode mode) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    return openAt(hostPath, path, mode);
}

Result<File> File::openAt(const HostPath& hostPath, std::string_view path, OpenMode mode, bool announced) {
    File file;
    file.writable_ = mode.access != Access::kRead;
    TAMREL_ASSIGN(file.path_, fullPath(path));
    // A replacement that died may have left the name missing, which a new file must not take.
    const bool mayCreate =
        mode.creation == Creation::kOpenOrCreate || mode.creation == Creation::kCreateAlways;
    if (mayCreate) base::recoverReplacement(hostPath);
    file.descriptor_ = openOnHost(hostPath, mode);
    if (!file.isOpen() && errno == ENOENT && base::recoverReplacement(hostPath))
        file.descriptor_ = openOnHost(hostPath, mode);
    if (!file.isOpen()) return base::lastPathError(path, hostPath);

    struct stat status;
    if (fstat(file.descriptor(), &status) != 0) return base::lastError(path);
    const bool isReadOnly = !(status.st_mode & S_IWUSR);  // The host would let root write to it.
    if (!S_ISREG(status.st_mode) || (file.writable_ && isReadOnly))
        return Status::about(path, Error::kAccessDenied);
    file.id_ = base::idOf(status);

    // Only a reader's open may have had to do without writing.
    file.lockable_ = file.writable_ || (fcntl(file.descriptor(), F_GETFL) & O_ACCMODE) == O_RDWR;
    if (!announced) return file;
    if (const Error error = base::claimSharing(file.descriptor(), mode.access, mode.deny, file.lockable_);
        error != Error::kNone)
        return Status::about(path, error);
    // Between the open and the claim, somebody may have replaced or deleted the file.
    if (!base::leadsTo(hostPath, file.id_)) return open(path, mode);
    if (mode.creation == Creation::kCreateAlways) TAMREL_TRY(file.resize(0));
    return file;
}

Result<File> File::createUnique(std::string_view directory, std::string_view prefix,
                                std::string_view extension, bool ownerOnly) {
    TAMREL_ASSIGN(const HostPath hostDirectory, toHostPath(directory));
    return createUniqueIn(hostDirectory, directory, prefix, extension, ownerOnly);
}

Result<File> File::createUniqueIn(const HostPath& hostDirectory, std::string_view directory,
                                  std::string_view prefix, std::string_view extension, bool ownerOnly,
                                  bool announced) {
    constexpr std::size_t kStemLength = 8;
    constexpr std::size_t kLongestPrefix = 4;
    constexpr int kAttempts = 100;
    for (int attempt = 1;; ++attempt) {
        const std::string stem = formatText("%s%08lX", prefix.substr(0, kLongestPrefix), randomNumber());
        const std::string name = withExtension(stem.substr(0, kStemLength), extension);
        const std::optional<std::string> hostName = base::toHostName(name);
        if (!hostName) return Status::about(name, Error::kInvalidName);
        Result<File> file =
            openAt(hostDirectory / *hostName, joinPath(directory, name),
                   {Access::kReadWrite, Deny::kNone, Creation::kCreateNew, ownerOnly}, announced);
        if (file.error() != Error::kAlreadyExists || attempt == kAttempts) return file;
    }
}

bool File::isBarred(std::uint64_t offset, std::size_t length, bool writing) const {
    if (!emulatedFileServer().mandatoryLocks || length == 0) return false;
    const ByteRange range{offset, length};
    const auto ownShared = [&](const HeldLock& lock) {
        return lock.kind == LockKind::kShared && overlap(lock.range, range);
    };
    return (writing && std::ranges::any_of(locks_, ownShared)) ||
           base::isBarredByOthers(descriptor(), range, writing);
}

Result<std::size_t> File::readAt(std::uint64_t offset, ByteSpan buffer) const {
    if (isBarred(offset, buffer.size(), false)) return Status::about(path_, Error::kAccessDenied);
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = base::retryIfInterrupted(
            [&] { return pread(descriptor(), buffer.data() + done, buffer.size() - done, offset + done); });
        if (count < 0) return transferError(path_, Error::kReadFault);
        if (count == 0) break;
        done += count;
    }
    return done;
}

Status File::readExactlyAt(std::uint64_t offset, ByteSpan buffer) const {
    TAMREL_ASSIGN(const std::size_t count, readAt(offset, buffer));
    return count == buffer.size() ? Status() : Status::about(path_, Error::kEndOfFile);
}

Status File::writeAt(std::uint64_t offset, ByteView bytes) {
    if (isOpen() && !writable_) return Status::about(path_, Error::kAccessDenied);
    TAMREL_TRY(base::passFaultSeam(path_));
    if (isBarred(offset, bytes.size(), true)) return Status::about(path_, Error::kAccessDenied);
    while (!bytes.empty()) {
        const ssize_t count = base::retryIfInterrupted(
            [&] { return pwrite(descriptor(), bytes.data(), bytes.size(), offset); });
        if (count < 0) return transferError(path_, Error::kWriteFault);
        bytes = bytes.subspan(count);
        offset += count;
    }
    return {};
}

Result<std::size_t> File::read(ByteSpan buffer) {
    Result<std::size_t> count = readAt(position_, buffer);
    if (count) position_ += *count;
    return count;
}

Status File::write(ByteView bytes) {
    TAMREL_TRY(writeAt(position_, bytes));
    position_ += bytes.size();
    return {};
}

Result<std::uint64_t> File::size() const {
    struct stat status;
    if (fstat(descriptor(), &status) != 0) return base::lastError(path_);
    return static_cast<std::uint64_t>(status.st_size);
}

Status File::resize(std::uint64_t size) {
    TAMREL_TRY(base::passFaultSeam(path_));
    if (base::retryIfInterrupted([&] { return ftruncate(descriptor(), size); }) != 0)
        return transferError(path_, Error::kWriteFault);
    return {};
}

Status File::sync() {
    TAMREL_TRY(base::passFaultSeam(path_));
    return fdatasync(descriptor()) == 0 ? Status() : transferError(path_, Error::kWriteFault);
}

void File::setModifiedTime(UnixTime time, std::uint32_t nanoseconds) {
    const timespec times[] = {{.tv_nsec = UTIME_OMIT}, {time, nanoseconds}};
    futimens(descriptor(), times);
}

void File::setReadOnly(bool readOnly) {
    struct stat status;
    if (fstat(descriptor(), &status) != 0) return;
    const mode_t mode = base::withReadOnly(status.st_mode, readOnly);
    if (mode != status.st_mode) fchmod(descriptor(), mode & ALLPERMS);
}

void File::takeModeOf(const File& model) {
    if (struct stat status; fstat(model.descriptor(), &status) == 0)
        fchmod(descriptor(), status.st_mode & ACCESSPERMS);
}

void base::copyOwnerAndMode(const struct stat& model, const File& file) {
    [[maybe_unused]] const bool keptOwner = fchown(file.descriptor(), model.st_uid, model.st_gid) == 0 ||
                                            fchown(file.descriptor(), -1, model.st_gid) == 0;
    fchmod(file.descriptor(), model.st_mode & ACCESSPERMS);
}

mode_t base::withReadOnly(mode_t mode, bool readOnly) {
    return readOnly ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
}

bool File::holdsAnyOf(ByteRange range) const {
    return std::ranges::any_of(locks_, [&](const HeldLock& lock) { return overlap(lock.range, range); });
}

void File::forget(ByteRange range) {
    // Every unlock comes here.
    base::cutOut(locks_, range);
}

bool File::stacksLocks() const {
    // The files whose locks this machine takes first are those of SMB shares.
    return emulatedFileServer().mandatoryLocks || base::locksOnMachine(descriptor());
}

Status File::tryLock(ByteRange range, LockKind kind) {
    if (range.length == 0) return {};
    const auto same = [&](const HeldLock& lock) {
        return lock.range.offset == range.offset && lock.range.length == range.length && lock.kind == kind;
    };
    if (std::ranges::any_of(locks_, same)) return {};
    if (kind == LockKind::kExclusive && !writable_) return Status::about(path_, Error::kAccessDenied);
    const bool overlapsOwn = holdsAnyOf(range);
    // An SMB server stacks the new lock on the old one, and its own lock is in its way.
    if (overlapsOwn && stacksLocks()) return Status::about(path_, Error::kLockViolation);
    const Error error = overlapsOwn ? base::setLock(descriptor(), range, lockType(kind))
                                    : base::setNewLock(descriptor(), range, lockType(kind));
    if (error != Error::kNone) return error;
    if (overlapsOwn) forget(range);
    locks_.push_back({range, kind});
    return {};
}

Status File::unlock(ByteRange range) {
    const auto isCut = [&](const HeldLock& lock) {
        return overlap(lock.range, range) && !lies(lock.range, range);
    };
    // An SMB server would keep the whole lock.
    if (stacksLocks() && std::ranges::any_of(locks_, isCut))
        return Status::about(path_, Error::kLockViolation);
    // One call for all of them, which a file server takes in one round trip: from the first to the last
    // byte of this open's locks inside the range. What lies between them is held by nobody here.
    std::uint64_t first = endOf(range);
    std::uint64_t end = range.offset;
    for (const HeldLock& lock : locks_) {
        if (!overlap(lock.range, range)) continue;
        first = std::min(first, std::max(lock.range.offset, range.offset));
        end = std::max(end, std::min(endOf(lock.range), endOf(range)));
    }
    if (first >= end) return {};
    forget(range);
    return base::setLock(descriptor(), {first, end - first}, F_UNLCK);
}

Result<bool> File::isLockedByOther(ByteRange range, LockKind kind) const {
    // Learnt by trying, not from the host's lock test: over SMB that test sees nothing of the other
    // programs of this workstation, and asked about a range that this open holds it leaves this open's
    // exclusive lock a shared one. What this open holds itself is not tried, as nobody else can hold it but
    // a sharer of its shared lock. An open that may not lock exclusively tries a shared lock, which every
    // exclusive holder refuses; only for the sharers, which no try of its own can find, is the host's test
    // asked as well, which may miss them but finds none that are not there.
    const bool looksForSharers = kind == LockKind::kExclusive && !lockable_;
    const short type = kind == LockKind::kExclusive && lockable_ ? F_WRLCK : F_RDLCK;
    std::vector<ByteRange> own;
    for (const HeldLock& lock : locks_)
        if (overlap(lock.range, range)) own.push_back(lock.range);
    std::ranges::sort(own, {}, &ByteRange::offset);
    std::uint64_t next = range.offset;
    own.push_back({endOf(range), 0});
    for (const ByteRange held : own) {
        if (next < held.offset) {
            const ByteRange part{next, std::min(held.offset, endOf(range)) - next};
            const Error error = base::setNewLock(descriptor(), part, type);
            if (error == Error::kLockViolation) return true;
            if (error != Error::kNone) return Status::about(path_, error);
            base::setLock(descriptor(), part, F_UNLCK);
            if (looksForSharers && base::findLock(descriptor(), part, F_WRLCK).valueOr(std::nullopt))
                return true;
        }
        next = std::max(next, endOf(held));
    }
    return false;
}

Result<Bytes> readFile(std::string_view path, std::size_t sizeLimit) {
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(path));
    return base::readHostFile(hostPath, path, sizeLimit);
}

Result<std::string> readTextFile(std::string_view path) {
    TAMREL_ASSIGN(const Bytes contents, readFile(path));
    return std::string(asText(contents));
}

Status writeFile(std::string_view path, ByteView contents) {
    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(path));
    TAMREL_TRY(replacement.file().write(contents));
    return replacement.commit();
}

Status appendToFile(std::string_view path, std::string_view text) {
    TAMREL_ASSIGN(File file, File::open(path, {Access::kWrite, Deny::kNone, Creation::kOpenOrCreate}));
    // With O_APPEND the host ignores the offset, and keeps the texts of several writers whole.
    if (fcntl(file.descriptor(), F_SETFL, O_APPEND) != 0) return base::lastError(path);
    return file.write(asBytes(text));
}

}  // namespace tamrel
