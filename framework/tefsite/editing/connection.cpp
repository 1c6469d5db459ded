#include "editing/connection.h"

#include "database/tables.h"
#include "editing/messages.h"
#include "tefsite/tefsite.h"

namespace tamrel {
namespace tefsite {
namespace {

FTL_REC methodOf(const SITE_STRUCT& site) {
    for (const FTL_REC& method : Ftl_EnumMethods())
        if (method.name == site.Site_LibraryTag) return method;
    return {site.Site_LibraryTag, site.Site_LibraryDesc};
}

}  // namespace

Connection::Connection(HWND owner, TCSITELIST& list, const SITE_STRUCT& site, const FTL_REC& method)
    : owner_(owner), list_(list), read_(list.GETSITECONNECTCONFIG(site.Site_ID, method.name, stored_)) {
    config_ = stored_;
    config_.SiteCfg_ID = site.Site_ID;
    config_.SiteCfg_Path.assignCut(site.Site_NetPath);
    config_.SiteCfg_LibraryTag = method.name;
    config_.SiteCfg_LibraryDesc = method.description;
    usable_ = read_ == kTdbNotFound ? Ftl_MethodCommand(owner, method.name, kFtlPrepare, config_)
                                    : read_ == kSiteOk;
}

Connection::Connection(HWND owner, TCSITELIST& list, const SITE_STRUCT& site)
    : Connection(owner, list, site, methodOf(site)) {}

bool Connection::run(FtlCommand command) {
    return usable_ && Ftl_MethodCommand(owner_, config_.SiteCfg_LibraryTag, command, config_);
}

SiteStatus Connection::save() {
    if (!usable_) return read_ == kTdbNotFound ? kSiteOk : read_;
    if (config_ == stored_) return kSiteOk;
    TAMREL_TRY_CODE(list_.SAVESITECONNECTCONFIG(config_.SiteCfg_ID, config_.SiteCfg_LibraryTag, config_));
    stored_ = config_;
    return kSiteOk;
}

void Connection::configure() {
    while (run(kFtlConfigure))
        if (succeeded(owner_, save())) return;
}

}  // namespace tefsite

void TASITE_EDITCURRENTFTL(HWND owner, const SITE_STRUCT& site) {
    const LoadedMethods methods;
    if (TCSITELIST* const list = TCSITELIST::of(site)) tefsite::Connection(owner, *list, site).configure();
}

SiteStatus TASITE_INITDEFAULTFTL(HWND owner, const SITE_STRUCT& site) {
    TCSITELIST* const list = TCSITELIST::of(site);
    if (!list) return kSiteMissingArgument;
    const LoadedMethods methods;
    for (const FTL_REC& method : Ftl_EnumMethods())
        TAMREL_TRY_CODE(tefsite::Connection(owner, *list, site, method).save());
    return kSiteOk;
}

}  // namespace tamrel
