// The seven tables of a site database.
#pragma once

#include <string_view>

#include "base/try_code.h"
#include "tefdb/table.h"
#include "tefsite/site_list.h"

namespace tamrel::tefsite {

enum SiteIndex : std::uint32_t {
    kSiteById = 1,
    kManagerByReference,
    kSiteByParent,
    kConfigByKey,
    kSiteByStamp,
    kManagerByStamp,
    kConfigByStamp,
    kScheduleByStamp,
    kScheduleByKey,
    kServerByUid,
    kServerBySite,
    kServerByStamp,
    kScheduleBySite,
    kModuleByUid,
    kModuleBySite,
    kModuleById,
    kModuleByProduct,
    kModuleByStamp,
    kCounterById,
    kScheduleByModule,
};

/// The row of a replicated table.
template <class Record>
struct Stamped : Record {
    TDBREPLICATE stamp;

    Record& record() { return *this; }
};

struct Manager {
    FixedText<4> SiteMgr_MasterIDRef;
    FixedText<4> SiteMgr_ID;
    Le32 SiteMgr_Reserved;
};

struct Config {
    Le16 SiteCfg_Size;
    FixedText<20> SiteCfg_Key;
    FixedText<4> SiteCfg_ID;
    FixedText<257> SiteCfg_Path;
    FixedText<17> SiteCfg_LibraryTag;
    FixedText<129> SiteCfg_LibraryDesc;
    Le16 SiteCfg_BufferSize;
    tdb::Blob<FTL_SITE_CONFIG::kMaxExtraData> SiteCfg_ExtraData;
};

struct Counter {
    FixedText<4> SiteStatic_ID;
    Le32 SiteStatic_Counter;
    Le32 SiteStatic_Reserved;
};

struct Tables {
    static TdbStatus create(std::string_view path);

    explicit Tables(std::string_view path);
    /// Of opening the file and its tables.
    SiteStatus status() const;

    /// Gives a new row its key: the site's ID and a number that the file has never given out.
    template <std::size_t Size>
    SiteStatus makeKey(std::string_view siteId, FixedText<Size>& key) {
        const std::string text = newKey(siteId);
        return !text.empty() && key.assign(text) ? kSiteOk : kSiteWriteFailed;
    }

    tdb::Database database;
    tdb::Table<Stamped<SITE_STRUCT>> sites;
    tdb::Table<Stamped<Manager>> manager;
    tdb::Table<Stamped<Config>> configs;
    tdb::Table<Stamped<SiteSchedule>> schedules;
    tdb::Table<Stamped<SiteServer>> servers;
    tdb::Table<Stamped<MODULE_STRUCT>> modules;
    tdb::Table<Counter> counters;

private:
    std::string newKey(std::string_view siteId);
};

inline SiteStatus asWriteStatus(int status) {
    return status == 0 ? kSiteOk : kSiteWriteFailed;
}

/// Writes a record after a search for it that ended with `found`: over the one that was found, or as a new
/// one.
template <class Record>
TdbStatus store(tdb::Table<Stamped<Record>>& table, TdbStatus found, const Record& record) {
    if (found != kTdbOk && found != kTdbNotFound) return found;
    table.row().record() = record;
    if (found == kTdbOk) return table.update();
    table.row().stamp = {};
    return table.add();
}

/// Removes the record that a search ended on with `found`; that there was none is no failure.
inline TdbStatus removeFound(tdb::Cursor& table, TdbStatus found) {
    if (found == kTdbOk) return table.remove();
    return found == kTdbNotFound ? kTdbOk : found;
}

/// Makes the first of a site's rows current for which `matches` holds; kTdbNotFound when there is none.
template <class Row, class Predicate>
TdbStatus findOfSite(tdb::Table<Row>& table, SiteIndex bySite, std::string_view siteId, Predicate matches) {
    bool found = false;
    TAMREL_TRY_CODE(
        table.forEachEqual(bySite, siteId, [&](const Row& row) { return !(found = matches(row)); }));
    return found ? kTdbOk : kTdbNotFound;
}

/// Ends a step of a search through a site's rows: hands the row out if the step worked and it is the site's.
template <class Record, std::size_t Size>
bool handOut(tdb::Table<Stamped<Record>>& table, SiteStatus moved, FixedText<Size> Record::*site,
             std::string_view siteId, Record* record) {
    if (moved != kTdbOk || table.row().*site != siteId) return false;
    if (record) *record = table.row();
    return true;
}

}  // namespace tamrel::tefsite
