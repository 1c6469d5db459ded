// Passwords, and what a site manager module, if one is loaded, allows.
#include "editing/access.h"

#include "base/module.h"
#include "tefsite/tefsite.h"

namespace tamrel {
namespace {

/// Part of the file format: changing it would lock everybody out.
constexpr std::uint32_t kFirstWeight = 40503;

// Each level is a bit of its own, so that several can be allowed in one mask.
enum AuthenticationLevel { kFirstLevel = 1, kSecondLevel = 2, kSupervisorLevel = 4 };
constexpr int kServersTab = 4;

template <class Function>
Function* siteManagerExport(std::string_view name) {
    // Null stands both for a module that is not loaded and for one without the export. Callers
    // then show the page or allow the change.
    const std::optional<Module> module = Module::findLoaded("SITEMGR.TNL");
    return module ? module->find<Function>(name) : nullptr;
}

}  // namespace

bool tefsite::showsServersPage() {
    auto* const showsTab = siteManagerExport<int(int)>("SiteMgr_ShowTabQuery");
    return !showsTab || showsTab(kServersTab) != 0;
}

std::uint32_t TASITE_ENCODEPASSWORD(std::string_view password) {
    std::uint32_t sum = 0;
    std::uint32_t weight = kFirstWeight;
    // The falling weight makes the order count: "AB" gives 65 * 40503 + 66 * 40502 = 5305827 and
    // "BA" gives 5305828. The sum wraps at 32 bits, and bytes are unsigned so that characters
    // above 127 add the same everywhere.
    for (const unsigned char byte : password) sum += byte * weight--;
    // 0 is never returned.
    return sum == 0 ? 1 : sum;
}

bool TASITE_GETMODIFYSTATE(const SITE_STRUCT& site) {
    auto* const levelFor = siteManagerExport<int(const SITE_STRUCT*)>("SiteMgr_GetAuthenticationLevel");
    if (!levelFor) return true;
    int allowed = kSupervisorLevel;
    if (site.Site_Security & SITE_STRUCT::kFirstLevelMayModify) allowed |= kFirstLevel;
    if (site.Site_Security & SITE_STRUCT::kSecondLevelMayModify) allowed |= kSecondLevel;
    // With only the first level's flag set the mask is 4 | 1 = 5, so a level of 2 may not modify
    // the site while 1 and 4 may.
    return (levelFor(&site) & allowed) != 0;
}

}  // namespace tamrel
