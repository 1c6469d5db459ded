#include "editing/site_sheet.h"

#include "base/format.h"
#include "editing/access.h"
#include "editing/messages.h"
#include "editing/site_tree.h"
#include "pages/pages.h"
#include "tefsite/tefsite.h"

namespace tamrel {
namespace tefsite {
namespace {

DialogTemplate frameLayout() {
    using namespace ui;
    // clang-format off
    return {"TEF Site List", Column{
        Row{Column{Label{"&Sites:"},
                   Tree{kSiteTree}.width(30),
                   Row{Button{kAddButton, "&Add..."}, Button{kDeleteButton, "Dele&te"}}}.stretch(1),
            Column{Label{kConfigurationLabel}, PageArea{}}.stretch(2)},
        Buttons{Ok{kOkButton}, Cancel{kCancelButton}, Button{kApplyButton, "Appl&y"}.disabled(), Help{kHelpButton}}},
        Icon::Site};
    // clang-format on
}

}  // namespace

SiteSheet::SiteSheet(TCSITELIST& sites, const SITE_STRUCT& site)
    : PropertySheet(frameLayout(), AppliesTo::kFrontPage), sites_(sites), site_(site) {}

TreeControl SiteSheet::tree() const {
    return TreeControl(item(kSiteTree));
}

void SiteSheet::onInit() {
    PropertySheet::onInit();
    if (sites_.INITTREE(tree().handle()) != kSiteOk) reportError(GetParent(handle()), kUnreadableTree);
    tree().setHandlers({.mayChange = [this] { return mayLeave(); },
                        .selected = [this](const std::string& id) { showSite(id); },
                        .dropped =
                            [this](const std::string& id, const std::string& parentId) {
                                moveSite(id, parentId);
                                return false;  // The tree has been filled anew.
                            }});
    showSite(sites_.currentSiteId());
    focus(isEnabled(kAddButton) ? kAddButton : kSiteTree);
}

void SiteSheet::reloadTree() {
    if (sites_.RELOADTREE(tree().handle()) != kSiteOk) reportError(handle(), kUnreadableTree);
    showSite(sites_.currentSiteId());
}

void SiteSheet::showSite(const std::string& id) {
    if (sites_.GETSITERECORD(id, &site_) != kSiteOk) {
        reportError(handle(), kUnreadableSelection);
        tree().select(site_.Site_ID);
    }
    restoreNewMark(site_);
    updateFrame();
    reload();
}

void SiteSheet::updateFrame() {
    const bool mayModify = TASITE_GETMODIFYSTATE(site_);
    setText(kConfigurationLabel, formatText("%s &Configuration", site_.Site_ID));
    enable(kAddButton, mayModify);
    enable(kDeleteButton, mayModify && tree().selection());
}

void SiteSheet::siteSaved(const SITE_STRUCT& site) {
    site_ = site;
    tree().setText(site.Site_ID, treeText(site));
    newSites_.erase(site.Site_ID.str());
    if (site.isNew()) newSites_.insert(site.Site_ID.str());
    updateFrame();
}

void SiteSheet::restoreNewMark(SITE_STRUCT& site) const {
    if (newSites_.contains(site.Site_ID.view())) site.setNew(true);
}

void SiteSheet::moveSite(const std::string& id, const std::string& parentId) {
    SITE_STRUCT moved;
    if (sites_.GETSITERECORD(id, &moved) != kSiteOk || sites_.GETSITERECORD(parentId, nullptr) != kSiteOk ||
        !TASITE_GETMODIFYSTATE(moved) || id == parentId || sites_.liesBelow(parentId, id))
        return MessageBeep(MB_ICONEXCLAMATION);
    moved.setParentId(parentId);
    moved.setCentral(false);
    if (TASITE_EDITAPPLYCHANGES(handle(), moved)) reloadTree();
}

void SiteSheet::onClick(int id) {
    if (id == kAddButton && mayLeave()) addSite();
    if (id == kDeleteButton) deleteSite();
    if (id == kApplyButton) apply();
}

void SiteSheet::addSite() {
    TCSITE prompted;
    prompted.SETCONTAINERLINK(&sites_);
    prompted.SETPARENTSITEID(site_.Site_ID);
    if (prompted.PROMPTNEWSITE(handle()) != kSiteOk) return;

    SITE_STRUCT site = prompted.GET();
    site.setNew(true);
    if (!TASITE_EDITAPPLYCHANGES(handle(), site)) return;
    succeeded(handle(), UPDATEALLSCHTBL(sites_));
    succeeded(handle(), TASITE_INITDEFAULTFTL(handle(), site));
    sites_.ADDSITETOTREE(tree().handle(), site);
    siteSaved(site);
    reload();
    TASITE_COPYSITE(handle(), site, true, kSiteFirstCopy);
    siteSaved(site);
}

void SiteSheet::deleteSite() {
    std::string id;
    SITE_STRUCT site;
    if (sites_.TREEGETSELECTEDSITEID(tree().handle(), id) != kSiteOk)
        return reportError(handle(), kNoSelection);
    if (sites_.GETSITERECORD(id, &site) != kSiteOk) return reportError(handle(), kUnreadableForDelete);
    if (id == sites_.currentSiteId())
        return warn(
            handle(),
            "You cannot delete the current site.  This is the site that the Console is configured to use.");
    if (!ask(handle(), formatText("Are you sure you want to delete the `%s' site?", site.name()))) return;

    const bool withDescendants = sites_.FINDFIRSTCHILD(id, nullptr) == kSiteOk &&
                                 ask(handle(), "Do you want to delete all sub sites attached to this site?");
    const SiteStatus status = [&] {
        const WaitCursor waiting;
        return withDescendants ? sites_.DELETEBRANCH(tree().handle(), site, true)
                               : sites_.REMOVEBRANCH(tree().handle(), site);
    }();
    if (status != kSiteOk) warn(handle(), "Unable to delete this site");
    reloadTree();  // Also after a failure, before which children may have moved.
}

void SiteSheet::onOk() {
    if (apply()) close(kOkButton);
}

void SiteSheet::onCancel() {
    close(kCancelButton);
}

LRESULT SiteSheet::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The close box saves the page, as every other way of leaving it does. Esc is Cancel.
    if (message != WM_CLOSE || wParam == VK_ESCAPE) return PropertySheet::onMessage(message, wParam, lParam);
    onOk();
    return 0;
}

void SiteSheet::close(int result) {
    const auto offer = [this](SITE_STRUCT& site) {
        restoreNewMark(site);
        return TASITE_CHECKNEWSITES(handle(), &site);
    };
    sites_.ENUMCHILDREN(sites_.currentSiteId(), offer, true);
    TASITE_CHECKNEWSITES(handle(), nullptr);
    sites_.CLOSETREE(tree().handle());
    end(result);
}

}  // namespace tefsite

using namespace tefsite;

int TCSITE::EDIT(HWND owner) {
    TCSITELIST* const sites = GETCONTAINERLINK();
    if (!sites) {
        reportError(owner, kNoSiteList);
        return kSiteFailed;
    }
    const LoadedMethods methods;
    std::vector<std::unique_ptr<PropertyPage>> pages;
    for (const auto make : {makeGeneralPage, makeConnectPage, makeSecurityPage, makeDataPage})
        pages.push_back(make());
    if (showsServersPage()) pages.push_back(makeServersPage());

    SiteSheet sheet(*sites, record_);
    for (const std::unique_ptr<PropertyPage>& page : pages) sheet.add(*page);
    return sheet.run(owner) == Dialog::kFailed ? kSiteFailed : kSiteOk;
}

SiteStatus TCSITELIST::EDIT(HWND owner, std::string_view siteId) {
    currentSiteId_ = std::string(siteId.substr(0, kSiteIdLength));
    TCSITE site;
    site.SETSITEID(currentSiteId_);
    site.SETCONTAINERLINK(this);
    if (REFRESHSITEOBJECT(site) != kSiteOk) return finish(kSiteNotFound);
    return finish(site.EDIT(owner));
}

}  // namespace tamrel
