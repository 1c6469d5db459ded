#include "replication.h"

#include "base/file_system.h"
#include "base/module.h"
#include "base/path.h"
#include "license_import.h"
#include "settings.h"
#include "tautil/dates.h"
#include "tconapi/console.h"
#include "tefsite/records.h"
#include "vellsl/record_cursor.h"

namespace tamrel {
namespace {

using namespace tmet;

constexpr std::uint32_t kTableVersion = 0x0100;

enum CallbackType : std::uint16_t { kTableBegins = 1, kDespoolEnds, kRecordArrives, kAskAcceptance };

/// What is added to the times of the summaries that are being despooled.
int hoursToShift = 0;

/// A null ID stands for this site.
std::optional<int> timeZoneOf(const char* siteId) {
    using GetSiteRecord = void(const char* siteId, SITE_STRUCT* site);
    const std::optional<Module> manager = Module::findLoaded("TEFMGR.EXE");
    GetSiteRecord* const getSiteRecord =
        manager ? manager->find<GetSiteRecord>("TEFMgr_GetSiteRecord") : nullptr;
    SITE_STRUCT site{};
    if (getSiteRecord) getSiteRecord(siteId, &site);
    return site.Site_ID.empty() ? std::nullopt : std::optional(site.timeZone());
}

int hoursBehindUs(const std::string& siteId) {
    const std::optional<int> theirs = timeZoneOf(siteId.c_str());
    const std::optional<int> ours = timeZoneOf(nullptr);
    return theirs && ours ? *ours - *theirs : 0;
}

bool isSummaryTable(const TCON_REPTABLE& table) {
    return equalIgnoringCase(table.tableName, kLogSummaryTable.head.name);
}

Timestamp shifted(Timestamp moment) {
    return TaUtil_DateTimeStepForward(moment, TimeUnit::kHour, hoursToShift);
}

void shift(TDBDATE& date, TimeOfDay& time) {
    const Timestamp moment = shifted(Timestamp::join({date.month, date.day, date.year}, time));
    date = TDBDATE::from(moment.date());
    time = moment.time();
}

void shift(LogSummaryRow& summary) {
    summary.start = shifted(summary.start);
    summary.end = shifted(summary.end);
    shift(summary.startDate, summary.startTime);
    shift(summary.endDate, summary.endTime);
}

}  // namespace

std::uint32_t MET_DESPOOLERSUPPORT(HWND, char* tag, std::uint16_t size) {
    if (!tag || size == 0) return 0;
    return static_cast<std::uint32_t>(storeTextCut({tag, size}, "MLD") + 1);
}

std::int16_t MET_DESPOOLTFILE(HWND, TCON_DESPOOL_FILE* despool) {
    const auto licenses = despool && despool->file ? readTransferFile(*despool->file) : std::nullopt;
    const std::string path = joinPath(TCon_GetDataDir(), kLicenseDatabaseFile);
    LSMHANDLE files = 0;
    PSP* database = nullptr;
    if (!licenses || LSMGETDBBYFILENAME(0, path.c_str(), &files, &database, nullptr) != kLsSuccess) return 0;

    // Under one lock, two consoles that get the same licence cannot both add it.
    const LsStatus status =
        vellsl::underFileLock(database, [&] { return vellsl::statusOf(importLicenses(files, *licenses)); });
    LSMCLOSE(files);
    const bool isCached = rebuildLicenseCache(path);
    TCon_BroadcastToViews(TNL_WM_MODULECHANGED, kMeteringModuleId);
    return status == kLsSuccess && isCached;
}

std::int16_t MET_GETREPTABLEINFO(HWND, std::uint16_t number, TCON_REPTABLE* table) {
    if (!table || table->size != TCON_REPTABLE::kSize) return 0;
    const tdb::TableHead& head = number == 0 ? kLogTable.head : kLogSummaryTable.head;
    table->displayName.assignCut(head.label);
    table->tableName.assignCut(head.name);
    table->description.assignCut(number == 0 ? "Information about application usage and any errors."
                                             : "Summary information extracted from the Metering Log Table.");
    const std::string path = joinPath(TCon_GetDataDir(), kUsageLogFile);
    return table->databasePath.assign(path) && fileExists(path);
}

std::int16_t MET_REPTABLECALLBACK(HWND, std::uint16_t type, TCON_REPTABLECALLBACK* call) {
    if (call && type == kTableBegins && call->table) call->table->version = kTableVersion;
    if (call && type == kAskAcceptance) call->accepted = 1;
    return 1;
}

std::int16_t MET_DESPOOLTABLECALLBACK(HWND, std::uint16_t type, TCON_REPTABLECALLBACK* call) {
    if (type == kDespoolEnds) hoursToShift = 0;
    if (!call || !call->table) return 1;
    TCON_REPTABLE& table = *call->table;
    if (type == kTableBegins) {
        table.version = kTableVersion;
        if (isSummaryTable(table)) hoursToShift = hoursBehindUs(table.siteId.str());
    }
    if (type == kRecordArrives && hoursToShift != 0 && isSummaryTable(table) && call->record)
        shift(*static_cast<LogSummaryRow*>(call->record));
    return 1;
}

}  // namespace tamrel
