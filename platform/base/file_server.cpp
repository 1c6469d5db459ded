#include "file_server.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "host.h"
#include "machine_locks.h"
#include "sharing.h"

namespace tamrel::base {
namespace {

/// Far beyond any file and the bytes of the sharing modes.
constexpr ByteRange kProbeByte{(std::uint64_t{1} << 62) + 16, 1};

struct Mount {
    std::string type;
    std::vector<std::string> options;  ///< Of the mount and of its file system.

    bool has(std::string_view option) const { return std::ranges::count(options, option) > 0; }
    std::string valueOf(std::string_view key) const {
        const std::string prefix = std::string(key) + "=";
        const auto found =
            std::ranges::find_if(options, [&](const auto& each) { return each.starts_with(prefix); });
        return found == options.end() ? std::string() : found->substr(prefix.size());
    }
};

/// The line of /proc/self/mountinfo whose device is the directory's: "ID PARENT MAJOR:MINOR ROOT POINT
/// OPTIONS [TAGS...] - TYPE SOURCE OPTIONS".
std::optional<Mount> mountOf(dev_t device, std::string_view table) {
    const std::string wanted = formatText("%u:%u", major(device), minor(device));
    std::optional<Mount> found;
    for (const std::string& line : split(table, '\n')) {
        const std::vector<std::string> fields = splitWords(line, " ");
        const auto dash = std::ranges::find(fields, "-");
        if (fields.size() < 6 || fields[2] != wanted || fields.end() - dash < 4) continue;
        // The last one that is mounted there is the one that is seen.
        found = Mount{dash[1], split(fields[5], ',')};
        for (std::string& option : split(dash[3], ',')) found->options.push_back(std::move(option));
    }
    return found;
}

/// It tells no size, so it is read to its end.
std::string mountTable() {
    if (const std::string& emulated = emulatedMountTable(); !emulated.empty()) return emulated;
    const Descriptor file(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    std::string table;
    char piece[4096];
    for (ssize_t count;
         (count = retryIfInterrupted([&] { return read(file.number(), piece, sizeof piece); })) > 0;)
        table.append(piece, count);
    return table;
}

/// Whether the kernel's SMB client asks servers for oplocks and leases, as it does unless its module is told
/// otherwise. Under one that caches writes it keeps new byte-range locks to itself, and sends them when the
/// server takes the cache back. Linux 6.1 against Samba was seen to go on granting locks here after that, to
/// a server that refused them when they were sent, since another machine held the same bytes; their unlocks
/// then failed with EIO. A connection takes up a change of the setting once one of its requests has been
/// answered with no other waiting, so it mostly counts for mounts made before it too, though a file of a
/// site opened after such a request was once seen still given a lease; a file opened before keeps its lease
/// until it is closed, or until another open of it takes the lease back.
bool smbClientTakesOplocks() {
    const Descriptor file(open("/sys/module/cifs/parameters/enable_oplocks", O_RDONLY | O_CLOEXEC));
    char value = 'Y';
    // Where the client's module does not say, it is taken to do as its default.
    return !file.isOpen() || read(file.number(), &value, 1) != 1 || (value != 'N' && value != '0');
}

bool isSmb(const Mount& mount) {
    return mount.type == "cifs" || mount.type == "smb3";
}

/// A mount made with nolease asks for no oplock or lease whatever the module's setting.
bool smbMountTakesOplocks(const Mount& mount) {
    return !mount.has("nolease") && smbClientTakesOplocks();
}

/// What keeps the suite from running safely on such a mount, if anything.
std::optional<std::string> refusalFor(const Mount& mount) {
    if (isSmb(mount)) {
        const std::string version = mount.valueOf("vers");
        if (version == "1.0" || version == "1")
            return "SMB 1 does not keep the locks of one machine from another. Mount it with vers=3.0 or "
                   "later.";
        if (mount.has("nobrl"))
            return "It is mounted with nobrl, so its locks stay on this machine. Mount it without nobrl.";
        // cache=ro takes the share for one that nobody changes, and keeps what it read.
        if (const std::string cache = mount.valueOf("cache"); cache == "loose" || cache == "ro")
            return formatText(
                "It is mounted with cache=%s, which shows stale data. Mount it with cache=strict.", cache);
        if (mount.valueOf("cache") == "singleclient")
            return "It is mounted with cache=singleclient, so its locks stay on this machine. Mount it with "
                   "cache=strict.";
        if (smbMountTakesOplocks(mount))
            return "This machine's SMB client takes oplocks and leases on it, under which it keeps "
                   "byte-range locks to itself and can grant one that another machine holds. Mount it with "
                   "nolease, or turn the client's oplocks off (\"echo N > "
                   "/sys/module/cifs/parameters/enable_oplocks\", and \"options cifs enable_oplocks=0\" in "
                   "/etc/modprobe.d to keep it so), then start again the programs that have files open "
                   "on it.";
    }
    if (mount.type == "nfs" || mount.type == "nfs4") {
        const std::string local = mount.valueOf("local_lock");
        if (mount.has("nolock") || local == "posix" || local == "all")
            return "It is mounted with nolock or local_lock, so its locks stay on this machine. Mount it "
                   "without them.";
    }
    return std::nullopt;
}

/// Straight to the host, past this machine's own lock file: it is the server that is tried.
Error probeLock(int descriptor, short type) {
    struct flock lock {
        .l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(kProbeByte.offset),
        .l_len = static_cast<off_t>(kProbeByte.length)
    };
    if (retryIfInterrupted([&] { return fcntl(descriptor, F_OFD_SETLK, &lock); }) == 0) return Error::kNone;
    return errno == EAGAIN || errno == EACCES ? Error::kLockViolation : errorFromErrno(errno);
}

/// A lock that one open holds must be refused to another, or workstations would not be kept apart.
std::optional<std::string> probeLocks(const HostPath& file) {
    const Descriptor first = openForLocking(file, O_CLOEXEC | O_NONBLOCK);
    const Descriptor second = openForLocking(file, O_CLOEXEC | O_NONBLOCK);
    if (!first.isOpen() || !second.isOpen() || (fcntl(first.number(), F_GETFL) & O_ACCMODE) != O_RDWR)
        return std::nullopt;  // Those who cannot open the file cannot share it either.
    const Error locked = probeLock(first.number(), F_WRLCK);
    if (locked == Error::kLockViolation) return std::nullopt;  // Another probe holds it.
    if (locked != Error::kNone) return "It takes no byte-range locks far into a file.";
    const Error tried = probeLock(second.number(), F_RDLCK);
    if (tried == Error::kNone) return "It grants one open a lock that another holds.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> mountRefusal(dev_t device, std::string_view table) {
    const std::optional<Mount> mount = mountOf(device, table);
    return mount ? refusalFor(*mount) : std::nullopt;
}

bool isSmbMount(dev_t device) {
    const std::optional<Mount> mount = mountOf(device, mountTable());
    return mount && isSmb(*mount);
}

Status checkFileServer(const HostPath& directory, const HostPath& sample) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) return {};  // Whoever uses it reports that.
    const std::optional<Mount> mount = mountOf(status.st_dev, mountTable());
    std::optional<std::string> refusal = mount ? refusalFor(*mount) : std::nullopt;
    // Without nolease, the connection may not yet have taken up a setting that was just turned off, and would
    // give the next file opened a lease: one answered request makes it do so.
    if (!refusal && mount && isSmb(*mount) && !mount->has("nolease")) {
        struct statvfs space;
        retryIfInterrupted([&] { return statvfs(directory.c_str(), &space); });
    }
    // The programs of one machine keep their locks on such a share apart only in its lock files.
    if (!refusal && mount && isSmb(*mount) && access(machineLockDirectory().c_str(), W_OK | X_OK) != 0)
        refusal = formatText(
            "This machine's folder for lock files, %s, cannot be written to; the programs of "
            "one machine need it to keep their locks on an SMB share apart.",
            machineLockDirectory().native);
    if (!refusal && !sample.empty() && access(sample.c_str(), F_OK) == 0) refusal = probeLocks(sample);
    if (!refusal) return {};
    return {Error::kNotSupported,
            formatText("%s cannot hold a site: %s", utf8ToAnsi(directory.native), *refusal)};
}

}  // namespace tamrel::base
