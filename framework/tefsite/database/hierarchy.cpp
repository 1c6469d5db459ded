// The central site, parents and children.
#include <algorithm>
#include <vector>

#include "base/scope_exit.h"
#include "database/tables.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr std::string_view kChangedManager = "ZZZ";

/// Gives a site, if it exists, another parent; with none it is the central site.
SiteStatus place(TCSITELIST& list, std::string_view id, std::string_view parentId) {
    SITE_STRUCT site;
    const SiteStatus status = list.GETSITERECORD(id, &site);
    // A site that does not exist needs no place and counts as success. Any other failure to read
    // is told as a failed write, since the callers are changing the tree.
    if (status != kSiteOk) return status == kSiteNotFound ? kSiteOk : kSiteWriteFailed;
    site.setCentral(parentId.empty());
    site.setParentId(parentId);
    return list.SAVESITERECORD(site);
}

/// The site and then its ancestors, up to one that has no parent, does not exist or would be repeated.
SiteStatus readLineage(TCSITELIST& list, std::string_view id, std::vector<std::string>& lineage) {
    lineage.assign(1, std::string(id));
    for (SITE_STRUCT site;;) {
        const SiteStatus status = list.GETSITERECORD(lineage.back(), &site);
        if (status != kSiteOk) return status == kSiteNotFound ? kSiteOk : status;
        // The search for a repeat ends the loop where parents form a ring: with A under B and B
        // under A, the lineage of A is A, B.
        if (site.parentId().empty() || std::ranges::count(lineage, site.parentId()) != 0) return kSiteOk;
        lineage.push_back(site.parentId());
    }
}

}  // namespace

// Makes a site the manager and reshapes the tree to match: it becomes the central site, and the
// former manager is placed under it. Going from ABC to LON, LON loses its parent and ABC gets LON
// as its parent.
SiteStatus TCSITELIST::SETSITEMGR(std::string_view id) {
    return change([&](Tables& tables) -> SiteStatus {
        Manager manager;
        manager.SiteMgr_ID.assignCut(id);
        TAMREL_TRY_CODE(place(*this, manager.SiteMgr_ID, ""));

        const TdbStatus found = tables.manager.first(kManagerByReference);
        if (found == kTdbNoMoreRecords) return asWriteStatus(store(tables.manager, kTdbNotFound, manager));
        // Copied before store() replaces the row.
        const std::string former = tables.manager.row().SiteMgr_ID.str();
        // Marks a change of manager; the first one ever set, stored above, goes without the mark.
        manager.SiteMgr_MasterIDRef.assignCut(kChangedManager);
        TAMREL_TRY_CODE(asWriteStatus(store(tables.manager, found, manager)));
        // Setting the same manager again stops here, or the site would become its own parent.
        return manager.SiteMgr_ID == former ? kSiteOk : place(*this, former, manager.SiteMgr_ID);
    });
}

SiteStatus TCSITELIST::GETSITEMGR(std::string& id) {
    if (!tables_) return finish(kSiteCannotOpen);
    TAMREL_TRY_CODE(finish(tables_->manager.first(kManagerByReference)));
    id = tables_->manager.row().SiteMgr_ID.str();
    return kSiteOk;
}

SiteStatus TCSITELIST::ENUMCHILDREN(std::string_view parentId, const std::function<bool(SITE_STRUCT&)>& visit,
                                    bool recurse) {
    if (!visit) return finish(kSiteNoCallback);
    // Shared by all levels of the walk, so that a callback that returns false deep down ends the
    // levels above it too.
    bool goOn = true;
    return finish(visitChildren(std::string(parentId), visit, recurse, goOn));
}

SiteStatus TCSITELIST::visitChildren(std::string_view parentId,
                                     const std::function<bool(SITE_STRUCT&)>& visit, bool recurse,
                                     bool& goOn) {
    if (!tables_) return kSiteCannotOpen;
    // Set up before the count goes up, so that the return for too great a depth also takes its
    // level back.
    const ScopeExit leaveLevel([this] { --depth_; });
    if (++depth_ > kMaxDepth) return kSiteTooDeep;

    // The children are collected first, because the callback may move them, and the index's cursor.
    std::vector<SITE_STRUCT> children;
    const bool wasRaw = SETRAWMODE(false);
    const TdbStatus read =
        tables_->sites.forEachWithPrefix(kSiteByParent, parentId, [&](const SITE_STRUCT& row) {
            // The prefix alone would let AB match the children of ABC, so the whole id part of the
            // key is compared. A site that is its own parent is left out, as the walk would
            // otherwise descend into it again and again.
            if (row.Site_Parent_Key.view().substr(0, kSiteIdLength) == parentId && row.Site_ID != parentId)
                children.push_back(siteInRow());
        });
    // Restored before the status is looked at, so that a failed read does not leave the mode
    // changed.
    SETRAWMODE(wasRaw);
    TAMREL_TRY_CODE(read);

    for (SITE_STRUCT& child : children) {
        // Copied first, because the callback gets the record itself and may change it.
        const std::string id = child.Site_ID.str();
        goOn = visit(child);
        if (goOn && recurse) TAMREL_TRY_CODE(visitChildren(id, visit, recurse, goOn));
        if (!goOn) break;
    }
    // A walk that the callback ended is a success as well.
    return kSiteOk;
}

SiteStatus TCSITELIST::FINDFIRSTCHILD(std::string_view parentId, std::string* childId) {
    // Stays a failure unless the callback is reached, which is how a site without children is told
    // from one with them.
    SiteStatus found = kSiteFailed;
    const auto takeFirst = [&](const SITE_STRUCT& child) {
        if (childId) *childId = child.Site_ID.str();
        found = kSiteOk;
        return false;
    };
    TAMREL_TRY_CODE(ENUMCHILDREN(parentId, takeFirst, false));
    return finish(found);
}

SiteStatus TCSITELIST::GETPARENTID(std::string_view id, std::string& parentId) {
    SITE_STRUCT site;
    const SiteStatus status = GETSITERECORD(id, &site);
    // A site without a parent gives kNoParentSite, while an unknown site fails and leaves parentId
    // alone.
    if (status == kSiteOk) parentId = site.parentId().empty() ? std::string(kNoParentSite) : site.parentId();
    return finish(status == kSiteNotFound ? kSiteFailed : status);
}

// Tries the way up first, then the way down; next is the neighbour of from on that way. With C
// under B under A, the lineage of C is C, B, A. From C to A the next site is B, up. From A to C
// the same lineage is searched for A, and the entry before it, B, is next, down.
SiteStatus TCSITELIST::FINDPATHTOSITE(std::string_view from, std::string_view to, std::string* next,
                                      SiteDirection* direction) {
    if (from.empty() || to.empty()) return finish(kSiteMissingArgument);
    for (const SiteDirection way : {kSiteUp, kSiteDown}) {
        std::vector<std::string> lineage;
        TAMREL_TRY_CODE(finish(readLineage(*this, way == kSiteUp ? from : to, lineage)));
        // The lineage has at least its own site, which the search skips. A site is therefore not
        // on a branch with itself, and upper[-1] exists.
        const auto upper = std::find(lineage.begin() + 1, lineage.end(), way == kSiteUp ? to : from);
        if (upper == lineage.end()) continue;
        if (next) *next = way == kSiteUp ? lineage[1] : upper[-1];
        if (direction) *direction = way;
        return kSiteOk;
    }
    return finish(kSiteNotOnBranch);
}

bool TCSITELIST::liesBelow(std::string_view id, std::string_view ancestorId) {
    SiteDirection direction = kSiteDown;
    // A path alone is not enough, since one also exists when the ancestor is the lower of the two.
    return FINDPATHTOSITE(id, ancestorId, nullptr, &direction) == kSiteOk && direction == kSiteUp;
}

}  // namespace tamrel
