#pragma once

// DOS paths as text (ANSI). Nothing here looks at a disk; drives.h gives paths their meaning.

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"

namespace tamrel {

/// The longest full path, without its NUL.
constexpr std::size_t kMaxPathLength = 259;

constexpr bool isPathSeparator(char character) {
    return character == '\\' || character == '/';
}

/// The drive's letter in upper case, if the path starts with one.
TAMREL_API std::optional<char> driveOf(std::string_view path);
TAMREL_API bool isUncPath(std::string_view path);
/// Starts with a drive and a backslash, or with a share.
TAMREL_API bool isFullPath(std::string_view path);

/// "C:\A\B.TXT" has the root "C:\", "C:B" has "C:", "\\S\V\A" has "\\S\V\", "\A" has "\", "A" has none.
TAMREL_API std::string_view rootOf(std::string_view path);
/// "C:\A\B.TXT" gives "C:\A", "C:\A" gives "C:\", "B.TXT" gives "".
TAMREL_API std::string directoryOf(std::string_view path);
/// "B.TXT".
TAMREL_API std::string fileNameOf(std::string_view path);
/// "B".
TAMREL_API std::string stemOf(std::string_view path);
/// "TXT", without the point. Only the last component is looked at.
TAMREL_API std::string extensionOf(std::string_view path);
/// Replaces, adds or, given "", removes the extension.
TAMREL_API std::string withExtension(std::string_view path, std::string_view extension);

/// Joins with exactly one backslash. An empty side gives the other.
TAMREL_API std::string joinPath(std::string_view directory, std::string_view name);

/// Backslashes only, without ".", ".." and doubled or trailing separators. ".." at a root stays there.
TAMREL_API std::string normalizePath(std::string_view path);

/// Whether a name can be that of one file: not empty, "." or "..", and without separators, wildcards,
/// control characters or any of `:"<>|`.
TAMREL_API bool isValidFileName(std::string_view name);

TAMREL_API bool hasWildcards(std::string_view text);
/// Matches `*` and `?`, ignoring case. As in DOS, a name without a point has an empty extension, so
/// "*.*" matches every name, and a `?` at the end of the stem or extension may match nothing.
TAMREL_API bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace tamrel
