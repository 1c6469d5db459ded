// TEFSITE, the site manager: the steps of editing sites, for callers that need one by itself. A step finds
// the site list through the record that it is given. One that answers no status tells the user of a failure.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/export.h"
#include "tefsite/site_list.h"
#include "window/types.h"

namespace tamrel {

class Dialog;

// ---- Rights ----

/// The value of Site_Password; never 0. It is a checksum that many passwords share, and no protection.
TAMREL_EXPORT std::uint32_t TASITE_ENCODEPASSWORD(std::string_view password);

/// Whether the user may modify the site: always, unless a loaded SITEMGR.TNL says otherwise.
TAMREL_EXPORT bool TASITE_GETMODIFYSTATE(const SITE_STRUCT& site);

// ---- Saving ----

TAMREL_EXPORT bool TASITE_EDITAPPLYCHANGES(HWND owner, const SITE_STRUCT& site);

/// Has the user confirm a change of the record's central-site flag, and carries it out. False to stop.
TAMREL_EXPORT bool TASITE_EDITCONFIRMCHANGE(HWND owner, const SITE_STRUCT& site);

/// To be called for each site of a walk and then with null. Asks once whether software is to be installed at
/// the new sites, hands them to the installer if so, and saves them as no longer new. Answers true.
TAMREL_EXPORT bool TASITE_CHECKNEWSITES(HWND owner, SITE_STRUCT* site);

// ---- Connections and copies ----

/// Gives the site a configuration for each connection method that it lacks one for, and brings the others up
/// to date with its data path.
TAMREL_EXPORT SiteStatus TASITE_INITDEFAULTFTL(HWND owner, const SITE_STRUCT& site);

/// Lets the user change the configuration of the site's method.
TAMREL_EXPORT void TASITE_EDITCURRENTFTL(HWND owner, const SITE_STRUCT& site);

enum SiteCopyMode : std::uint16_t { kSiteFirstCopy = 1, kSiteSendChanges = 2 };

/// Copies the console's site database into the site's data path, and makes the directories of file transfer
/// there. If the user gives up, the site is saved as no longer new.
TAMREL_EXPORT void TASITE_COPYSITE(HWND owner, SITE_STRUCT& site, bool editConnection, SiteCopyMode mode);

// ---- Schedules ----

/// Gives each site a schedule for every table of each loaded module for which it has none.
TAMREL_EXPORT SiteStatus UPDATEALLSCHTBL(TCSITELIST& list);

/// Tells the replication module, if there is one, that schedules may have changed.
TAMREL_EXPORT void TASITE_EDITADVANCEDDONE();

// ---- The tree control; the database is left alone ----

/// Removes a site's item with its branch; kSiteFailed when there is none.
TAMREL_EXPORT SiteStatus TREEDELETEITEM(HWND tree, std::string_view siteId);
TAMREL_EXPORT void TREECLEAR(HWND tree);

// ---- Dialogs ----

/// False when the user cancels.
TAMREL_EXPORT bool TASITE_GETNETWORKTYPE(SITE_STRUCT& site, HWND owner);

/// Both put the user's choice into a control, and answer whether there was one. The first offers any
/// directory, the second the shares of the mapped drives.
TAMREL_EXPORT bool TASITE_BROWSEDATAPATH(HWND dialog, int control);
TAMREL_EXPORT bool TASITE_BROWSEDATAPATH2(HWND dialog, int control);

/// These three work on the fields of the General page or of New Site. The first shows a site; one without an
/// ID becomes central if no other is.
TAMREL_EXPORT void TASITE_EDITSITEINIT(Dialog& form, SITE_STRUCT& site);
TAMREL_EXPORT void TASITE_FILLPARENTSITECOMBO(Dialog& form, const SITE_STRUCT& site);
/// Checks and takes the ID and the parent, and for a new site the other fields too. When the parent lies
/// below the site, the site's children are saved under its former parent. False leaves the record as it was.
TAMREL_EXPORT bool TASITE_EDITSITEDONE(Dialog& form, SITE_STRUCT& site, bool isNew);

}  // namespace tamrel
