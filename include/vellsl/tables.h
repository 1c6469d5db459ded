// The tables of the two metering databases. The stored schema and the engine's record descriptions both
// follow from these.
#pragma once

#include <cstdint>
#include <string>

#include "base/export.h"
#include "dbengine/database.h"
#include "tefdb/definition.h"
#include "vellsl/records.h"

namespace tamrel {

enum LicenseDatabaseIndex : std::uint32_t {
    kLicenseById = 1,
    kLicenseByPublisher,
    kLicenseByProduct,
    kLicenseByFileName,
    kContextById,
    kContextByUser,
    kContextByLicense,
    kContextByIdentification,
    kContextByQueueKey,
    kAuthorizationById,
    kAuthorizationByName,
    kAuthorizationByLicense,
    kAuthorizationByIdentification,
    kLsInfoById = 17,
    kSuiteRowById,
    kSuiteRowByComponent,
    kSuiteRowBySuite,
};

enum UsageLogIndex : std::uint32_t {
    kLogById = 1,
    kLogByUser,
    kLogByProduct,
    kLogByLicense,
    kLogByStamp,
    kLogByTime,
    kSummaryById,
    kSummaryByProduct,
    kSummaryByStamp,
    kLogBySite,
    kSummaryBySite,
};

/// The format numbers that the tables hand to the console module's callbacks.
enum MeterFieldFormat : std::uint16_t {
    kMeterFormatAddress = 1,
    kMeterFormatDuration = 2,
    kMeterFormatDate = 4,
    kMeterFormatTime = 5,
    kMeterFormatSummaryDate = 17,
    kMeterFormatSummaryTime = 18,
    kMeterFormatLimit = 19,
    kMeterFormatElapsed = 23,
};

// A table's name is head.name. The log's Log table has the number 6, which is an index of its own.
extern TAMREL_API const tdb::TableDefinition<LicenseRow> kLicenseTable;
extern TAMREL_API const tdb::TableDefinition<AuthorizationRow> kAuthorizationTable;
extern TAMREL_API const tdb::TableDefinition<SuiteRow> kSuiteTable;
extern TAMREL_API const tdb::TableDefinition<ContextRow> kContextTable;
extern TAMREL_API const tdb::TableDefinition<LsInfoRow> kLsInfoTable;
extern TAMREL_API const tdb::TableDefinition<LogRow> kLogTable;
extern TAMREL_API const tdb::TableDefinition<LogSummaryRow> kLogSummaryTable;

/// Open the files on the engine, for tdb::EngineRecord or vellsl/record_cursor.h.
[[nodiscard]] TAMREL_API bool openLicenseDatabase(Database& database, const DbSession& session,
                                                  const std::string& path);
[[nodiscard]] TAMREL_API bool openUsageLog(Database& database, const DbSession& session,
                                           const std::string& path);

}  // namespace tamrel
