#pragma once

// What DOS paths mean on this host. C: is the workstation's own folder, S: is the site, Z: is the host's
// root, and the workstation's settings may add more. Shares come from the site's network file. Mappings
// and current directories belong to the process.
//
// A host name that DOS cannot spell (a backslash, a letter outside ANSI) is spelled with byte 0x7F and two
// hex digits for each such byte, so every host file has a DOS path.

#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/status.h"

namespace tamrel {

/// A path of the host, in its own bytes. It is a type of its own so that it is never taken for a DOS path.
struct HostPath {
    std::string native;

    const char* c_str() const { return native.c_str(); }
    bool empty() const { return native.empty(); }
    HostPath operator/(std::string_view name) const {
        return {std::string(native).append(native.ends_with('/') ? "" : "/").append(name)};
    }
    bool operator==(const HostPath&) const = default;
};

struct Drive {
    char letter = 0;
    HostPath root;
    std::string unc;  ///< What a network drive is mapped to; empty for a local drive.

    bool isRemote() const { return !unc.empty(); }
};

struct Share {
    std::string unc;  ///< "\\SERVER\SHARE", in upper case.
    HostPath root;
};

TAMREL_API std::vector<Drive> listDrives();
TAMREL_API std::optional<Drive> findDrive(char letter);
TAMREL_API std::vector<Share> listShares();

/// Maps a free letter to a directory that exists, given as a UNC path.
TAMREL_API Status mapDrive(char letter, std::string_view uncPath);
TAMREL_API Status unmapDrive(char letter);

/// The UNC form of a path on a share or a network drive; kBadNetworkPath for a local one.
TAMREL_API Result<std::string> toUncPath(std::string_view path);
/// The same, through the share that reaches the file most closely where shares lie inside one another, so
/// that a file has this one name whichever drive or share reaches it.
TAMREL_API Result<std::string> toClosestUncPath(std::string_view path);

/// The process starts in the host's current directory, on Z:. Every other drive starts at its root.
TAMREL_API char currentDrive();
TAMREL_API Status setCurrentDrive(char letter);
/// A full path: the current directory of a drive, by default of the current one.
TAMREL_API std::string currentDirectory(char letter = 0);
/// Sets the current directory of the path's drive, without making that drive the current one.
TAMREL_API Status setCurrentDirectory(std::string_view path);

/// The normalised full form of a path, which need not exist. kTooLong beyond kMaxPathLength.
TAMREL_API Result<std::string> fullPath(std::string_view path);

/// Where a path leads. Each name is tried exactly and then ignoring case; from the first that does not
/// exist the rest is kept as given. The result never lies above the drive's or share's root.
TAMREL_API Result<HostPath> toHostPath(std::string_view path);
/// The full DOS path of a host path, on the drive whose root is nearest to it.
TAMREL_API Result<std::string> toDosPath(const HostPath& path);
/// The full DOS path for a word of a command line (UTF-8), which may be a DOS path or a host path.
TAMREL_API Result<std::string> pathFromArgument(std::string_view argument);

}  // namespace tamrel
