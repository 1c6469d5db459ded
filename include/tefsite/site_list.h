// The one way into a site database.
//
//     TCSITELIST sites;
//     SITE_STRUCT site;
//     if (const SiteStatus status = sites.OPEN(dataDirectory)) return status;
//     if (const SiteStatus status = sites.GETSITERECORD("NYC", &site)) return status;
//
// No operation on the database shows a message. On a list that is not open, one that answers a status answers
// kSiteCannotOpen unless it says otherwise, and a search finds nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/export.h"
#include "tefftl/methods.h"
#include "tefsite/records.h"
#include "tefsite/site.h"

namespace tamrel {

namespace tefsite {
struct Tables;
}

constexpr std::string_view kSiteDatabaseName = "TADMIN.SIT";

/// 0, one of these, or a TdbStatus.
using SiteStatus = int;

enum : SiteStatus {
    kSiteFailed = -1,
    kSiteOk = 0,
    kSiteBadDirectory = 0xF002,
    kSiteCannotOpen = 0xF004,
    kSiteCannotCreate = 0xF005,
    kSiteWriteFailed = 0xF006,
    kSiteMissingArgument = 0xF007,
    kSiteIdInUse = 0xF008,
    kSiteNoCallback = 0xF009,
    kSiteTooDeep = 0xF00B,
    kSiteNotOnBranch = 0xF00C,
    kSiteNotFound = 0xF00E,
};

enum SiteDirection : std::uint16_t { kSiteDown = 0, kSiteUp = 1 };

/// A replicated table of a console module.
struct ModuleTable {
    std::uint16_t module = 0;
    std::uint16_t table = 0;
    friend auto operator<=>(ModuleTable, ModuleTable) = default;
};

/// A site's server with its password in the clear.
struct SiteServerLogin {
    std::string site;
    std::string server;
    std::string userName;
    std::string password;

    TAMREL_API static SiteServerLogin of(const SiteServer& stored);
    friend bool operator==(const SiteServerLogin&, const SiteServerLogin&) = default;
};

class TAMREL_API TCSITELIST {
public:
    static constexpr int kMaxDepth = 100;

    TCSITELIST();
    TCSITELIST(const TCSITELIST&) = delete;
    TCSITELIST& operator=(const TCSITELIST&) = delete;
    ~TCSITELIST();

    /// The list that handed out a record; null if none did, or it is gone.
    static TCSITELIST* of(const SITE_STRUCT& site);
    /// What stands for this list in Site_ContainerLnk.
    std::uint32_t link() const { return link_; }

    // ---- The file. Opens are counted, and only the first does anything. ----

    /// The current site becomes the one given, or else the central site.
    SiteStatus OPEN(std::string_view dataDirectory, std::string_view currentSiteId);
    SiteStatus OPEN(std::string_view dataDirectory);
    SiteStatus OPEN();
    /// Leaves the new database open.
    SiteStatus CREATE(std::string_view dataDirectory);
    SiteStatus CREATE();
    /// kSiteFailed when the list is not open.
    SiteStatus CLOSE();

    /// In raw mode, records that are marked deleted are seen. Answers the mode before.
    bool SETRAWMODE(bool on);
    /// Bracket several changes, which reach the disk at the unlock. Both answer 0 when the list is not open.
    SiteStatus FILELOCKSITEDB();
    SiteStatus FILEUNLOCKSITEDB();
    /// Runs `changes` between those two, and answers the first failure. Nothing is undone.
    SiteStatus underLock(const std::function<SiteStatus()>& changes);

    std::string databasePath() const;
    /// The top of the tree that is shown.
    const std::string& currentSiteId() const { return currentSiteId_; }
    SiteStatus lastStatus() const { return lastStatus_; }

    // ---- Sites ----

    /// Updates the site or adds it. A new site without a parent is hung under the central site.
    SiteStatus SAVESITERECORD(const SITE_STRUCT& site);
    SiteStatus SAVE(const TCSITE& site) { return SAVESITERECORD(site.GET()); }
    /// Deletes the site and its schedules; its children, servers, connections and counter stay.
    SiteStatus DELETERECORD(const SITE_STRUCT& site);
    SiteStatus DELETE(const TCSITE* site);

    /// kSiteNotFound when there is none. `site` may be null.
    SiteStatus GETSITERECORD(std::string_view id, SITE_STRUCT* site);
    /// Null when there is none.
    std::unique_ptr<TCSITE> GETSITEOBJECT(std::string_view id);
    /// A site that is no longer there is left as it is, and that is no failure.
    SiteStatus REFRESHSITEOBJECT(TCSITE& site);
    /// 0, or kSiteIdInUse.
    SiteStatus ISSITEIDUNIQUE(std::string_view id);

    /// Both take the site's ID from the record and work on the stored row, and answer kSiteWriteFailed when
    /// there is none. The path is ANSI.
    SiteStatus SETLOGSCRIPTPATH(const SITE_STRUCT& site, std::string_view path);
    SiteStatus GETLOGSCRIPTPATH(const SITE_STRUCT& site, std::string& path);

    /// The next number of a site's counter, from 1; 0 on any failure.
    std::uint32_t SITECOUNTER(std::string_view id);

    /// Calls back for each site in the order of their IDs, until that answers false. It may use the list.
    SiteStatus ENUM(const std::function<bool(TCSITE&)>& visit);

    // ---- The hierarchy ----

    /// Makes a site the central one, without a parent. The former central site becomes its child.
    SiteStatus SETSITEMGR(std::string_view id);
    /// Not 0, and `id` untouched, when there is no central site.
    SiteStatus GETSITEMGR(std::string& id);

    /// Calls back for each child in the order of their IDs and, with `recurse`, for its branch after it,
    /// until that answers false. It may use the list, and change or move the sites. kSiteTooDeep below
    /// kMaxDepth.
    SiteStatus ENUMCHILDREN(std::string_view parentId, const std::function<bool(SITE_STRUCT&)>& visit,
                            bool recurse);
    /// Both answer kSiteFailed when they find nothing. The parent of a site that has none is kNoParentSite.
    SiteStatus FINDFIRSTCHILD(std::string_view parentId, std::string* childId);
    SiteStatus GETPARENTID(std::string_view id, std::string& parentId);
    /// The first step from one site to another of its branch; either result may be null.
    SiteStatus FINDPATHTOSITE(std::string_view from, std::string_view to, std::string* next,
                              SiteDirection* direction);
    bool liesBelow(std::string_view id, std::string_view ancestorId);

    // ---- Connection configurations. Both set the record's key. ----

    SiteStatus SAVESITECONNECTCONFIG(std::string_view id, std::string_view method, FTL_SITE_CONFIG& config);
    /// kTdbNotFound when there is none.
    SiteStatus GETSITECONNECTCONFIG(std::string_view id, std::string_view method, FTL_SITE_CONFIG& config);

    // ---- Schedules. A record to be filled may be null, here and below. ----

    /// Adds a schedule of every 15 minutes from now on, unless the site has one for that table. 1 when the
    /// list is not open.
    SiteStatus ADDSITESCHRECORD(std::string_view id, std::uint16_t module, std::uint16_t table);
    /// The same for several tables.
    SiteStatus addSchedules(std::string_view id, std::span<const ModuleTable> tables);
    /// These three answer 0 when the list is not open. The update is of the schedule found last.
    SiteStatus DELETESITESCH(std::string_view id);
    SiteStatus FINDSITESCHRECORD(std::string_view key);
    SiteStatus UPDATESITESCHRECORD(const SiteSchedule* schedule);
    /// Whether any site has a schedule for the module.
    bool FINDSITESCHTNL(std::uint16_t module);
    bool FINDFIRSTSITESCH(std::string_view id, SiteSchedule* schedule);
    bool FINDNEXTSITESCH(std::string_view id, SiteSchedule* schedule);
    /// Has every schedule of every site send all its data the next time.
    SiteStatus forceAllUpdates();

    // ---- Servers ----

    /// Adds the site's entry for the server, or changes it.
    SiteStatus SAVESITESRV(std::string_view id, std::string_view server, std::string_view userName,
                           std::string_view password);
    /// 0 also when the site has no such entry; 1 for an empty name.
    SiteStatus DELETESITESRV(std::string_view id, std::string_view server);
    /// The entries of all sites.
    bool FINDFIRSTSITESRV(SiteServerLogin* login);
    bool FINDNEXTSITESRV(SiteServerLogin* login);
    /// Those of one site, as they are stored.
    bool FINDFIRSTSITESRV(std::string_view id, SiteServer* server);
    bool FINDNEXTSITESRV(std::string_view id, SiteServer* server);

    // ---- Modules, each known by its site, module ID and product ID ----

    bool FINDFIRSTSITEMODULE(std::string_view id, MODULE_STRUCT* module);
    bool FINDNEXTSITEMODULE(std::string_view id, MODULE_STRUCT* module);
    /// The caller fills in ModuleInfo_Site; ModuleInfo_UID is the list's.
    SiteStatus SAVESITEMODULE(std::string_view id, const MODULE_STRUCT& module);
    /// 0 also when the site has no such entry; 1 for an empty ID.
    SiteStatus DELETESITEMODULE(std::string_view id, std::uint16_t module, std::uint16_t product);

    // ---- Showing the sites. `tree` is a tree control, whose keys are the sites' IDs. ----

    /// Makes a site the current one and runs TCSITE::EDIT for it.
    SiteStatus EDIT(HWND owner, std::string_view siteId);

    /// Keeps the control as the list's, and fills it.
    SiteStatus INITTREE(HWND tree);
    SiteStatus CLOSETREE(HWND tree);
    HWND GETTREECTRL() const { return tree_; }
    /// Shows the current site, selected, with all that lie below it.
    SiteStatus RELOADTREE(HWND tree);
    /// Adds the site under its parent, or at the top if that is not shown, and selects it.
    bool ADDSITETOTREE(HWND tree, const SITE_STRUCT& site);
    /// kSiteFailed when nothing is selected.
    SiteStatus TREEGETSELECTEDSITEID(HWND tree, std::string& id);

    /// Both delete a site and its item and then, as far as it can be reached, make the database in its data
    /// path a tree of its own. The site stays when one below it cannot be deleted or moved.
    SiteStatus DELETEBRANCH(HWND tree, const SITE_STRUCT& site, bool withDescendants);
    /// The site's children go to its parent; RELOADTREE shows them there.
    SiteStatus REMOVEBRANCH(HWND tree, const SITE_STRUCT& site);

private:
    SiteStatus finish(SiteStatus status) { return lastStatus_ = status; }
    /// Runs `changes` on the open tables, under the file lock.
    SiteStatus change(const std::function<SiteStatus(tefsite::Tables&)>& changes);
    SiteStatus openTables();
    /// The site that was read last, linked to this list.
    SITE_STRUCT siteInRow() const;
    SiteStatus visitChildren(std::string_view parentId, const std::function<bool(SITE_STRUCT&)>& visit,
                             bool recurse, bool& goOn);

    const std::uint32_t link_;
    std::unique_ptr<tefsite::Tables> tables_;
    HWND tree_ = 0;
    int openCount_ = 0;
    int depth_ = 0;
    SiteStatus lastStatus_ = kSiteOk;
    std::string currentSiteId_;
    std::string dataDirectory_;
};

/// Null without memory.
TAMREL_EXPORT TCSITELIST* TEFSITE_TCSITELIST_NEW();
TAMREL_EXPORT int TEFSITE_TCSITELIST_DELETE(TCSITELIST* list);

}  // namespace tamrel
