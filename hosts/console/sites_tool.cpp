#include "sites_tool.h"

#include "base/format.h"
#include "tefsite/tefsite.h"
#include "window/dialog.h"

namespace tamrel::console {
namespace {

DialogTemplate passwordLayout(const SITE_STRUCT& site) {
    using namespace ui;
    // clang-format off
    return {"Tamrel Administrator", Column{
        Text{formatText("The console of %s (%s) requires a password.", site.name(), site.Site_ID)},
        Form{{"&Password:", Edit{kPasswordEdit}.password().limit(128)}},
        Buttons{Ok{}, Cancel{}}},
        Icon::Security};
    // clang-format on
}

class PasswordDialog : public Dialog {
public:
    explicit PasswordDialog(const SITE_STRUCT& site)
        : Dialog(passwordLayout(site)), encoded_(site.Site_Password) {}

private:
    void onOk() override {
        if (TASITE_ENCODEPASSWORD(text(kPasswordEdit)) != encoded_)
            return refuse(kPasswordEdit, "The password is not correct.");
        end(IDOK);
    }

    std::uint32_t encoded_;
};

}  // namespace

ConsoleTool::Entry SitesTool::entry() const {
    return {.menuText = "S&ites...",
            .buttonText = "Sites",
            .statusText = "Add, change and delete the sites below this one",
            .icon = Icon::Site};
}

void SitesTool::open(HWND console) {
    TCSITELIST sites;
    if (const SiteStatus status = sites.OPEN(TCon_GetDataDir())) {
        MessageBox(console,
                   formatText("Unable to open the site database %s. (%X)", sites.databasePath(), status),
                   "Administrator Site List", MB_ICONEXCLAMATION);
        return;
    }
    // For modules that are new to the console. Should that fail, the user can still look at the sites.
    UPDATEALLSCHTBL(sites);
    sites.EDIT(console, TCon_GetSiteID());
}

void showSiteName() {
    TCSITELIST sites;
    SITE_STRUCT site;
    if (sites.OPEN(TCon_GetDataDir()) == kSiteOk && sites.GETSITERECORD(TCon_GetSiteID(), &site) == kSiteOk)
        TCon_SetSiteTitle(site.name());
}

bool admitUser() {
    TCSITELIST sites;
    SITE_STRUCT site;
    const bool isProtected = sites.OPEN(TCon_GetDataDir()) == kSiteOk &&
                             sites.GETSITERECORD(TCon_GetSiteID(), &site) == kSiteOk &&
                             (site.Site_Security & SITE_STRUCT::kPasswordRequired) && site.Site_Password != 0;
    return !isProtected || PasswordDialog(site).run(0) == IDOK;
}

}  // namespace tamrel::console
