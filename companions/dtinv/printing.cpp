/*
 * Prints one workstation's inventory as a title on a new page, followed by the chosen categories.
 * Each category is gathered into two listings, its fields and its further records, before anything
 * of it is printed. A false from the report or from the job's advance() ends the work at once and
 * is passed up to the caller.
 */
#include "base/format.h"
#include "listing.h"
#include "tconapi/services.h"

namespace tamrel::dtinv {
namespace {

bool printRow(TLPR& report, const std::vector<std::string>& texts, const Font& font) {
    std::vector<PRINTCELL_S> cells;
    for (const std::string& text : texts) cells.push_back({text, font});
    return report.PRINTROW(cells);
}

bool print(TLPR& report, const Listing& listing, bool withHeaders) {
    // Nothing to print counts as success; false is kept for a report that has to stop.
    if (listing.rows.empty()) return true;
    report.SETCOLWIDTHS(listing.shares);
    if (withHeaders && !printRow(report, listing.headers, TCon_GetPrintHeaderFont())) return false;
    return std::ranges::all_of(listing.rows,
                               [&](const auto& row) { return printRow(report, row, TCon_GetPrintFont()); });
}

/// What a category has besides its fields.
Listing listRecords(const ItemList& workstation, Category category, const InventoryPrintJob& job) {
    const std::string key = invdb::keyOf(workstation);
    // Tracked files come before the test of withDetails, so they are printed even in a report
    // without details.
    if (category == kTrackedFiles)
        return listTrackedFiles(loadTrackedFiles(job.services, job.window, workstation));
    if (!job.withDetails) return {};
    if (category == kOperatingSystem)
        return listSystemFiles(loadSystemFiles(job.services, job.window, workstation));
    // The two loaders signal success differently: loadSoftware by 0, loadChangeLog by true. If
    // either fails, the listing stays empty and the category prints its fields alone.
    if (SoftwareList list;
        category == kSoftware && job.services.loadSoftware(job.window, key.c_str(), &list) == 0)
        return listSoftware(list, kAllApplications);
    if (ChangeLog log; category == kChanges && job.services.loadChangeLog(job.window, key.c_str(), &log))
        return listChanges(log);
    return {};
}

bool printCategory(const ItemList& workstation, Category category, const InventoryPrintJob& job) {
    const Listing fields = listFields(workstation, category);
    const Listing records = listRecords(workstation, category, job);
    // Tested before the heading is printed, so that a category without content leaves no trace on
    // the paper.
    if (fields.rows.empty() && records.rows.empty()) return true;
    return job.report.PRINTLINE() &&
           job.report.printHeading(kCategoryNames[category], TCon_GetPrintHeaderFont()) &&
           print(job.report, fields, false) && print(job.report, records, true);
}

}  // namespace
}  // namespace tamrel::dtinv

namespace tamrel {

bool DtInv_PrintRecord(const ItemList& workstation, const InventoryPrintJob& job) {
    const auto header =
        invdb::itemOf<invdb::WorkstationHeader>(workstation).value_or(invdb::WorkstationHeader{});
    const std::string title =
        dtinv::shownText(formatText("%s (%s)", header.userName.view(), header.key.view()));
    if (!job.report.NEXTPAGE() || !job.report.PRINTLINE(title, TCon_GetPrintTitleFont())) return false;
    for (int category = 0; category < dtinv::kCategoryCount; ++category) {
        // A category that was not chosen is passed over before advance(), so the job's progress
        // counts just the chosen ones, including those that turn out empty.
        if (job.category != kAllCategories && job.category != category) continue;
        if (!dtinv::printCategory(workstation, static_cast<dtinv::Category>(category), job) || !job.advance())
            return false;
    }
    return true;
}

}  // namespace tamrel
