#include "machine_locks.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/clock.h"
#include "base/faults.h"
#include "base/format.h"
#include "base/text.h"
#include "file_server.h"
#include "host.h"

namespace tamrel::base {
namespace {

/// The flags that an open may be made with instead and then set back, since they change nothing until the
/// first write. The SMB client tells opens apart by all their flags.
constexpr int kVariations[] = {0, O_APPEND, O_NONBLOCK, O_APPEND | O_NONBLOCK};
/// What open(2) acts on and then forgets, and what describes the descriptor, not the open.
constexpr int kForgotten = O_CREAT | O_EXCL | O_TRUNC | O_NOCTTY | O_CLOEXEC;

/// Every program that has a machine lock file open holds a shared lock on this byte, beyond any other. Who
/// closes it last deletes it; who opens it makes sure it has not been deleted meanwhile.
constexpr off_t kPresence = LLONG_MAX - 1;

struct HeldLock {
    ByteRange range;
    short type;
};

std::uint64_t endOf(ByteRange range) {
    return range.offset + range.length;
}

/// Of the range, what lies below the presence byte.
std::optional<ByteRange> belowPresence(ByteRange range) {
    const auto limit = static_cast<std::uint64_t>(kPresence);
    if (range.offset >= limit) return std::nullopt;
    return ByteRange{range.offset, std::min(range.length, limit - range.offset)};
}

/// An open of a file whose locks are taken on this machine first.
struct MachineOpen {
    FileId id;
    HostPath path;  ///< As it was opened.
    int flags = 0;  ///< As the SMB client compares them.
    pid_t owner = getpid();
    bool parked = false;  ///< Its owner has closed it.
    int lockFile = -1;    ///< This open's own open of the machine's lock file, from its first lock on.
    std::vector<HeldLock> held;

    bool sharesHandleWith(const MachineOpen& other) const { return id == other.id && flags == other.flags; }
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<int, MachineOpen> opens;
    std::map<dev_t, bool> smbDevices;
};

Registry& registry() {
    static auto& known = *new Registry;
    return known;
}

/// Named by the device and inode of the file as it is opened, the device being the mount's. Two mounts of one
/// share show a file under two devices, and so with two lock files, which is safe: the SMB client gives the
/// opens of one file a handle to share only within one mount. Through a second mount of the share, with
/// nosharesock or without it and with other options, a lock that an open through the first held was refused
/// at the server even to an open of the same program with the same flags (Linux 6.1 against Samba).
HostPath lockFilePath(FileId id) {
    return machineLockDirectory() / formatText("tamrel-%x-%x.lock", id.device, id.inode);
}

int setOwnLock(int file, ByteRange range, short type, int command = F_OFD_SETLK) {
    struct flock lock {
        .l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(range.offset),
        .l_len = static_cast<off_t>(range.length)
    };
    return retryIfInterrupted([&] { return fcntl(file, command, &lock); }) == 0 ? 0 : errno;
}

constexpr ByteRange kPresenceByte{static_cast<std::uint64_t>(kPresence), 1};

/// Deletes a lock file that nobody has open, as a program that was killed leaves it.
void deleteIfUnused(const HostPath& path) {
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) return;
    deleteUnusedLockFile(file, path);
    ::close(file);
}

/// Once a process, before its first lock file: so many of those left behind go. Called under the
/// registry's lock.
void sweepLockFiles() {
    constexpr int kSwept = 64;
    static pid_t sweeper = 0;
    if (sweeper == getpid()) return;
    sweeper = getpid();
    {
        const Result<std::vector<std::string>> names = listHostDirectory(machineLockDirectory());
        int swept = 0;
        for (const std::string& name : names.valueOr({})) {
            if (!name.starts_with("tamrel-") || !name.ends_with(".lock")) continue;
            if (++swept > kSwept) break;
            deleteIfUnused(machineLockDirectory() / name);
        }
    }
}

/// Waits for the presence byte while its last user deletes the file, which takes a moment; a program that
/// held it longer would keep this one waiting with every thread behind it, and its lock file is given up.
bool takePresence(int file) {
    constexpr int kTries = 200;
    constexpr std::int64_t kPauseMicroseconds = 5000;
    for (int tries = 0; tries < kTries; ++tries) {
        if (setOwnLock(file, kPresenceByte, F_RDLCK) == 0) return true;
        sleepRealMicroseconds(kPauseMicroseconds);
    }
    return false;
}

/// Makes the lock file where it is missing, open to all users of the machine from the first: one that its
/// maker was killed before widening would keep the others out, and their programs could not lock the file.
/// Whoever comes first makes it, for all of them.
int makeLockFile(const HostPath& path, int flags) {
    const int made = retryIfInterrupted(
        [&] { return ::open(parentOf(path).c_str(), (flags & ~O_NOFOLLOW) | O_TMPFILE, 0666); });
    if (made < 0) {
        // A folder that cannot hold a file without a name.
        const int file =
            retryIfInterrupted([&] { return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666); });
        if (file >= 0) fchmod(file, 0666);
        return file;
    }
    fchmod(made, 0666);
    const std::string self = formatText("/proc/self/fd/%d", made);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return made;
    const int error = errno;
    ::close(made);
    errno = error;
    return -1;
}

/// The open lock file, or -1 with error set: EAGAIN where its last user is deleting it and held on too long,
/// else why it could not be opened.
int openLockFile(FileId id, int& error) {
    sweepLockFiles();
    const HostPath path = lockFilePath(id);
    for (int attempt = 0; attempt < 100; ++attempt) {
        constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        // Made only where it is missing: a machine that guards the files of a folder shared by all its users
        // refuses to open with O_CREAT one that another user made.
        int file = retryIfInterrupted([&] { return ::open(path.c_str(), kFlags); });
        if (file < 0 && errno == ENOENT) {
            file = makeLockFile(path, kFlags);
            if (file < 0 && errno == EEXIST) continue;  // Made meanwhile.
        }
        if (file < 0) {
            error = errno;
            return -1;
        }
        if (!takePresence(file)) {
            ::close(file);
            error = EAGAIN;
            return -1;
        }
        struct stat opened, named;
        if (fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 && idOf(opened) == idOf(named))
            return file;
        ::close(file);  // The last one out deleted it meanwhile.
    }
    error = EAGAIN;
    return -1;
}

void closeLockFile(MachineOpen& open) {
    if (open.lockFile < 0) return;
    // Nobody can delete it while another holds its presence byte, nor make another under its name.
    if (setOwnLock(open.lockFile, kPresenceByte, F_WRLCK) == 0) unlink(lockFilePath(open.id).c_str());
    ::close(std::exchange(open.lockFile, -1));
}

/// Asked of the mount table outside the registry's lock, as reading it closes a descriptor.
bool isSmbDevice(Registry& known, dev_t device) {
    if (emulatedFileServer().sharedHandles) return true;
    {
        const std::lock_guard guard(known.mutex);
        const auto found = known.smbDevices.find(device);
        if (found != known.smbDevices.end()) return found->second;
    }
    const bool smb = isSmbMount(device);
    const std::lock_guard guard(known.mutex);
    return known.smbDevices[device] = smb;
}

/// Registers an open of a regular file on SMB. False where another open of this process shares its handle,
/// and the new one is parked.
bool registerOpen(int descriptor, const HostPath& path, int flags) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return true;
    Registry& known = registry();
    if (!isSmbDevice(known, status.st_dev)) return true;
    const std::lock_guard guard(known.mutex);
    MachineOpen open{.id = idOf(status), .path = path, .flags = flags & ~kForgotten};
    open.parked = std::ranges::any_of(known.opens, [&](const auto& entry) {
        return !entry.second.parked && entry.second.sharesHandleWith(open);
    });
    const bool shared = open.parked;
    // One that was closed behind this library's back leaves its number to this one.
    if (const auto stale = known.opens.find(descriptor); stale != known.opens.end())
        closeLockFile(stale->second);
    known.opens.insert_or_assign(descriptor, std::move(open));
    return !shared;
}

/// The first variation of the flags that none of this process's opens of the path has, where it has one:
/// an open made with the flags of another would have to stay open as long as that one, however soon it is
/// closed. Where all are taken, the last, which shares a handle with another open. Told by the path, as a
/// look at the file would cost a file server a round trip; another name for the file is found out after
/// the open, as before.
std::size_t firstVariation(const HostPath& path, int flags) {
    // An open that must make the file is refused where it is one of these.
    if (flags & O_EXCL) return 0;
    Registry& known = registry();
    const std::lock_guard guard(known.mutex);
    for (std::size_t attempt = 0; attempt < std::size(kVariations); ++attempt) {
        const int used = (flags & ~kForgotten) ^ kVariations[attempt];
        const bool taken = std::ranges::any_of(known.opens, [&](const auto& entry) {
            return !entry.second.parked && entry.second.flags == used && entry.second.path == path;
        });
        if (!taken) return attempt;
    }
    return std::size(kVariations) - 1;
}

/// What this open held in the range, cut to it and in order.
std::vector<HeldLock> heldIn(const std::vector<HeldLock>& held, ByteRange range) {
    std::vector<HeldLock> inside;
    for (const HeldLock& lock : held) {
        const std::uint64_t first = std::max(lock.range.offset, range.offset);
        const std::uint64_t end = std::min(endOf(lock.range), endOf(range));
        if (first < end) inside.push_back({{first, end - first}, lock.type});
    }
    std::ranges::sort(inside, {}, [](const HeldLock& lock) { return lock.range.offset; });
    return inside;
}

/// Sets the machine's lock file back to what this open held in the range, without letting go of any of it
/// on the way: what it held first, then the gaps.
void restoreOnMachine(int lockFile, ByteRange range, const std::vector<HeldLock>& before) {
    std::uint64_t next = range.offset;
    for (const HeldLock& lock : before) setOwnLock(lockFile, lock.range, lock.type);
    for (const HeldLock& lock : before) {
        if (next < lock.range.offset) setOwnLock(lockFile, {next, lock.range.offset - next}, F_UNLCK);
        next = endOf(lock.range);
    }
    if (next < endOf(range)) setOwnLock(lockFile, {next, endOf(range) - next}, F_UNLCK);
}

/// For an open that is kept open after its owner closed it: gives up, at the server and on this machine, the
/// locks that it alone of the opens with its handle holds, sharing modes among them, as its close would. An
/// unlock at the server ends those of the others in its range, so a lock that overlaps one of theirs stays.
void giveUpOwnLocks(Registry& known, int descriptor, MachineOpen& open) {
    std::erase_if(open.held, [&](const HeldLock& lock) {
        const auto holdsAlike = [&](const auto& entry) {
            return entry.first != descriptor && entry.second.sharesHandleWith(open) &&
                   std::ranges::any_of(entry.second.held, [&](const HeldLock& theirs) {
                       return theirs.range.offset < endOf(lock.range) &&
                              lock.range.offset < endOf(theirs.range);
                   });
        };
        if (std::ranges::any_of(known.opens, holdsAlike)) return false;
        setOwnLock(descriptor, lock.range, F_UNLCK);
        if (const std::optional<ByteRange> mirrored = belowPresence(lock.range);
            mirrored && open.lockFile >= 0)
            setOwnLock(open.lockFile, *mirrored, F_UNLCK);
        return true;
    });
}

/// The open's machine lock file, opened on its first lock; -1 for a file that needs none, or where it could
/// not be opened, and why. Also what the open held in the range.
struct Found {
    bool registered = false;
    int lockFile = -1;
    std::vector<HeldLock> held;
    int lockFileError = 0;
};

Found findOpen(int descriptor, std::optional<ByteRange> range) {
    Registry& known = registry();
    const std::lock_guard guard(known.mutex);
    const auto found = known.opens.find(descriptor);
    if (found == known.opens.end()) return {};
    MachineOpen& open = found->second;
    int error = 0;
    if (open.lockFile < 0) open.lockFile = openLockFile(open.id, error);
    return {true, open.lockFile, range ? heldIn(open.held, *range) : std::vector<HeldLock>(), error};
}

void noteLock(int descriptor, ByteRange range, short type) {
    Registry& known = registry();
    const std::lock_guard guard(known.mutex);
    const auto found = known.opens.find(descriptor);
    if (found == known.opens.end()) return;
    cutOut(found->second.held, range);
    if (type != F_UNLCK) found->second.held.push_back({range, type});
}

/// Whether a lock of another open of the file lies wholly in the range, as the machine's table of its locks
/// shows them: over SMB an unlock of the range ends at the server every lock of the handle that lies in it,
/// and nothing tells whether the other open has this one's handle there, of this program or another, through
/// this library or past it. This open holds none in the range. Where the table cannot be read, one does.
bool anotherLocksInside(int descriptor, ByteRange range) {
    struct stat status;
    const Descriptor table(::open("/proc/locks", O_RDONLY | O_CLOEXEC));
    if (fstat(descriptor, &status) != 0 || !table.isOpen()) return true;
    std::string text;
    char piece[4096];
    for (ssize_t count;
         (count = retryIfInterrupted([&] { return read(table.number(), piece, sizeof piece); })) > 0;)
        text.append(piece, count);
    // "1: OFDLCK ADVISORY WRITE -1 MAJOR:MINOR:INODE FIRST LAST", LAST being "EOF" for the rest of the file;
    // the locks that wait for it follow with "->" after the number.
    const std::string file = formatText("%02x:%02x:%u", major(status.st_dev), minor(status.st_dev),
                                        static_cast<std::uint64_t>(status.st_ino));
    for (const std::string& line : split(text, '\n')) {
        const std::vector<std::string> fields = splitWords(line, " ");
        if (fields.size() != 8 || fields[5] != file || fields[7] == "EOF") continue;
        const std::uint64_t first = std::strtoull(fields[6].c_str(), nullptr, 10);
        const std::uint64_t last = std::strtoull(fields[7].c_str(), nullptr, 10);
        if (range.offset <= first && last < endOf(range)) return true;
    }
    return false;
}

}  // namespace

void deleteUnusedLockFile(int opened, const HostPath& path) {
    // Between the open and the lock, its last user may have deleted it and another made a new one under its
    // name, which is in use: only the file that the name still leads to is deleted.
    struct stat locked, named;
    if (setOwnLock(opened, kPresenceByte, F_WRLCK) == 0 && fstat(opened, &locked) == 0 &&
        stat(path.c_str(), &named) == 0 && idOf(locked) == idOf(named))
        unlink(path.c_str());
}

HostPath machineLockDirectory() {
    // Another folder stands for another machine, for the tests.
    if (const char* const chosen = std::getenv("TAMREL_MACHINE_LOCKS"); chosen && *chosen)
        return HostPath(chosen);
    static const HostPath directory = [] {
        // Emptied when the machine starts, as its locks are; shared by all its users.
        for (const char* const candidate : {"/run/lock", "/var/lock", "/tmp"})
            if (access(candidate, W_OK | X_OK) == 0) return HostPath(candidate);
        return HostPath("/tmp");
    }();
    return directory;
}

Descriptor openHostFile(const HostPath& path, int flags, mode_t permissions) {
    for (std::size_t attempt = firstVariation(path, flags), opened = 0;; ++attempt, ++opened) {
        // The file exists after the first attempt, which may have made it.
        const int variation = kVariations[attempt];
        const int used = (opened == 0 ? flags : flags & ~(O_CREAT | O_EXCL | O_TRUNC)) ^ variation;
        Descriptor file(retryIfInterrupted([&] { return ::open(path.c_str(), used, permissions); }));
        if (!file.isOpen()) return file;
        if (variation != 0 && fcntl(file.number(), F_SETFL, flags & (O_APPEND | O_NONBLOCK)) != 0) {
            // Not of a kind that takes them back: such a file is no regular one and has no handle to share.
            return file;
        }
        // Over that many, one open shares a handle with another, as it did before.
        if (registerOpen(file.number(), path, used) || attempt + 1 == std::size(kVariations)) {
            if (attempt + 1 == std::size(kVariations)) {
                Registry& known = registry();
                const std::lock_guard guard(known.mutex);
                if (const auto found = known.opens.find(file.number()); found != known.opens.end())
                    found->second.parked = false;
            }
            return file;
        }
        // Parked now; the destructor leaves it open.
    }
}

void closeHostFile(int descriptor) {
    std::vector<int> closing{descriptor};
    std::vector<MachineOpen> lockFiles;
    {
        Registry& known = registry();
        const std::lock_guard guard(known.mutex);
        const auto found = known.opens.find(descriptor);
        if (found != known.opens.end() && found->second.owner != getpid()) {
            // Inherited: the process that made it holds the same open of the file and of its lock file,
            // and with them the locks and the lock file's presence byte.
            if (found->second.lockFile >= 0) ::close(found->second.lockFile);
            known.opens.erase(found);
        } else if (found != known.opens.end()) {
            MachineOpen& open = found->second;
            const auto isLiveSharer = [&](const auto& entry) {
                return entry.first != descriptor && !entry.second.parked &&
                       entry.second.sharesHandleWith(open);
            };
            if (std::ranges::any_of(known.opens, isLiveSharer)) {
                giveUpOwnLocks(known, descriptor, open);
                open.parked = true;
                return;
            }
            const MachineOpen closed = std::move(open);
            lockFiles.push_back(closed);
            known.opens.erase(found);
            // The parked ones that waited for it go with it.
            for (auto entry = known.opens.begin(); entry != known.opens.end();) {
                if (entry->second.parked && entry->second.sharesHandleWith(closed)) {
                    lockFiles.push_back(std::move(entry->second));
                    closing.push_back(entry->first);
                    entry = known.opens.erase(entry);
                } else {
                    ++entry;
                }
            }
        }
    }
    // The file first: until its close has ended its locks at the server, another program of this machine
    // would pass the lock file only to be refused there.
    for (const int each : closing) ::close(each);
    for (MachineOpen& each : lockFiles) closeLockFile(each);
}

int lockThroughMachine(int descriptor, ByteRange range, short type,
                       const std::function<int(short)>& onServer) {
    const Found open = findOpen(descriptor, range);
    if (!open.registered) return onServer(type);
    const std::optional<ByteRange> mirrored = belowPresence(range);
    if (type == F_UNLCK) {
        // An unlock of what this open does not hold would end, at the server, the lock of another.
        if (open.held.empty()) return 0;
        const int error = onServer(F_UNLCK);
        if (error == 0) {
            if (open.lockFile >= 0 && mirrored) setOwnLock(open.lockFile, *mirrored, F_UNLCK);
            noteLock(descriptor, range, F_UNLCK);
        }
        return error;
    }
    if (open.lockFile < 0 && mirrored) {
        // Without it, the server would take this program's locks for those of every other program of the
        // machine. Its last user holding on to it is waited for as for a lock; a lock file that cannot be
        // opened at all is no lock held by another.
        const int error = open.lockFileError;
        return error == EACCES ? EPERM : error != 0 ? error : EAGAIN;
    }
    if (mirrored) {
        // Another program of this machine holds it.
        if (const int error = setOwnLock(open.lockFile, *mirrored, type); error != 0)
            return error == EACCES ? EAGAIN : error;
    }
    const int error = onServer(type);
    if (error != 0) {
        // Over SMB the kernel's client asks the server first and its own table of this machine's locks
        // next; where only that table refuses (EAGAIN, where the server's own refusal is EACCES), the server
        // has granted the lock and keeps it for this open, refusing it even to this open. It is given up
        // there while this open still holds the range on the machine, so that no other program of the
        // machine can take a lock in it meanwhile that the unlock would end. Where another open holds one
        // there already, the unlock could end that one too, and the server's lock stays until the handle
        // is closed.
        if (error == EAGAIN && open.held.empty() && !anotherLocksInside(descriptor, range)) onServer(F_UNLCK);
        if (open.lockFile >= 0 && mirrored) restoreOnMachine(open.lockFile, *mirrored, open.held);
        return error;
    }
    noteLock(descriptor, range, type);
    return 0;
}

std::optional<ByteRange> findMachineLock(int descriptor, ByteRange range, short type) {
    // The host would take a length of 0 for "to the end", where every program's presence byte lies.
    if (range.length == 0) return std::nullopt;
    const Found open = findOpen(descriptor, std::nullopt);
    const std::optional<ByteRange> mirrored = belowPresence(range);
    if (open.lockFile < 0 || !mirrored) return std::nullopt;
    struct flock lock {
        .l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(mirrored->offset),
        .l_len = static_cast<off_t>(mirrored->length)
    };
    if (retryIfInterrupted([&] { return fcntl(open.lockFile, F_OFD_GETLK, &lock); }) != 0 ||
        lock.l_type == F_UNLCK)
        return std::nullopt;
    return ByteRange{static_cast<std::uint64_t>(lock.l_start), static_cast<std::uint64_t>(lock.l_len)};
}

bool locksOnMachine(int descriptor) {
    Registry& known = registry();
    const std::lock_guard guard(known.mutex);
    return known.opens.contains(descriptor);
}

}  // namespace tamrel::base
