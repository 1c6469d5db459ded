#include "base/drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include "base/file_system.h"
#include "base/path.h"
#include "base/text.h"
#include "drive_map.h"
#include "host.h"
#include "host_names.h"

namespace tamrel {
namespace {

/// The drives and current directories of this process.
struct DriveState {
    std::map<char, Drive> drives = base::readDrives();
    std::map<char, std::string> directories;
    char current = base::kWorkstationDrive;

    DriveState() {
        const auto host = drives.find(base::kHostDrive);
        if (host == drives.end()) return;
        current = base::kHostDrive;
        if (const auto path = base::relativeDosPath(host->second.root, base::absolute({"."})))
            directories[current] = std::string{current, ':', '\\'} + *path;
    }
};

std::mutex stateMutex;
DriveState* state = nullptr;  // Outlives the statics of other libraries, whose destructors use paths.

template <typename Function>
auto withState(Function function) {
    const std::lock_guard lock(stateMutex);
    if (!state) state = new DriveState;
    return function(*state);
}

std::string driveRoot(char letter) {
    return {letter, ':', '\\'};
}

Status noSuchDrive(char letter) {
    return Status::about(std::string{letter, ':'}, Error::kInvalidDrive);
}

Status checkDirectory(std::string_view path, const HostPath& hostPath) {
    return base::isHostDirectory(hostPath) ? Status() : Status::about(path, Error::kPathNotFound);
}

/// A share may lie inside another, as a site's shares often lie in its own directory. A file is named
/// through the share that reaches it most closely, so that it has one name whichever share or drive was
/// used; what follows that share keeps the caller's spelling.
std::string throughClosestShare(const std::string& unc) {
    const std::string_view root = rootOf(unc);
    const std::vector<Share> shares = base::readShares();
    const std::string wanted = normalizePath(root);
    const auto used = std::ranges::find_if(
        shares, [&](const Share& share) { return equalIgnoringCase(share.unc, wanted); });
    if (used == shares.end()) return unc;

    const std::vector<std::string> names = splitWords(std::string_view(unc).substr(root.size()), "\\");
    const Share* closest = nullptr;
    std::size_t skipped = 0;
    for (const Share& share : shares) {
        const std::optional<std::string> below = base::relativeDosPath(used->root, share.root);
        if (!below) continue;
        const std::vector<std::string> steps = splitWords(*below, "\\");
        if (steps.size() <= skipped || steps.size() > names.size() ||
            !std::equal(steps.begin(), steps.end(), names.begin(), equalIgnoringCase))
            continue;
        closest = &share;
        skipped = steps.size();
    }
    if (!closest) return unc;
    return joinPath(closest->unc, join(std::span(names).subspan(skipped), "\\"));
}

}  // namespace

void base::resetDrives() {
    const std::lock_guard lock(stateMutex);
    delete std::exchange(state, nullptr);
}

std::vector<Drive> listDrives() {
    return withState([](const DriveState& state) {
        std::vector<Drive> drives;
        for (const auto& [letter, drive] : state.drives) drives.push_back(drive);
        return drives;
    });
}

std::optional<Drive> findDrive(char letter) {
    return withState([&](const DriveState& state) {
        const auto found = state.drives.find(toUpper(letter));
        return found == state.drives.end() ? std::nullopt : std::optional(found->second);
    });
}

std::vector<Share> listShares() {
    return base::readShares();
}

Status mapDrive(char letter, std::string_view uncPath) {
    letter = toUpper(letter);
    if (!driveOf(driveRoot(letter))) return noSuchDrive(letter);
    if (!isUncPath(uncPath)) return Status::about(uncPath, Error::kBadNetworkPath);
    TAMREL_ASSIGN(const HostPath root, toHostPath(uncPath));
    TAMREL_TRY(checkDirectory(uncPath, root));
    const Drive drive{letter, root, toUpper(normalizePath(uncPath))};
    const bool wasFree =
        withState([&](DriveState& state) { return state.drives.emplace(letter, drive).second; });
    return wasFree ? Status() : Status::about(driveRoot(letter), Error::kAlreadyExists);
}

Status unmapDrive(char letter) {
    letter = toUpper(letter);
    if (!findDrive(letter).value_or(Drive{}).isRemote()) return noSuchDrive(letter);
    withState([&](DriveState& state) {
        state.drives.erase(letter);
        state.directories.erase(letter);
        if (state.current == letter) state.current = base::kWorkstationDrive;
    });
    return {};
}

Result<std::string> toUncPath(std::string_view path) {
    TAMREL_ASSIGN(const std::string full, fullPath(path));
    if (isUncPath(full)) return full;
    const std::optional<Drive> drive = findDrive(full[0]);
    if (!drive || !drive->isRemote()) return Status::about(path, Error::kBadNetworkPath);
    return fullPath(joinPath(drive->unc, full.substr(rootOf(full).size())));
}

Result<std::string> toClosestUncPath(std::string_view path) {
    TAMREL_ASSIGN(const std::string unc, toUncPath(path));
    return fullPath(throughClosestShare(unc));
}

char currentDrive() {
    return withState([](const DriveState& state) { return state.current; });
}

Status setCurrentDrive(char letter) {
    if (!findDrive(letter)) return noSuchDrive(letter);
    withState([&](DriveState& state) { state.current = toUpper(letter); });
    return {};
}

std::string currentDirectory(char letter) {
    return withState([&](const DriveState& state) {
        const char drive = letter ? toUpper(letter) : state.current;
        const auto found = state.directories.find(drive);
        return found == state.directories.end() ? driveRoot(drive) : found->second;
    });
}

Status setCurrentDirectory(std::string_view path) {
    TAMREL_ASSIGN(const std::string full, fullPath(path));
    if (isUncPath(full)) return Status::about(path, Error::kInvalidDrive);
    TAMREL_ASSIGN(const HostPath hostPath, toHostPath(full));
    TAMREL_TRY(checkDirectory(path, hostPath));
    withState([&](DriveState& state) { state.directories[full[0]] = full; });
    return {};
}

Result<std::string> fullPath(std::string_view path) {
    if (path.empty()) return Status(Error::kPathNotFound, "No path was given");
    std::string full(path);
    if (!isFullPath(path)) {
        const std::string current = currentDirectory(driveOf(path).value_or(0));
        const std::string_view root = rootOf(path);
        const bool startsAtRoot = isPathSeparator(path[0]);
        full = joinPath(startsAtRoot ? rootOf(current) : current, path.substr(root.size()));
    }
    full = normalizePath(full);
    if (full.size() > kMaxPathLength) return Status::about(path, Error::kTooLong);
    if (driveOf(full)) full[0] = toUpper(full[0]);
    return full;
}

Result<base::Location> base::locate(std::string_view path, LastLink last) {
    TAMREL_ASSIGN(const std::string full, fullPath(path));
    Result<Location> location = Error::kInvalidDrive;
    if (isUncPath(full))
        location = resolveUnc(full, last);
    else if (const std::optional<Drive> drive = findDrive(full[0]))
        location = descend(drive->root, std::string_view(full).substr(rootOf(full).size()), last);
    if (!location) return Status::about(path, location.error());
    return location;
}

Result<HostPath> toHostPath(std::string_view path) {
    TAMREL_ASSIGN(base::Location location, base::locate(path));
    return std::move(location.path);
}

bool fileExistsAsSpelled(std::string_view path) {
    const Result<std::string> full = fullPath(path);
    if (!full) return false;
    const std::optional<std::string> name = base::toHostName(fileNameOf(*full));
    if (!name) return false;
    const Result<base::Location> directory = base::locate(directoryOf(*full));
    struct stat entry;
    return directory && lstat((directory->path / *name).c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode);
}

Result<std::string> toDosPath(const HostPath& path) {
    const HostPath wanted = base::absolute(path);
    std::string best;
    for (const Drive& drive : listDrives()) {
        const std::optional<std::string> relative = base::relativeDosPath(drive.root, wanted);
        if (!relative) continue;
        const std::string candidate = driveRoot(drive.letter) + *relative;
        if (best.empty() || candidate.size() < best.size()) best = candidate;
    }
    if (best.empty())
        return Status(Error::kPathNotFound, utf8ToAnsi(path.native) + ": No drive reaches this path");
    return fullPath(best);
}

Result<std::string> pathFromArgument(std::string_view argument) {
    const bool looksLikeDos = driveOf(argument) || argument.find('\\') != argument.npos;
    if (argument.empty() || (looksLikeDos && !argument.starts_with('/')))
        return fullPath(utf8ToAnsi(argument));
    return toDosPath({std::string(argument)});
}

}  // namespace tamrel
