#include "workstation_databases.h"

#include "apprec/application_database.h"
#include "base/file_system.h"
#include "base/path.h"
#include "invdb/tables.h"

namespace tamrel::tinv {

DatabasesStatus OpenWorkstationDatabases(const std::string& path, bool createMissing,
                                         std::unique_ptr<WorkstationDatabases>& opened) {
    constexpr std::uint16_t kFlags = kDbKeepDanglingKeys | kDbRetryLocked;
    opened.reset();
    if (path.empty()) return DatabasesStatus::kNoPath;
    auto both = std::make_unique<WorkstationDatabases>();
    if (!both->session) return DatabasesStatus::kNoSession;

    // A creation that fails shows when the file is opened.
    const std::string applicationPath = joinPath(directoryOf(path), appdb::kFileName);
    if (createMissing && !fileExists(path)) (void)invdb::CreateInventoryTables(path);
    if (createMissing && !fileExists(applicationPath))
        (void)both->applications.create(both->session, applicationPath, invdb::kSharedOpenFlags, appdb::kKind,
                                        appdb::kBanner);

    if (!both->inventory.open(both->session, path, kFlags, invdb::kInventoryFile))
        return both->inventory.status() == kDbBadHeader ? DatabasesStatus::kOldFormat
                                                        : DatabasesStatus::kNotOpened;
    if (!both->applications.open(both->session, applicationPath, kFlags, appdb::kKind))
        return DatabasesStatus::kNotOpened;
    opened = std::move(both);
    return DatabasesStatus::kOk;
}

}  // namespace tamrel::tinv
