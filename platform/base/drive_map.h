#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/drives.h"
#include "base/ini_file.h"
#include "host.h"

namespace tamrel::base {

constexpr char kWorkstationDrive = 'C';
constexpr char kHostDrive = 'Z';
constexpr std::string_view kNetworkFileName = "network.ini";
constexpr std::string_view kWorkstationFileName = "workstation.ini";

/// Follows the names of a normalised DOS path down from a host directory.
Result<Location> descend(const HostPath& directory, std::string_view relativePath,
                         LastLink last = LastLink::kFollow);

/// Reads a settings file without the help of drives, which are made from such files. One that cannot be
/// read counts as empty, with a note on standard error.
IniFile loadSettings(const HostPath& root, std::string_view relativePath);

/// The site's own share first, and then those of its network file, which is read anew.
std::vector<Share> readShares();
Result<Location> resolveUnc(std::string_view uncPath, LastLink last = LastLink::kFollow);

/// The drives that a process starts with.
std::map<char, Drive> readDrives();

/// The DOS form, from `root` on, of a host path below it.
std::optional<std::string> relativeDosPath(const HostPath& root, const HostPath& path);

}  // namespace tamrel::base
