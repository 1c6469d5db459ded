#include <string>

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "steps.h"
#include "tefsite/tefsite.h"
#include "velkrnl/path.h"

namespace tamrel::site {
namespace {

struct SampleSite {
    const char* id;
    const char* parent;  ///< Empty for the central site.
    const char* name;
    const char* description;
    int hoursEastOfGmt;
};

constexpr SampleSite kSampleSites[] = {
    {"CHI", "", "Chicago", "Warehouse", -6},
    {"LON", "", "London", "European sales office", 0},
    {"PAR", "LON", "Paris", "Branch of the London office", 1},
};

/// In the words of the site manager's own boxes, which give the code after them.
std::string describe(SiteStatus status) {
    const std::string database = joinPath(Site::dataDirectory(), kSiteDatabaseName);
    switch (status) {
    case kSiteBadDirectory: return formatText("The data directory %s is missing.", Site::dataDirectory());
    case kSiteCannotOpen: return formatText("Unable to open the site database %s.", database);
    case kSiteCannotCreate: return formatText("Unable to create the site database %s.", database);
    case kSiteWriteFailed: return "Unable to save the changes to the site database.";
    case kSiteIdInUse: return "The SiteID is Not Unique";
    default: return formatText("Unable to use the site database %s.", database);
    }
}

Status check(SiteStatus status) {
    if (status == kSiteOk) return {};
    return {Error::kWriteFault, formatText("%s (%X)", describe(status), status)};
}

Status addSite(TCSITELIST& sites, SITE_STRUCT site, std::string_view id, std::string_view parent,
               std::string_view dataPath) {
    site.Site_ContainerLnk = sites.link();
    site.Site_ID.assignCut(id);
    site.setParentId(parent);
    if (!site.setDataPath(Krnl_PathToUNC(dataPath))) return Status::about(dataPath, Error::kTooLong);
    TAMREL_TRY(check(sites.SAVESITERECORD(site)));
    return check(TASITE_INITDEFAULTFTL(0, site));
}

Status createListOfThisSite() {
    TCSITELIST sites;
    TAMREL_TRY(check(sites.CREATE(Site::dataDirectory())));
    TCSITE central;
    central.SETSITENAME("Central Site");
    TAMREL_TRY(addSite(sites, central.GET(), Site::id(), "", Site::dataDirectory()));
    return check(sites.SETSITEMGR(Site::id()));
}

}  // namespace

Status createSiteList() {
    return createIfMissing(joinPath(Site::dataDirectory(), kSiteDatabaseName), createListOfThisSite);
}

Status addSampleSites() {
    TCSITELIST sites;
    TAMREL_TRY(check(sites.OPEN(Site::dataDirectory())));
    for (const SampleSite& sample : kSampleSites) {
        if (sample.id == Site::id()) continue;
        SITE_STRUCT site = TCSITE().GET();
        site.Site_Name.assignCut(sample.name);
        site.Site_Description.assignCut(sample.description);
        site.setTimeZone(SITE_STRUCT::kGreenwich + sample.hoursEastOfGmt);
        const std::string dataPath =
            formatText("%c:\\branches\\%s\\data", Site::kDrive, toLower(sample.name));
        TAMREL_TRY(createDirectories(directoryOf(dataPath)));  // Ready for a WAN installation.
        TAMREL_TRY(addSite(sites, site, sample.id, sample.parent, dataPath));
    }
    return {};
}

}  // namespace tamrel::site
