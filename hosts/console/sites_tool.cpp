/*
 * Reads the site database for the console: for the password before the start, for the name in the
 * title, and for the site list in the Tools menu. readOwnSite() keeps a missing record apart from
 * an unreadable database. admitUser() passes the second on as an error, which ends the start,
 * whereas showSiteName() treats both alike and leaves the title as it is.
 */
#include "sites_tool.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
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
    // Compares encoded forms, as the record holds no plain text. A wrong entry returns without
    // end(), so the dialog stays open for another try.
    void onOk() override {
        if (TASITE_ENCODEPASSWORD(text(kPasswordEdit)) != encoded_)
            return refuse(kPasswordEdit, "The password is not correct.");
        end(IDOK);
    }

    std::uint32_t encoded_;
};

/// Nothing only when it is certain that the console's site has no record: the data directory is there and
/// holds no site database, or that lacks the site.
Result<std::optional<SITE_STRUCT>> readOwnSite() {
    const std::string directory = TCon_GetDataDir();
    const std::string path = joinPath(directory, kSiteDatabaseName);
    // Other errors are left to OPEN() below, whose status then goes into the message.
    if (fileInfo(path).error() == Error::kFileNotFound) return std::optional<SITE_STRUCT>();

    TCSITELIST sites;
    SITE_STRUCT site;
    SiteStatus status = sites.OPEN(directory);
    if (status == kSiteOk) status = sites.GETSITERECORD(TCon_GetSiteID(), &site);
    if (status == kSiteOk) return std::optional(site);
    // The database is readable but lacks the site, which is an answer and no failure.
    if (status == kSiteNotFound) return std::optional<SITE_STRUCT>();
    return Status(
        Error::kReadFault,
        formatText("The site database %s, which says whether a password is required, cannot be used "
                   "(%X). Make sure that you may read and write it, or try \"tamrel db check\" on it.",
                   path, status));
}

}  // namespace

ConsoleTool::Entry SitesTool::entry() const {
    return {.menuText = "&Sites...",
            .buttonText = "Sites",
            .statusText = "Add, change and delete the sites below this one",
            .icon = Icon::Site};
}

void SitesTool::open(HWND console) {
    TCSITELIST sites;
    // Success is 0, so the branch runs on failure alone, with the status at hand for the message.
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
    if (const std::optional<SITE_STRUCT> site = readOwnSite().valueOr(std::nullopt))
        TCon_SetSiteTitle(site->name());
}

Status admitUser() {
    TAMREL_ASSIGN(const std::optional<SITE_STRUCT> site, readOwnSite());
    // The flag and a password other than 0 must both be there; a record with just one of them
    // brings up no dialog.
    const bool isProtected =
        site && (site->Site_Security & SITE_STRUCT::kPasswordRequired) && site->Site_Password != 0;
    // The short circuit matters: *site is read only if there is a record. The dialog has no owner,
    // since the frame is not built yet.
    if (!isProtected || PasswordDialog(*site).run(0) == IDOK) return {};
    return {Error::kAccessDenied, "The console of this site requires its password."};
}

}  // namespace tamrel::console
