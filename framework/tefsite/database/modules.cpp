// The console modules that are installed at each site.
#include "database/tables.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr SiteStatus kNoSiteId = 1;

TdbStatus findModule(Tables& tables, std::string_view siteId, std::uint16_t module, std::uint16_t product) {
    return findOfSite(tables.modules, kModuleBySite, siteId, [&](const MODULE_STRUCT& row) {
        return row.ModuleInfo_ModuleID == module && row.ModuleInfo_ProductID == product;
    });
}

}  // namespace

bool TCSITELIST::FINDFIRSTSITEMODULE(std::string_view id, MODULE_STRUCT* module) {
    return tables_ && handOut(tables_->modules, finish(tables_->modules.find(kModuleBySite, id)),
                              &MODULE_STRUCT::ModuleInfo_Site, id, module);
}

bool TCSITELIST::FINDNEXTSITEMODULE(std::string_view id, MODULE_STRUCT* module) {
    return tables_ && handOut(tables_->modules, finish(tables_->modules.next()),
                              &MODULE_STRUCT::ModuleInfo_Site, id, module);
}

SiteStatus TCSITELIST::SAVESITEMODULE(std::string_view id, const MODULE_STRUCT& module) {
    return change([&](Tables& tables) -> SiteStatus {
        const TdbStatus found =
            findModule(tables, id, module.ModuleInfo_ModuleID, module.ModuleInfo_ProductID);
        MODULE_STRUCT entry = module;
        entry.ModuleInfo_UID = tables.modules.row().ModuleInfo_UID;
        if (found == kTdbNotFound) TAMREL_TRY_CODE(tables.makeKey(id, entry.ModuleInfo_UID));
        return store(tables.modules, found, entry);
    });
}

SiteStatus TCSITELIST::DELETESITEMODULE(std::string_view id, std::uint16_t module, std::uint16_t product) {
    if (id.empty()) return finish(kNoSiteId);
    return change([&](Tables& tables) -> SiteStatus {
        return removeFound(tables.modules, findModule(tables, id, module, product));
    });
}

}  // namespace tamrel
