#include "sharing.h"

#include <sys/stat.h>

#include "host.h"

namespace tamrel::base {
namespace {

constexpr std::uint64_t kAccessBytes = std::uint64_t{1} << 62;  // reads, writes
constexpr std::uint64_t kDenialBytes = kAccessBytes + 4;        // denies reading, denies writing

/// Of a pair of bytes, the first for reading and the second for writing.
ByteRange bytesFor(std::uint64_t pair, bool reading, bool writing) {
    return {pair + (reading ? 0 : 1), std::uint64_t{reading} + writing};
}

bool isClaimed(int descriptor, ByteRange range) {
    return findLock(descriptor, range, F_WRLCK).valueOr(std::nullopt).has_value();
}

}  // namespace

Error claimSharing(int descriptor, Access access, Deny deny) {
    const bool reads = access != Access::kWrite;
    const bool writes = access != Access::kRead;
    const bool deniesReading = deny == Deny::kRead || deny == Deny::kAll;
    const bool deniesWriting = deny == Deny::kWrite || deny == Deny::kAll;

    Error error = setLock(descriptor, bytesFor(kAccessBytes, reads, writes), F_RDLCK);
    if (error == Error::kNone)
        error = setLock(descriptor, bytesFor(kDenialBytes, deniesReading, deniesWriting), F_RDLCK);
    if (error == Error::kNotSupported) return Error::kNone;

    const bool isRefused = error != Error::kNone ||
                           isClaimed(descriptor, bytesFor(kDenialBytes, reads, writes)) ||
                           isClaimed(descriptor, bytesFor(kAccessBytes, deniesReading, deniesWriting));
    return isRefused ? Error::kSharingViolation : Error::kNone;
}

bool leadsTo(const HostPath& path, FileId id) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && idOf(status) == id;
}

Result<Descriptor> guardAgainstUse(const HostPath& path, std::string_view subject, ReadOnlyFile readOnly) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return Descriptor();
    if (readOnly == ReadOnlyFile::kRefuse && !(status.st_mode & S_IWUSR))
        return Status::about(subject, Error::kAccessDenied);

    Descriptor guard(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!guard.isOpen()) return errno == ENOENT ? Result<Descriptor>(Descriptor()) : lastError(subject);
    if (claimSharing(guard.number(), Access::kReadWrite, Deny::kAll) != Error::kNone)
        return Status::about(subject, Error::kSharingViolation);
    if (fstat(guard.number(), &status) != 0) return lastError(subject);
    if (!leadsTo(path, idOf(status))) return guardAgainstUse(path, subject, readOnly);
    return guard;
}

}  // namespace tamrel::base
