#pragma once

// What the suite does with paths beyond base/path.h.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/export.h"

namespace tamrel {

/// The UNC form of a path on a network drive. Any other path, and one whose UNC form would be too long, comes
/// back as it is. This is also TaUtil_ConvertToUNC and Net_DrivePathToUnc.
TAMREL_API std::string Krnl_PathToUNC(std::string_view path);

/// For display: at most `maxLength` characters, with "..." for the directories that are left out, as in
/// "C:\...\LETTERS\MAY.DOC". A file name that is too long by itself loses its end.
TAMREL_API std::string Krnl_PathShorten(std::string_view path, std::size_t maxLength);

/// Whether the text can name a file or a directory: not empty, not too long, without wildcards or other
/// forbidden characters. The disk is not asked.
TAMREL_API bool Krnl_PathCheck(std::string_view path);

/// The same for a file only: the path must end in a name.
TAMREL_API bool Krnl_PathIsValid(std::string_view path);

}  // namespace tamrel
