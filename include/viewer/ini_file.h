#pragma once

// Where the viewer's INI file lies. docs/formats/viewer-settings.md tells what it holds.

#include <array>
#include <string>
#include <vector>

#include "base/drives.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"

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

/// Whether the file holds nothing but those notes, and so none of the settings that the others hold.
inline bool holdsOnlyDisplayNotes(const std::string& path) {
    const std::vector<std::string> sections = IniFile::load(path).valueOr({}).sections();
    return sections.size() == 1 && equalIgnoringCase(sections.front(), kDisplaySection);
}

}  // namespace tamrel::viewer
