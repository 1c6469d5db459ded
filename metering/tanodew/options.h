#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamrel::tanodew {

/// What the command line says.
struct Options {
    std::optional<std::string> databasePath;  ///< In place of the configured one, and of its cache.
    std::optional<std::uint16_t> lockingTimeout;
    bool isHidden = false;
    bool refusesOnFailure = false;  ///< A failure of the licence system keeps programs from running.
    bool resets = false;
};

}  // namespace tamrel::tanodew
