#pragma once

#include <memory>
#include <string>

#include "base/export.h"
#include "dbengine/database.h"

namespace tamrel::tinv {

/// An inventory database and the application database beside it, open apart from the shared one. Its end
/// closes both.
struct WorkstationDatabases {
    DbSession session;
    Database inventory;
    Database applications;
};

enum class DatabasesStatus { kOk = 0, kNoPath = 102, kNotOpened = 105, kNoSession = 106, kOldFormat = 107 };

/// `opened` is null after a failure.
TAMREL_API DatabasesStatus OpenWorkstationDatabases(const std::string& path, bool createMissing,
                                                    std::unique_ptr<WorkstationDatabases>& opened);

}  // namespace tamrel::tinv
