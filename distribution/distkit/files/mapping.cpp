// Drives for network paths.
#include <map>

#include "base/drives.h"
#include "distkit/steps.h"
#include "velnet/drives.h"

namespace tamrel {
namespace {

struct DriveUse {
    int count = 0;               ///< 0 for a drive that somebody else has mapped.
    std::string savedDirectory;  ///< Of such a drive.
};

std::map<char, DriveUse> driveUses;

DlStatus mapShareOf(std::string_view path, char& drive) {
    const std::optional<char> letter = Net_GetFreeDrive();
    if (!letter) return kDlNoFreeDrive;
    const std::optional<std::string> share = Net_GetShareFromUnc(path);
    if (!share) return kDlWrongKindOfPath;
    if (!mapDrive(*letter, *share).ok()) return kDlMapFailed;
    drive = *letter;
    driveUses[drive] = {.count = 1};
    return kDlOk;
}

void joinUse(char drive, std::string* savedDirectory) {
    DriveUse& use = driveUses[drive];
    if (use.count > 0) ++use.count;
    use.savedDirectory = currentDirectory(drive);
    if (savedDirectory) *savedDirectory = use.savedDirectory;
}

DlStatus endUse(char drive) {
    DriveUse& use = driveUses[drive];
    if (use.count > 1) {
        --use.count;
        return kDlOk;
    }
    const DriveUse last = std::exchange(use, {});
    if (last.count == 1) return unmapDrive(drive).ok() ? kDlOk : kDlUnmapFailed;
    if (!last.savedDirectory.empty()) setCurrentDirectory(last.savedDirectory).ignore();
    return kDlOk;
}

}  // namespace

DlStatus DL_MAPVALIDATEEX(const char* path, std::string* drivePath, int* mustRelease,
                          std::string* savedDirectory) {
    if (!drivePath || !mustRelease || textOf(path).size() < 2) return kDlBadArgument;
    *mustRelease = 0;
    if (savedDirectory) savedDirectory->clear();
    if (path[1] == ':') {
        *drivePath = path;
        return kDlOk;
    }

    char drive = Net_FindDriveForUnc(path).value_or(0);
    if (drive != 0)
        joinUse(drive, savedDirectory);
    else if (const DlStatus status = mapShareOf(path, drive))
        return status;

    const std::optional<std::string> rewritten = Net_UncToDrivePath(path);
    if (!rewritten) {
        endUse(drive);
        return kDlNoDrivePath;
    }
    *drivePath = *rewritten;
    *mustRelease = 1;
    return kDlOk;
}

DlStatus DL_MAPVALIDATE(const char* path, std::string* drivePath, int* mustRelease) {
    return DL_MAPVALIDATEEX(path, drivePath, mustRelease, nullptr);
}

DlStatus DL_MAPINVALIDATE(const char* drivePath) {
    const std::optional<char> drive = driveOf(textOf(drivePath));
    return drive ? endUse(*drive) : kDlWrongKindOfPath;
}

}  // namespace tamrel
