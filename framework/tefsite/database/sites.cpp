// The sites' own records, and their counters.
#include <vector>

#include "database/tables.h"

namespace tamrel {

using namespace tefsite;

namespace {

// Site_Reserved2 is a text, which ends at its first zero: in time zone 0 the new-site mark after the zone is
// lost. Such a site keeps the mark as the text of Site_Reserved3 too, which is otherwise empty.
constexpr std::string_view kNewInZoneZero = "\x01";

SITE_STRUCT storedForm(const SITE_STRUCT& site) {
    SITE_STRUCT stored = site;
    if (site.Site_Reserved3.empty() || site.Site_Reserved3 == kNewInZoneZero)
        stored.Site_Reserved3.assignCut(site.isNew() && site.timeZone() == 0 ? kNewInZoneZero : "");
    return stored;
}

void takeStoredForm(SITE_STRUCT& site) {
    site.Site_Reserved2.assignCut(site.Site_Reserved2.str());  // Nothing after its first zero was stored.
    if (site.Site_Reserved3 != kNewInZoneZero) return;
    site.Site_Reserved3.assignCut("");
    if (site.timeZone() == 0) site.setNew(true);
}

}  // namespace

SITE_STRUCT TCSITELIST::siteInRow() const {
    SITE_STRUCT site = tables_->sites.row();
    site.Site_ContainerLnk = link_;
    takeStoredForm(site);
    return site;
}

SiteStatus TCSITELIST::SAVESITERECORD(const SITE_STRUCT& site) {
    return change([&](Tables& tables) -> SiteStatus {
        if (site.Site_ID.empty()) return kSiteWriteFailed;
        SITE_STRUCT stored = storedForm(site);
        stored.Site_ContainerLnk = 0;
        const TdbStatus found = tables.sites.find(kSiteById, site.Site_ID);
        if (site.parentId().empty()) {
            std::string central;
            if (found == kTdbNotFound) GETSITEMGR(central);
            stored.setParentId(site.Site_ID == central ? "" : central);
        }
        return asWriteStatus(store(tables.sites, found, stored));
    });
}

SiteStatus TCSITELIST::DELETERECORD(const SITE_STRUCT& site) {
    return change([&](Tables& tables) -> SiteStatus {
        TAMREL_TRY_CODE(asWriteStatus(tables.sites.find(kSiteById, site.Site_ID)));
        TAMREL_TRY_CODE(asWriteStatus(tables.sites.remove()));
        return DELETESITESCH(site.Site_ID);
    });
}

SiteStatus TCSITELIST::DELETE(const TCSITE* site) {
    return site ? DELETERECORD(site->GET()) : finish(kSiteMissingArgument);
}

SiteStatus TCSITELIST::GETSITERECORD(std::string_view id, SITE_STRUCT* site) {
    if (!tables_) return finish(kSiteCannotOpen);
    const TdbStatus found = tables_->sites.find(kSiteById, id);
    if (found == kTdbOk && site) *site = siteInRow();
    return finish(found == kTdbNotFound ? SiteStatus{kSiteNotFound} : found);
}

std::unique_ptr<TCSITE> TCSITELIST::GETSITEOBJECT(std::string_view id) {
    SITE_STRUCT site;
    return GETSITERECORD(id, &site) == kSiteOk ? std::make_unique<TCSITE>(site) : nullptr;
}

SiteStatus TCSITELIST::REFRESHSITEOBJECT(TCSITE& site) {
    SITE_STRUCT stored = site.GET();
    const SiteStatus status = GETSITERECORD(site.GETSITEID(), &stored);
    site.SET(stored);
    return finish(status == kSiteNotFound ? kSiteOk : status);
}

SiteStatus TCSITELIST::ISSITEIDUNIQUE(std::string_view id) {
    const SiteStatus status = GETSITERECORD(id, nullptr);
    if (status == kSiteNotFound) return finish(kSiteOk);
    return finish(status == kSiteOk ? kSiteIdInUse : status);
}

SiteStatus TCSITELIST::SETLOGSCRIPTPATH(const SITE_STRUCT& site, std::string_view path) {
    return change([&](Tables& tables) -> SiteStatus {
        TAMREL_TRY_CODE(asWriteStatus(tables.sites.find(kSiteById, site.Site_ID)));
        if (!tables.sites.row().Site_LogScriptPath.assign(ansiToOem(path))) return kSiteWriteFailed;
        return asWriteStatus(tables.sites.update());
    });
}

SiteStatus TCSITELIST::GETLOGSCRIPTPATH(const SITE_STRUCT& site, std::string& path) {
    SITE_STRUCT stored;
    TAMREL_TRY_CODE(finish(asWriteStatus(GETSITERECORD(site.Site_ID, &stored))));
    path = oemToAnsi(stored.Site_LogScriptPath);
    return kSiteOk;
}

std::uint32_t TCSITELIST::SITECOUNTER(std::string_view id) {
    const SiteStatus status = change([&](Tables& tables) -> SiteStatus {
        Counter fresh{.SiteStatic_ID = {}, .SiteStatic_Counter = 1, .SiteStatic_Reserved = 0};
        fresh.SiteStatic_ID.assignCut(id);
        const TdbStatus found = tables.counters.find(kCounterById, fresh.SiteStatic_ID);
        if (found == kTdbNotFound) return tables.counters.add(fresh);
        TAMREL_TRY_CODE(found);
        tables.counters.row().SiteStatic_Counter += 1;
        return tables.counters.update();
    });
    return status == kSiteOk ? tables_->counters.row().SiteStatic_Counter.value() : 0;
}

SiteStatus TCSITELIST::ENUM(const std::function<bool(TCSITE&)>& visit) {
    if (!visit) return finish(kSiteMissingArgument);
    if (!tables_) return finish(kSiteCannotOpen);
    std::vector<TCSITE> sites;  // First, because the callback may move the index's cursor.
    TAMREL_TRY_CODE(finish(
        tables_->sites.forEach(kSiteById, [&](const SITE_STRUCT&) { sites.emplace_back(siteInRow()); })));
    for (TCSITE& site : sites)
        if (!visit(site)) break;
    return finish(kSiteOk);
}

}  // namespace tamrel
