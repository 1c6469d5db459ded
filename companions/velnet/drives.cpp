#include "velnet/drives.h"

#include "base/drives.h"
#include "base/format.h"
#include "base/network.h"
#include "base/path.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

constexpr char kFirstNetworkDrive = 'F';

// The part of the path below the drive's root, if the path lies on the drive.
std::optional<std::string> partBelow(const Drive& drive, std::string_view uncPath) {
    if (!drive.isRemote()) return std::nullopt;
    std::string root = normalizePath(drive.unc);
    if (root.ends_with('\\')) root.pop_back();
    const std::string path = normalizePath(uncPath);
    if (equalIgnoringCase(path, root)) return "";
    if (!startsWithIgnoringCase(path, root + '\\')) return std::nullopt;
    return path.substr(root.size() + 1);
}

}  // namespace

std::string Net_GetServerFromPath(std::string_view path) {
    const std::string unc = isUncPath(path) ? std::string(path) : toUncPath(path).valueOr("");
    const auto parts = splitUncPath(unc);
    return parts ? toUpper(parts->server) : Net_GetPrimaryServer();
}

std::optional<std::string> Net_GetShareFromUnc(std::string_view uncPath) {
    const auto parts = splitUncPath(uncPath);
    if (!parts) return std::nullopt;
    return formatText("\\\\%s\\%s", parts->server, parts->share);
}

std::optional<char> Net_GetFreeDrive() {
    for (char letter = kFirstNetworkDrive; letter <= 'Z'; ++letter)
        if (!findDrive(letter)) return letter;
    return std::nullopt;
}

std::optional<char> Net_FindDriveForUnc(std::string_view uncPath) {
    const auto path = Net_UncToDrivePath(uncPath);
    return path ? driveOf(*path) : std::nullopt;
}

std::optional<std::string> Net_UncToDrivePath(std::string_view uncPath) {
    for (const Drive& drive : listDrives())
        if (const auto below = partBelow(drive, uncPath)) return formatText("%c:\\%s", drive.letter, *below);
    return std::nullopt;
}

}  // namespace tamrel
