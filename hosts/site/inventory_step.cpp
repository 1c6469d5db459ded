/*
 * Makes the inventory database and fills it with sample workstations. The programs they can have
 * installed are read from the application database, so the sample applications must be added
 * before the sample inventory; otherwise the list lacks them.
 */
#include "base/path.h"
#include "base/site.h"
#include "invdb/builder.h"
#include "steps.h"
#include "swinv/swinv.h"

namespace tamrel::site {
namespace {

constexpr int kSampleWorkstations = 50;

std::string inventoryPath() {
    return joinPath(Site::dataDirectory(), invdb::kDefaultFileName);
}

/// The site's applications for DOS and Windows, in a directory for each first word of their titles.
std::vector<invdb::SampleApplication> installableApplications() {
    std::vector<invdb::SampleApplication> applications;
    SwinvOpen database;
    SWINV_APPREC record;
    for (DbSkip step = kDbFirst; DBRECORDSKIP(database.psp(), appdb::kApplicationByTitle, step) &&
                                 DBRECORDREAD(database.psp(), appdb::describe(record).data());
         step = kDbNext) {
        if (record.platform != appdb::kDos && record.platform != appdb::kWindows) continue;
        // A title without a space is taken whole, as substr then runs to its end.
        const std::string word = toUpperAscii(record.title.view().substr(0, record.title.view().find(' ')));
        // Cut to the eight characters of a DOS name: Brightwater Desk goes to C:\BRIGHTWA, and a
        // title that begins with a bracket to C:\UTIL.
        applications.push_back(
            {record.id, joinPath("C:\\", word.starts_with('(') ? "UTIL" : word.substr(0, 8))});
    }
    return applications;
}

}  // namespace

Status createInventoryDatabase() {
    const std::string path = inventoryPath();
    return createIfMissing(path, [&] {
        return invdb::createInventory(path) ? Status() : Status::about(path, Error::kWriteFault);
    });
}

Status addSampleInventory() {
    return invdb::addSampleWorkstations(inventoryPath(), kSampleWorkstations, Site::id(),
                                        installableApplications());
}

}  // namespace tamrel::site
