// The schedules of the replicated tables.
#include <set>

#include "database/tables.h"
#include "defaults.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr std::uint8_t kScanMinutes = 15;
constexpr SiteStatus kNoScheduleTable = 1;

SiteStatus addSchedule(Tables& tables, std::string_view siteId, ModuleTable table) {
    const Timestamp now = Timestamp::now();
    SiteSchedule schedule;
    TAMREL_TRY_CODE(tables.makeKey(siteId, schedule.SiteSch_Key));
    if (!schedule.SiteSch_Site.assign(siteId)) return kSiteWriteFailed;
    schedule.SiteSch_TNL_ID = table.module;
    schedule.SiteSch_Table_ID = table.table;
    schedule.SiteSch_Duration = defaultInterval(kScanMinutes);
    schedule.SiteSch_StartDate = now.date();
    schedule.SiteSch_StartTime = now.time();
    return store(tables.schedules, kTdbNotFound, schedule);
}

}  // namespace

SiteStatus TCSITELIST::ADDSITESCHRECORD(std::string_view id, std::uint16_t module, std::uint16_t table) {
    const ModuleTable one{module, table};
    return addSchedules(id, {&one, 1});
}

SiteStatus TCSITELIST::addSchedules(std::string_view id, std::span<const ModuleTable> wanted) {
    if (!tables_) return finish(kNoScheduleTable);
    return change([&](Tables& tables) -> SiteStatus {
        std::set<ModuleTable> scheduled;
        TAMREL_TRY_CODE(tables.schedules.forEachEqual(kScheduleBySite, id, [&](const SiteSchedule& row) {
            scheduled.insert({row.SiteSch_TNL_ID, row.SiteSch_Table_ID});
        }));
        for (const ModuleTable table : wanted)
            if (scheduled.insert(table).second) TAMREL_TRY_CODE(addSchedule(tables, id, table));
        return kSiteOk;
    });
}

SiteStatus TCSITELIST::DELETESITESCH(std::string_view id) {
    if (!tables_) return finish(kSiteOk);
    return change([&](Tables& tables) -> SiteStatus {
        TdbStatus removed = kTdbOk;
        TAMREL_TRY_CODE(tables.schedules.forEachEqual(kScheduleBySite, id, [&](const SiteSchedule&) {
            return (removed = tables.schedules.remove()) == kTdbOk;
        }));
        return removed;
    });
}

SiteStatus TCSITELIST::forceAllUpdates() {
    return change([&](Tables& tables) -> SiteStatus {
        TdbStatus updated = kTdbOk;
        TAMREL_TRY_CODE(tables.schedules.forEach(kScheduleByKey, [&](SiteSchedule& row) {
            row.SiteSch_ForceUpdate = 1;
            return (updated = tables.schedules.update()) == kTdbOk;
        }));
        return updated;
    });
}

SiteStatus TCSITELIST::FINDSITESCHRECORD(std::string_view key) {
    return finish(tables_ ? tables_->schedules.find(kScheduleByKey, key) : kTdbOk);
}

SiteStatus TCSITELIST::UPDATESITESCHRECORD(const SiteSchedule* schedule) {
    if (!tables_) return finish(kSiteOk);
    if (schedule) tables_->schedules.row().record() = *schedule;
    return finish(tables_->schedules.update());
}

bool TCSITELIST::FINDSITESCHTNL(std::uint16_t module) {
    return tables_ && finish(tables_->schedules.find(kScheduleByModule, module)) == kTdbOk;
}

bool TCSITELIST::FINDFIRSTSITESCH(std::string_view id, SiteSchedule* schedule) {
    return tables_ && handOut(tables_->schedules, finish(tables_->schedules.find(kScheduleBySite, id)),
                              &SiteSchedule::SiteSch_Site, id, schedule);
}

bool TCSITELIST::FINDNEXTSITESCH(std::string_view id, SiteSchedule* schedule) {
    return tables_ && handOut(tables_->schedules, finish(tables_->schedules.next()),
                              &SiteSchedule::SiteSch_Site, id, schedule);
}

}  // namespace tamrel
