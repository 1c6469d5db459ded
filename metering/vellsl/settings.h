#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "dbengine/database.h"
#include "vellsl/config.h"

namespace tamrel::vellsl {

/// What this process has told the library. It outlasts starts and ends.
struct Settings {
    METER_CONFIG config;  ///< Never unset: the defaults stand in.
    FixedText<4> siteId;
    std::uint16_t lockingTimeout = 0;
    std::unordered_map<std::string, LicenseCacheEntry> cache;  ///< By file name; empty when off.

    void applyTimeoutTo(DbSession& session) const {
        if (lockingTimeout != 0) session.setLockTimeout(lockingTimeout);
    }
};

Settings& settings();

}  // namespace tamrel::vellsl
