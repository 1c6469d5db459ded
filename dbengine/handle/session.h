#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "storage/pager.h"

namespace tamrel::dbengine {

struct Settings {
    std::uint16_t maxLockWaitSeconds = 60;
    std::uint8_t securityLevel = kLevelMarked;
    bool writeQueue = true;
    std::uint32_t lockRetryMilliseconds = 0;
    bool fileWasRead = false;

    /// Applies the settings file that lies beside a database, the first time only.
    void readDbSettings(std::string_view databasePath);
};

}  // namespace tamrel::dbengine

namespace tamrel {

struct DBSESSION {
    /// Shared with the handles, which follow later changes of the lock wait.
    std::shared_ptr<dbengine::Settings> settings = std::make_shared<dbengine::Settings>();
};

}  // namespace tamrel
