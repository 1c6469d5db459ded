#include "drive_map.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <map>
#include <mutex>

#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "host.h"
#include "host_names.h"

namespace tamrel::base {
namespace {

constexpr std::string_view kSiteShare = "ADMIN";

bool exists(const HostPath& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

/// A host directory that a settings file names, which may be relative to the file.
HostPath directoryNamed(const std::string& value, const HostPath& settingsDirectory) {
    return absolute(value.starts_with('/') ? HostPath{value} : settingsDirectory / value);
}

Location lookAt(HostPath path) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) return {std::move(path), status};
    return {std::move(path), std::nullopt, errorFromErrno(errno)};
}

/// Looks for a name that is not there as it is spelled. Nothing if its directory is missing too.
std::optional<Location> inAnyCase(const Location& missing, const std::string& name) {
    const HostPath directory = parentOf(missing.path);
    const std::optional<std::string> spelling = findSpelling(directory, name);
    if (!spelling) return std::nullopt;
    return *spelling == name ? missing : lookAt(directory / *spelling);
}

/// Works from the end, because nearly always it is only the last name that is new or in another case.
Location spelled(const HostPath& root, std::span<const std::string> names) {
    const std::span<const std::string> above = names.empty() ? names : names.first(names.size() - 1);
    const HostPath spelledAbove = above.empty() ? root : root / join(above, "/");
    // A job that fills a directory named in another case than it has finds the directory once.
    if (!names.empty()) {
        if (const std::optional<HostPath> known = knownSpelling(spelledAbove)) {
            const Location inKnown = lookAt(*known / names.back());
            if (inKnown.entry) return inKnown;
            if (std::optional<Location> found = inAnyCase(inKnown, names.back())) return *std::move(found);
        }
    }

    Location exact = lookAt(names.empty() ? root : root / join(names, "/"));
    if (exact.entry) return exact;
    if (!names.empty()) {
        const std::string& name = names.back();
        if (std::optional<Location> found = inAnyCase(exact, name)) return *std::move(found);

        const Location directory = spelled(root, above);
        if (directory.entry && S_ISDIR(directory.entry->st_mode) && directory.path != spelledAbove)
            rememberSpelling(spelledAbove, directory.path);
        exact = lookAt(directory.path / name);
        if (exact.entry) return exact;
        if (std::optional<Location> found = inAnyCase(exact, name)) return *std::move(found);
    }
    if (exact.error == Error::kFileNotFound && !isHostDirectory(parentOf(exact.path)))
        exact.error = Error::kPathNotFound;
    return exact;
}

std::optional<HostPath> realPathOf(const HostPath& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::optional(HostPath{resolved}) : std::nullopt;
}

/// Where the host would take a name: the real path of the nearest part that exists. A link that leads
/// nowhere yet is judged by the file that writing it would make.
std::optional<HostPath> reachedBy(const Location& location) {
    HostPath path = location.path;
    if (location.entry && S_ISLNK(location.entry->st_mode)) {
        if (std::optional<HostPath> target = realPathOf(path)) return target;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return std::nullopt;
        const std::string_view text(target, static_cast<std::size_t>(length));
        path = absolute(text.starts_with('/') ? HostPath{std::string(text)}
                                              : parentOf(path) / std::string(text));
    }
    for (;; path = parentOf(path)) {
        if (std::optional<HostPath> real = realPathOf(path)) return real;
        if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
        if (path.native == "/") return std::nullopt;
    }
}

/// A drive's directory is looked up once: every path on the drive is compared with it.
std::optional<HostPath> realRootOf(const HostPath& root) {
    static std::mutex mutex;
    static std::map<std::string, HostPath> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(root.native); found != known.end()) return found->second;
    std::optional<HostPath> real = realPathOf(root);
    if (real) known.emplace(root.native, *real);
    return real;
}

/// Whether a name below the drive's directory is a link, which is rare: the names are looked at once each,
/// and only a link costs the search for where it leads.
bool passesLink(const HostPath& root, const Location& location) {
    const std::string& path = location.path.native;
    const std::string prefix = (root / "").native;
    if (!path.starts_with(prefix)) return true;
    struct stat status;
    for (std::size_t slash = path.find('/', prefix.size()); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (lstat(path.substr(0, slash).c_str(), &status) != 0) return false;  // Nothing below it exists.
        if (S_ISLNK(status.st_mode)) return true;
    }
    if (location.entry) return S_ISLNK(location.entry->st_mode);
    // A name that its look-up has just found missing is no link; only one that was not looked at is tried.
    if (location.error != Error::kNone) return false;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

/// A link may lead anywhere on the host; what a drive or share reaches through it must still lie in the
/// drive's directory, as ".." may not climb out of it either. File servers keep links inside a share too.
bool staysWithin(const HostPath& root, const Location& location) {
    if (root.native == "/" || !passesLink(root, location)) return true;
    const std::optional<HostPath> reached = reachedBy(location);
    const std::optional<HostPath> realRoot = realRootOf(root);
    if (!reached || !realRoot) return !realRoot;  // Without its directory, a drive reaches nothing.
    return reached->native == realRoot->native || reached->native.starts_with((*realRoot / "").native);
}

std::string siteShare() {
    return formatText("\\\\%s\\%s", Site::serverName(), kSiteShare);
}

/// Settings files as last read, with what their directory entries said then. A long-lived program reads
/// them for every request, and each read costs round trips to the server; one look at the entry tells
/// whether the file is still the same.
struct KeptSettings {
    struct stat entry;
    IniFile settings;
};

std::mutex keptSettingsMutex;
std::map<std::string, KeptSettings> keptSettingsFiles;

/// A change within one tick of the file time may leave the time as it was, and a file changed in place
/// keeps its size and number, so only a file whose time is a while ago is trusted to be the same. Whoever
/// sets a file's time changes its change time, which is compared too.
constexpr std::int64_t kSettledSeconds = 2;

bool sameTime(const timespec& one, const timespec& other) {
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

bool isUnchanged(const struct stat& before, const struct stat& now) {
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
           sameTime(before.st_mtim, now.st_mtim) && sameTime(before.st_ctim, now.st_ctim);
}

std::optional<IniFile> keptSettings(const Location& file) {
    std::lock_guard lock(keptSettingsMutex);
    const auto found = keptSettingsFiles.find(file.path.native);
    if (found == keptSettingsFiles.end()) return std::nullopt;
    if (isUnchanged(found->second.entry, *file.entry)) return found->second.settings;
    keptSettingsFiles.erase(found);
    return std::nullopt;
}

void keepSettings(const Location& file, const IniFile& settings, std::int64_t readAt) {
    const struct stat& entry = *file.entry;
    // A link's own entry says nothing of the file that it leads to.
    if (!S_ISREG(entry.st_mode)) return;
    if (entry.st_mtim.tv_sec + kSettledSeconds > readAt) return;
    std::lock_guard lock(keptSettingsMutex);
    keptSettingsFiles.insert_or_assign(file.path.native, KeptSettings{entry, settings});
}

/// What each settings file said at its look in the snapshot that looked at it last, found or not.
struct SnapshotSettings {
    std::uint64_t snapshot = 0;
    IniFile settings;
};

std::map<std::string, SnapshotSettings> snapshotSettingsFiles;

std::string snapshotKey(const HostPath& root, std::string_view relativePath) {
    return root.native + '\0' + std::string(relativePath);
}

IniFile lookAtSettings(const HostPath& root, std::string_view relativePath) {
    const Location file = descend(root, relativePath).valueOr({});
    if (!file.entry) return {};
    if (std::optional<IniFile> kept = keptSettings(file)) return *std::move(kept);
    const std::int64_t readAt = time(nullptr);
    const std::string subject = utf8ToAnsi(file.path.native);
    const Result<Bytes> contents = readHostFile(file.path, subject, kDefaultReadLimit);
    if (!contents) {
        printErrorLine(contents.status().message());
        return {};
    }
    Result<IniFile> settings = IniFile::parse(asText(*contents));
    if (!settings) {
        printErrorLine(subject + ": " + settings.status().message());
        return {};
    }
    keepSettings(file, *settings, readAt);
    return std::move(*settings);
}

}  // namespace

Result<Location> descend(const HostPath& directory, std::string_view relativePath, LastLink last) {
    std::vector<std::string> names;
    for (const std::string& dosName : splitWords(relativePath, "\\")) {
        std::optional<std::string> name = toHostName(dosName);
        if (!name) return Error::kInvalidName;
        names.push_back(std::move(*name));
    }
    Location location = spelled(directory, names);
    const bool isKept = last == LastLink::kKeep && location.entry && S_ISLNK(location.entry->st_mode);
    if (!staysWithin(directory, isKept ? Location{parentOf(location.path)} : location))
        return Error::kAccessDenied;
    return location;
}

IniFile loadSettings(const HostPath& root, std::string_view relativePath) {
    const std::uint64_t snapshot = SettingsSnapshot::current();
    if (snapshot == 0) return lookAtSettings(root, relativePath);
    const std::string key = snapshotKey(root, relativePath);
    {
        const std::lock_guard lock(keptSettingsMutex);
        const auto found = snapshotSettingsFiles.find(key);
        if (found != snapshotSettingsFiles.end() && found->second.snapshot == snapshot)
            return found->second.settings;
    }
    IniFile settings = lookAtSettings(root, relativePath);
    const std::lock_guard lock(keptSettingsMutex);
    snapshotSettingsFiles.insert_or_assign(key, SnapshotSettings{snapshot, settings});
    return settings;
}

std::vector<Share> readShares() {
    const HostPath site = Site::root();
    std::vector<Share> shares{{siteShare(), site}};
    for (const IniFile::Entry& entry : loadSettings(site, kNetworkFileName).entries("Shares")) {
        if (isUncPath(entry.key) && !entry.value.empty())
            shares.push_back({toUpper(normalizePath(entry.key)), directoryNamed(entry.value, site)});
    }
    return shares;
}

Result<Location> resolveUnc(std::string_view uncPath, LastLink last) {
    const std::string path = normalizePath(uncPath);
    const std::string_view root = rootOf(path);
    const std::string wanted = normalizePath(root);
    for (const Share& share : readShares())
        if (equalIgnoringCase(share.unc, wanted)) return descend(share.root, path.substr(root.size()), last);
    return Error::kBadNetworkPath;
}

std::map<char, Drive> readDrives() {
    const HostPath workstation = Workstation::root();
    const HostPath ownDrive = workstation / "c";
    if (!exists(ownDrive / "TEMP")) {
        // A workstation that cannot be made shows as missing paths when it is used.
        createHostDirectories(ownDrive / "WINDOWS").ignore();
        createHostDirectories(ownDrive / "TEMP").ignore();
    }

    std::map<char, Drive> drives;
    drives[kWorkstationDrive] = {kWorkstationDrive, ownDrive};
    drives[kHostDrive] = {kHostDrive, {"/"}};
    for (const IniFile::Entry& entry : loadSettings(workstation, kWorkstationFileName).entries("Drives")) {
        const std::optional<char> letter = driveOf(entry.key + ':');
        if (!letter || letter == kWorkstationDrive) continue;
        if (entry.value.empty())
            drives.erase(*letter);
        else if (!entry.value.starts_with("\\\\"))
            drives[*letter] = {*letter, directoryNamed(entry.value, workstation)};
        else if (const Result<Location> root = resolveUnc(entry.value))
            drives[*letter] = {*letter, root->path, toUpper(normalizePath(entry.value))};
    }
    drives[Site::kDrive] = {Site::kDrive, Site::root(), siteShare()};
    return drives;
}

std::optional<std::string> relativeDosPath(const HostPath& root, const HostPath& path) {
    const std::string prefix = (root / "").native;
    if (!(path / "").native.starts_with(prefix)) return std::nullopt;
    std::vector<std::string> names = splitWords((path / "").native.substr(prefix.size()), "/");
    for (std::string& name : names) name = toDosName(name);
    return join(names, "\\");
}

}  // namespace tamrel::base
