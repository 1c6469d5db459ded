#pragma once

#include <string>

namespace tamrel::taconv {

struct Options {
    std::string path;  ///< In full. Its extension says what kind of database it is.
    bool tellsConsole = true;
    bool ignoresErrors = false;
};

/// Replaces a database of release 1.50 by its current form. After false, the user has been told why, and the
/// file is as it was.
[[nodiscard]] bool convertDatabase(const Options& options);

}  // namespace tamrel::taconv
