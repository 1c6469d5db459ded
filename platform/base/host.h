#pragma once

// What the files of this library share, below its interface.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/drives.h"
#include "base/file.h"
#include "base/status.h"

namespace tamrel {
struct FileInfo;
}

namespace tamrel::base {

Error errorFromErrno(int number);

/// The status for the errno of a call that has just failed.
inline Status lastError(std::string_view subject) {
    return Status::about(subject, errorFromErrno(errno));
}

/// The same for a call on a path; it tells a missing directory from a missing file.
Status lastPathError(std::string_view subject, const HostPath& path);

/// A host path with what the search for its spelling has seen there, which spares the caller a second look.
struct Location {
    HostPath path;
    std::optional<struct stat> entry;  ///< A link is not followed.
    Error error = Error::kNone;        ///< Why there is no entry.
};
/// Whether a link at the end of a path is followed: only what works on the entry itself, such as deleting,
/// renaming or describing it, keeps it. Either way, what the path reaches must lie on its drive.
enum class LastLink { kFollow, kKeep };
/// The same path as toHostPath() gives.
Result<Location> locate(std::string_view path, LastLink last = LastLink::kFollow);
/// As fileInfo() describes what was found there.
FileInfo describeLocated(const Location& location);

template <typename Call>
auto retryIfInterrupted(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

HostPath parentOf(const HostPath& path);
/// From the root, without "." and "..". Links are not resolved.
HostPath absolute(const HostPath& path);
/// With links resolved, if the path exists.
HostPath canonical(const HostPath& path);
bool isHostDirectory(const HostPath& path);
Status createHostDirectories(const HostPath& path, mode_t mode = 0777);
/// The names in a directory, without "." and "..". Leaves errno set when it fails.
Result<std::vector<std::string>> listHostDirectory(const HostPath& path);
Result<Bytes> readHostFile(const HostPath& path, std::string_view subject, std::size_t sizeLimit);
FileId idOf(const struct stat& status);

/// Only root may give a file away, and anybody else keeps at least the group where the host allows it.
void copyOwnerAndMode(const struct stat& model, const File& file);
/// In a directory that a group shares (set-group-ID, writable by the group, not sticky), gives that group the
/// owner's rights to a new entry, whatever the umask. Without them its maker would lock the others out.
void shareWithGroup(const HostPath& newEntry);
/// A read-only file can be written by nobody, any other at least by its owner.
mode_t withReadOnly(mode_t mode, bool readOnly);

/// Counts one write for injectFault(), and fails or dies if its turn has come.
enum class WriteKind { kChange, kDeletion };
Status passFaultSeam(std::string_view subject, WriteKind kind = WriteKind::kChange);
/// What emulateMountTable() was given; empty if nothing.
const std::string& emulatedMountTable();

/// Takes a range out of a list of held locks (of anything with a `range`), in place: only a lock that the
/// range cuts leaves pieces, each like the lock it was cut from.
template <typename Lock>
void cutOut(std::vector<Lock>& locks, ByteRange range) {
    const std::uint64_t end = range.offset + range.length;
    std::vector<Lock> pieces;
    std::erase_if(locks, [&](const Lock& lock) {
        const std::uint64_t lockEnd = lock.range.offset + lock.range.length;
        if (lock.range.offset >= end || range.offset >= lockEnd) return false;
        if (lock.range.offset < range.offset) {
            pieces.push_back(lock);
            pieces.back().range = {lock.range.offset, range.offset - lock.range.offset};
        }
        if (end < lockEnd) {
            pieces.push_back(lock);
            pieces.back().range = {end, lockEnd - end};
        }
        return true;
    });
    locks.insert(locks.end(), pieces.begin(), pieces.end());
}

/// Sets (F_RDLCK, F_WRLCK) or clears (F_UNLCK) a lock of the open file description.
Error setLock(int descriptor, ByteRange range, short type);
/// Sets a lock on a range of which the open file description holds nothing, and leaves nothing there when
/// it is refused.
Error setNewLock(int descriptor, ByteRange range, short type);
/// The host's lock test, which sees nothing when a file server is emulated.
Result<std::optional<ByteRange>> findLock(int descriptor, ByteRange range, short type);
/// For an emulated file server: whether another open holds a lock that would bar this read or write.
bool isBarredByOthers(int descriptor, ByteRange range, bool writing);

/// Forgets mappings, current directories and what was read from the settings.
void resetDrives();

}  // namespace tamrel::base
