// The site list's operations on a tree control, and the deletion of sites.
#include "editing/site_tree.h"

#include "base/file_system.h"
#include "base/format.h"
#include "database/tables.h"
#include "tefsite/tefsite.h"
#include "velgui/tree.h"

namespace tamrel {

using namespace tefsite;

namespace {

bool addItem(HWND tree, std::string_view parentId, const SITE_STRUCT& site, Icon icon = Icon::Site) {
    return TreeControl(tree).add(parentId, site.Site_ID, treeText(site), icon);
}

/// Acts on each child, whatever became of those before it, and answers the first failure.
SiteStatus forEachChild(TCSITELIST& list, const SITE_STRUCT& parent,
                        const std::function<SiteStatus(SITE_STRUCT&)>& act) {
    SiteStatus failure = kSiteOk;
    const auto visit = [&](SITE_STRUCT& child) {
        const SiteStatus status = act(child);
        if (failure == kSiteOk) failure = status;
        return true;
    };
    TAMREL_TRY_CODE(list.ENUMCHILDREN(parent.Site_ID, visit, false));
    return failure;
}

/// From the leaves up, so that a site which cannot be deleted keeps its ancestors.
SiteStatus deleteDescendants(TCSITELIST& list, HWND tree, const SITE_STRUCT& site) {
    return forEachChild(list, site, [&](const SITE_STRUCT& child) -> SiteStatus {
        TAMREL_TRY_CODE(deleteDescendants(list, tree, child));
        TAMREL_TRY_CODE(list.DELETERECORD(child));
        TREEDELETEITEM(tree, child.Site_ID);
        return kSiteOk;
    });
}

/// The database in the data path of a site that leaves the tree. That site may be out of reach, so no failure
/// counts. The list stays closed, and then does nothing, when the path leads to the tree's own database.
class LeavingDatabase {
public:
    LeavingDatabase(TCSITELIST& tree, const SITE_STRUCT& site) : tree_(tree), siteId_(site.Site_ID) {
        if (own_.OPEN(site.dataPath()) == kSiteOk && isSameFile(own_.databasePath(), tree.databasePath()))
            own_.CLOSE();
    }

    bool move(std::string_view id, std::string_view parentId) {
        SITE_STRUCT site;
        if (own_.GETSITERECORD(id, &site) != kSiteOk) return false;
        site.setParentId(parentId);
        return own_.SAVESITERECORD(site) == kSiteOk;
    }

    /// Makes the site a root there, and deletes the sites that stay in the tree.
    void detach() {
        SITE_STRUCT central;
        std::string centralId;
        if (!move(siteId_, "") || tree_.GETSITEMGR(centralId) != kSiteOk) return;
        const auto deleteThere = [this](const SITE_STRUCT& site) {
            own_.DELETERECORD(site);
            return true;
        };
        tree_.ENUMCHILDREN(centralId, deleteThere, true);
        if (tree_.GETSITERECORD(centralId, &central) == kSiteOk) deleteThere(central);
    }

private:
    TCSITELIST& tree_;
    std::string siteId_;
    TCSITELIST own_;
};

}  // namespace

std::string tefsite::treeText(const SITE_STRUCT& site) {
    return formatText("(%s) - %s", site.Site_ID, site.name());
}

SiteStatus TREEDELETEITEM(HWND tree, std::string_view siteId) {
    return TreeControl(tree).remove(siteId) ? kSiteOk : kSiteFailed;
}

void TREECLEAR(HWND tree) {
    TreeControl(tree).clear();
}

SiteStatus TCSITELIST::INITTREE(HWND tree) {
    tree_ = tree;
    return RELOADTREE(tree);
}

SiteStatus TCSITELIST::CLOSETREE(HWND tree) {
    TreeControl(tree).setHandlers({});
    TREECLEAR(tree);
    if (tree == tree_) tree_ = 0;
    return finish(kSiteOk);
}

SiteStatus TCSITELIST::RELOADTREE(HWND tree) {
    TREECLEAR(tree);
    SITE_STRUCT top;
    top.Site_ID.assignCut(currentSiteId_);
    GETSITERECORD(currentSiteId_, &top);  // One that is missing is shown without a name.
    addItem(tree, "", top, top.isCentral() ? Icon::CentralSite : Icon::Site);
    const SiteStatus status = ENUMCHILDREN(
        currentSiteId_, [tree](const SITE_STRUCT& site) { return addItem(tree, site.parentId(), site); },
        true);
    TreeControl(tree).select(currentSiteId_);
    return status;
}

bool TCSITELIST::ADDSITETOTREE(HWND tree, const SITE_STRUCT& site) {
    return addItem(tree, site.parentId(), site) && TreeControl(tree).select(site.Site_ID);
}

SiteStatus TCSITELIST::TREEGETSELECTEDSITEID(HWND tree, std::string& id) {
    const std::optional<std::string> selected = TreeControl(tree).selection();
    if (selected) id = *selected;
    return finish(selected ? kSiteOk : kSiteFailed);
}

SiteStatus TCSITELIST::DELETEBRANCH(HWND tree, const SITE_STRUCT& site, bool withDescendants) {
    if (withDescendants) TAMREL_TRY_CODE(finish(deleteDescendants(*this, tree, site)));
    TAMREL_TRY_CODE(DELETERECORD(site));
    LeavingDatabase(*this, site).detach();
    TREEDELETEITEM(tree, site.Site_ID);
    return finish(kSiteOk);
}

SiteStatus TCSITELIST::REMOVEBRANCH(HWND tree, const SITE_STRUCT& site) {
    LeavingDatabase leaving(*this, site);
    TAMREL_TRY_CODE(finish(forEachChild(*this, site, [&](SITE_STRUCT& child) -> SiteStatus {
        child.setParentId(site.parentId());
        TAMREL_TRY_CODE(SAVESITERECORD(child));
        leaving.move(child.Site_ID, site.parentId());
        return kSiteOk;
    })));
    return DELETEBRANCH(tree, site, false);
}

}  // namespace tamrel
