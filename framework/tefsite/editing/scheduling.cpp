#include "editing/scheduling.h"

#include "database/tables.h"
#include "tconapi/console.h"
#include "tefsite/tefsite.h"

namespace tamrel {
namespace {

/// A module for which the site has any schedule is left as it is.
SiteStatus scheduleMissingModules(TCSITELIST& list, std::string_view siteId,
                                  std::vector<ModuleTable> tables) {
    SiteSchedule schedule;
    for (bool found = list.FINDFIRSTSITESCH(siteId, &schedule); found;
         found = list.FINDNEXTSITESCH(siteId, &schedule))
        std::erase_if(tables, [&](ModuleTable table) { return table.module == schedule.SiteSch_TNL_ID; });
    return tables.empty() ? kSiteOk : list.addSchedules(siteId, tables);
}

}  // namespace

std::vector<ModuleTable> tefsite::replicatedTables() {
    std::vector<ModuleTable> tables;
    for (const ModuleHandle module : TCon_EnumModules()) {
        const auto count =
            static_cast<std::int16_t>(TCon_SendModuleCommand(module, TNL_CMD_GETREPTABLECOUNT));
        for (std::uint16_t table = 0; table < count; ++table)
            tables.push_back({TCon_GetModuleID(module), table});
    }
    return tables;
}

SiteStatus UPDATEALLSCHTBL(TCSITELIST& list) {
    const std::vector<ModuleTable> tables = tefsite::replicatedTables();
    return list.underLock([&]() -> SiteStatus {
        SiteStatus added = kSiteOk;
        TAMREL_TRY_CODE(list.ENUM([&](const TCSITE& site) {
            return (added = scheduleMissingModules(list, site.GETSITEID(), tables)) == kSiteOk;
        }));
        return added;
    });
}

void TASITE_EDITADVANCEDDONE() {
    TCon_SendModuleCommand(TCon_FindModule(kReplicationModuleId), TNL_CMD_DISCARDCACHE);
}

}  // namespace tamrel
