// Saving a site, and the questions that go with that.
#include <optional>

#include "editing/messages.h"
#include "tconapi/console.h"
#include "tefsite/tefsite.h"
#include "window/input.h"
#include "window/message_box.h"

namespace tamrel {

using namespace tefsite;

bool TASITE_EDITAPPLYCHANGES(HWND owner, const SITE_STRUCT& site) {
    TCSITELIST* const list = TCSITELIST::of(site);
    return succeeded(owner, list ? list->SAVESITERECORD(site) : kSiteMissingArgument);
}

bool TASITE_EDITCONFIRMCHANGE(HWND owner, const SITE_STRUCT& site) {
    TCSITELIST* const list = TCSITELIST::of(site);
    if (!list) return true;
    const auto makeCentral = [&] { return succeeded(owner, list->SETSITEMGR(site.Site_ID)); };

    std::string central;
    if (list->GETSITEMGR(central) != kSiteOk) {
        if (!site.isCentral()) return ask(owner, "No central site specified, are you sure?");
        if (!makeCentral()) return false;
        MessageBox(owner, "Site saved as new central site: " + site.name(), kCaption, MB_ICONINFORMATION);
        return true;
    }
    if (site.isCentral() == (site.Site_ID == central)) return true;
    return ask(owner, site.isCentral() ? "You are about to make this site the new central site, are you sure?"
                                       : "About to change central site status, are you sure?") &&
           makeCentral();
}

bool TASITE_CHECKNEWSITES(HWND owner, SITE_STRUCT* site) {
    static std::optional<bool> agreed;  // From the first new site of a walk to its end.
    const auto tellInstaller = [&](TnlCommand command) {
        if (agreed == true)
            TCon_SendModuleCommand(TCon_FindModule(kWanSetupModuleId), command, 0, toParam(site));
    };

    if (!site) {
        tellInstaller(TNL_CMD_WANSITESDONE);
        agreed.reset();
    } else if (site->isNew()) {
        if (!agreed)
            agreed =
                ask(owner, "You have added one or more new sites.  Do you want to install software to them?",
                    "Install to New Sites");
        tellInstaller(TNL_CMD_WANADDSITE);
        site->setNew(false);
        if (TCSITELIST::of(*site)) TASITE_EDITAPPLYCHANGES(owner, *site);
    }
    return true;
}

}  // namespace tamrel
