#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"

namespace tamrel {

/// Replaces each "%NAME%" by that variable of the environment, ignoring case, and "%%" by "%". %PATH% gives
/// DOS directories separated by ";". A variable that is not set stays as it is written, so that "%APP%\*.*"
/// never comes to mean the root directory. Values are not expanded in turn.
TAMREL_API std::string TaUtil_ExpandEnvVars(std::string_view text);

/// Breaks a text into lines: at its line ends, and, with `widthOf`, between words so that no line is wider
/// than `maxWidth`. A word that is too wide by itself is broken where it must be.
TAMREL_API std::vector<std::string> TaUtil_GetTextLines(
    std::string_view text, int maxWidth = 0, const std::function<int(std::string_view)>& widthOf = {});

/// A sentence for the user about a status code of the database engine, with the code.
TAMREL_API std::string TaUtil_FormatDbError(int engineStatus);

}  // namespace tamrel
