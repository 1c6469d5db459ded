#pragma once

// Shares and the drives that are mapped to them. A drive is its upper-case letter.
//
// To map and unmap, use mapDrive and unmapDrive of base/drives.h; from a drive path to its UNC form,
// Krnl_PathToUNC of velkrnl/path.h.

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"

namespace tamrel {

/// The server of a UNC path or of a mapped drive's path; the primary server for any other path.
TAMREL_API std::string Net_GetServerFromPath(std::string_view path);

/// "\\SERVER\SHARE" of "\\SERVER\SHARE\DIR\FILE"; nothing when the path does not begin so.
TAMREL_API std::optional<std::string> Net_GetShareFromUnc(std::string_view uncPath);

/// The first letter from F on that is not in use.
TAMREL_API std::optional<char> Net_GetFreeDrive();

/// A mapped drive that reaches the path, and the path by way of that drive.
TAMREL_API std::optional<char> Net_FindDriveForUnc(std::string_view uncPath);
TAMREL_API std::optional<std::string> Net_UncToDrivePath(std::string_view uncPath);

}  // namespace tamrel
