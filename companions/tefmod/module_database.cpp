/*
 * Records a product's module in the site database. The product is looked up in a fixed table, its
 * stored entry is fetched or a new one is made, and the names and version are written over it
 * before it is saved. Installation date and time are set for a new entry alone, so repeated calls
 * keep the first ones.
 */
#include "tefmod/module_database.h"

#include <algorithm>

#include "base/site.h"
#include "tefsite/site_list.h"
#include "tnl/module.h"

namespace tamrel {
namespace {

struct Product {
    ProductNumber number;
    TnlModuleId module;
    const char* moduleName;
    const char* name;
};

constexpr Product kProducts[] = {
    {kMeteringProduct, kMeteringModuleId, "TMET", "Software Metering"},
    {kInventoryProduct, kInventoryModuleId, "TINV", "LAN Inventory"},
};

/// The product's stored entry, or else one that is installed now.
MODULE_STRUCT entryOf(TCSITELIST& sites, std::string_view siteId, const Product& product) {
    MODULE_STRUCT entry;
    for (bool found = sites.FINDFIRSTSITEMODULE(siteId, &entry); found;
         found = sites.FINDNEXTSITEMODULE(siteId, &entry))
        if (entry.ModuleInfo_ModuleID == product.module && entry.ModuleInfo_ProductID == product.number)
            return entry;

    const Timestamp now = Timestamp::now();
    // The search may have left another module's values in the entry, so it is cleared first.
    entry = {};
    entry.ModuleInfo_Site.assignCut(siteId);
    entry.ModuleInfo_ModuleID = product.module;
    entry.ModuleInfo_ProductID = product.number;
    entry.ModuleInfo_InstallDate = now.date();
    entry.ModuleInfo_InstallTime = now.time();
    return entry;
}

}  // namespace

bool TEFMOD_UPDATEMODULEDATABASE(std::uint16_t number) {
    const Product* const product = std::ranges::find(kProducts, number, &Product::number);
    const std::string siteId = Site::id();
    TCSITELIST sites;
    // The tests run in this order so that the database is opened just for a known product and a
    // current site. Past this point the product pointer may be followed.
    if (product == std::end(kProducts) || siteId.empty() || sites.OPEN(Site::dataDirectory()) != kSiteOk)
        return false;

    MODULE_STRUCT entry = entryOf(sites, siteId, *product);
    entry.ModuleInfo_ModuleName.assignCut(product->moduleName);
    entry.ModuleInfo_ProductName.assignCut(product->name);
    entry.ModuleInfo_Version = kTnlProtocolVersion;
    return sites.SAVESITEMODULE(siteId, entry) == kSiteOk;
}

}  // namespace tamrel
