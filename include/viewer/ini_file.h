#pragma once

// Where the viewer's INI file lies. docs/formats/viewer-settings.md tells what it holds.

#include <array>
#include <string>

#include "base/drives.h"
#include "base/file_system.h"
#include "base/path.h"
#include "base/site.h"

namespace tamrel::viewer {

constexpr char kIniFileName[] = "VELVWR7.INI";
/// Where the displays remember things, such as the last search.
constexpr char kDisplaySection[] = "Viewers";

/// In the order in which they are tried.
inline std::array<std::string, 3> iniFileCandidates() {
    return {joinPath(Workstation::windowsDirectory(), kIniFileName),
            joinPath(Site::programDirectory(), kIniFileName), joinPath(currentDirectory(), kIniFileName)};
}

/// Where the displays keep a user's own notes, such as the last search: in the workstation's Windows
/// directory, which is tried first. The others may be the site's, shared by every user. A file of nothing but
/// these notes hides no other.
inline std::string workstationIniFilePath() {
    return joinPath(Workstation::windowsDirectory(), kIniFileName);
}

/// The first that exists, else the one in the Windows directory.
inline std::string iniFilePath() {
    const auto candidates = iniFileCandidates();
    for (const std::string& path : candidates)
        if (fileExists(path)) return path;
    return candidates.front();
}

}  // namespace tamrel::viewer
