#include "sharing.h"

#include <sys/stat.h>

#include <optional>

#include "base/clock.h"
#include "host.h"
#include "machine_locks.h"
#include "renaming.h"

namespace tamrel::base {
namespace {

constexpr std::uint64_t kAccessBytes = std::uint64_t{1} << 62;  // reads, writes
constexpr std::uint64_t kDenialBytes = kAccessBytes + 4;        // denies reading, denies writing
constexpr ByteRange kAllClaims{kAccessBytes, 6};
constexpr ByteRange kGate{kAccessBytes + 8, 1};
/// Each open holds the gate only for a few calls, but each call is a round trip to a file server, and the
/// workstations of a site that start at once queue up there: a hundred opens over a slow link take seconds.
/// So an open waits as long as the engine waits for a lock by default before it calls the file in use.
constexpr std::int64_t kGateWaitMilliseconds = 60'000;

/// Of a pair of bytes, the first for reading and the second for writing.
ByteRange bytesFor(std::uint64_t pair, bool reading, bool writing) {
    return {pair + (reading ? 0 : 1), std::uint64_t{reading} + writing};
}

/// By trying to lock them exclusively, which an open that can write may do.
Error isFree(int descriptor, ByteRange range, bool& free) {
    const Error error = setLock(descriptor, range, F_WRLCK);
    free = error == Error::kNone;
    if (free) setLock(descriptor, range, F_UNLCK);
    return error == Error::kLockViolation ? Error::kNone : error;
}

/// Holds the gate for as long as it lives: exclusively for an open that can write, shared for one that
/// cannot, which still keeps the others out.
class Gate {
public:
    Gate(int descriptor, bool exclusive) : descriptor_(descriptor) {
        const short type = exclusive ? F_WRLCK : F_RDLCK;
        Backoff backoff(kGateWaitMilliseconds);
        do error_ = setLock(descriptor, kGate, type);
        while (error_ == Error::kLockViolation && backoff.wait());
    }
    ~Gate() {
        if (error_ == Error::kNone) setLock(descriptor_, kGate, F_UNLCK);
    }
    Error error() const { return error_; }

private:
    int descriptor_;
    Error error_;
};

/// Nobody locks the two bytes between the pairs, so an access range that ends with the byte of writing and a
/// denial range that begins with the byte that denies reading are tried or claimed as one, in one call.
std::optional<ByteRange> spanning(ByteRange access, ByteRange denial) {
    if (access.length == 0 || access.offset + access.length != kAccessBytes + 2 || denial.length == 0 ||
        denial.offset != kDenialBytes)
        return std::nullopt;
    return ByteRange{access.offset, denial.offset + denial.length - access.offset};
}

Error claimFirst(int descriptor, ByteRange access, ByteRange denial) {
    if (const std::optional<ByteRange> both = spanning(access, denial))
        return setLock(descriptor, *both, F_RDLCK);
    Error error = setLock(descriptor, access, F_RDLCK);
    if (error == Error::kNone) error = setLock(descriptor, denial, F_RDLCK);
    return error;
}

/// An open that denies nothing claims bytes below all that it tests, so one lock passes the gate and finds
/// no denial in its way at once, and one more leaves both after the claim: three calls where the general
/// way takes five, and such opens are nearly all. Nothing if that lock is refused, since the gate may be
/// busy or the denial one that this open does not mind; the general way tells these apart.
std::optional<Error> claimDenyingNothing(int descriptor, ByteRange ownAccess, ByteRange theirDenial) {
    const ByteRange gateAndDenials{theirDenial.offset, kGate.offset + kGate.length - theirDenial.offset};
    if (setLock(descriptor, gateAndDenials, F_WRLCK) != Error::kNone) return std::nullopt;
    const Error claimed = setLock(descriptor, ownAccess, F_RDLCK);
    setLock(descriptor, gateAndDenials, F_UNLCK);
    return claimed == Error::kNone ? Error::kNone : Error::kSharingViolation;
}

}  // namespace

Error claimSharing(int descriptor, Access access, Deny deny, bool canWrite) {
    const bool reads = access != Access::kWrite;
    const bool writes = access != Access::kRead;
    const bool deniesReading = deny == Deny::kRead || deny == Deny::kAll;
    const bool deniesWriting = deny == Deny::kWrite || deny == Deny::kAll;
    const ByteRange ownAccess = bytesFor(kAccessBytes, reads, writes);
    const ByteRange ownDenial = bytesFor(kDenialBytes, deniesReading, deniesWriting);
    const ByteRange theirDenial = bytesFor(kDenialBytes, reads, writes);
    const ByteRange theirAccess = bytesFor(kAccessBytes, deniesReading, deniesWriting);

    if (canWrite && deny == Deny::kNone)
        if (const std::optional<Error> claimed = claimDenyingNothing(descriptor, ownAccess, theirDenial))
            return *claimed;

    const Gate gate(descriptor, canWrite);
    if (gate.error() == Error::kNotSupported) return Error::kNone;
    if (gate.error() != Error::kNone) return Error::kSharingViolation;

    if (canWrite) {
        // Tried before this open claims anything, since a lock test of its own bytes would meet its own lock.
        bool denialFree = true;
        bool accessFree = true;
        if (const std::optional<ByteRange> both = spanning(theirAccess, theirDenial)) {
            if (isFree(descriptor, *both, accessFree) != Error::kNone || !accessFree)
                return Error::kSharingViolation;
        } else if (isFree(descriptor, theirDenial, denialFree) != Error::kNone || !denialFree ||
                   isFree(descriptor, theirAccess, accessFree) != Error::kNone || !accessFree) {
            return Error::kSharingViolation;
        }
        return claimFirst(descriptor, ownAccess, ownDenial) == Error::kNone ? Error::kNone
                                                                            : Error::kSharingViolation;
    }
    // An open that can only read cannot test by locking, and has only the host's test. The gate keeps the
    // opens that can write out meanwhile, and two of these that come at once may both be refused.
    if (claimFirst(descriptor, ownAccess, ownDenial) != Error::kNone) return Error::kSharingViolation;
    const auto isClaimed = [&](ByteRange range) {
        return findLock(descriptor, range, F_WRLCK).valueOr(std::nullopt).has_value();
    };
    return isClaimed(theirDenial) || isClaimed(theirAccess) ? Error::kSharingViolation : Error::kNone;
}

bool isOpenAnywhere(const HostPath& path) {
    const Descriptor file = openHostFile(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return file.isOpen() && isBarredByOthers(file.number(), kAllClaims, true);
}

bool leadsTo(const HostPath& path, FileId id) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && idOf(status) == id;
}

Descriptor openForLocking(const HostPath& path, int flags) {
    Descriptor file = openHostFile(path, O_RDWR | flags);
    if (!file.isOpen() && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        file = openHostFile(path, O_RDONLY | flags);
    return file;
}

Result<Descriptor> guardAgainstUse(const HostPath& path, std::string_view subject, ReadOnlyFile readOnly) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 &&
        (errno != ENOENT || !recoverReplacement(path) || lstat(path.c_str(), &status) != 0))
        return Descriptor();
    if (!S_ISREG(status.st_mode)) return Descriptor();
    if (readOnly == ReadOnlyFile::kRefuse && !(status.st_mode & S_IWUSR))
        return Status::about(subject, Error::kAccessDenied);

    Descriptor guard = openForLocking(path, O_CLOEXEC | O_NONBLOCK);
    if (!guard.isOpen()) return errno == ENOENT ? Result<Descriptor>(Descriptor()) : lastError(subject);
    const bool canWrite = (fcntl(guard.number(), F_GETFL) & O_ACCMODE) == O_RDWR;
    if (claimSharing(guard.number(), Access::kReadWrite, Deny::kAll, canWrite) != Error::kNone)
        return Status::about(subject, Error::kSharingViolation);
    if (fstat(guard.number(), &status) != 0) return lastError(subject);
    if (!leadsTo(path, idOf(status))) return guardAgainstUse(path, subject, readOnly);
    return guard;
}

}  // namespace tamrel::base
