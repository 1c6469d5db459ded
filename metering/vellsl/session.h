#pragma once

#include <string>

#include "dbengine/database.h"
#include "vellsl/status.h"

namespace tamrel::vellsl {

/// The files that are open from the first LSINIT to the last LSDONE.
struct Session {
    DbSession engine;
    Database licenses;
    Database log;
    std::string logPath;
    std::string server;  ///< That holds the licence database.
};

/// Null unless the library has been started with success.
Session* openSession();

/// Makes a missing log from the template first.
[[nodiscard]] bool openOrCopyLog(Database& log, const DbSession& engine, const std::string& path);

}  // namespace tamrel::vellsl
