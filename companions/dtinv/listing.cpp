/*
 * Turns a workstation's items, and the lists loaded for it, into Listings: headers, column widths
 * that add up to 100, and rows of display text. The list functions only build these tables, and
 * Listing::fill puts one into a control. Tracked files and system files are first fetched through
 * the DetailServices with the workstation's key, and the results go to listTrackedFiles and
 * listSystemFiles. DtInv_AddChangeSet works the other way round, producing the change log that
 * listChanges later shows.
 */
#include "listing.h"

#include <algorithm>

#include "base/format.h"
#include "base/path.h"
#include "swinv/swinv.h"

namespace tamrel::dtinv {
namespace {

using namespace invdb;

// The tests run in order and stop at the first failure: the database must be open and the record
// found before it is read into `application`. The caller cannot tell these failures apart.
std::optional<SWINV_APPREC> findApplication(SwinvOpen& database, std::uint32_t id) {
    SWINV_APPREC application;
    if (database &&
        DBRECORDFIND(database.psp(), appdb::kApplicationById, appdb::idKey(id).c_str(), kDbEqual) &&
        DBRECORDREAD(database.psp(), appdb::describe(application).data()))
        return application;
    return std::nullopt;
}

/// Fields of one item stay together, so that each drive is followed by its own sizes.
void addRows(Listing& listing, std::span<const Field> fieldsOfItem, const ItemList& workstation) {
    // The fields must share one tag and `repeats`, so that each has as many values as the first.
    // For two drives the count is 2, and the rows are name, size and free space of C:, then those
    // of D:. Empty texts get no row.
    const std::size_t count = fieldsOfItem.front().valuesIn(workstation).size();
    std::vector<std::vector<Value>> values;
    for (const Field& field : fieldsOfItem) values.push_back(field.valuesIn(workstation));
    for (std::size_t item = 0; item < count; ++item)
        for (std::size_t field = 0; field < fieldsOfItem.size(); ++field)
            if (const std::string& text = values[field][item].text; !text.empty())
                listing.rows.push_back({fieldsOfItem[field].label(), text});
}

// A missing item reads as empty text, so that an item that appears or disappears counts as a
// change.
std::string textOfItem(const Field& field, const ItemList::Data* item) {
    return item ? field.read(*item).text : "";
}

}  // namespace

void Listing::fill(ListControl list) const {
    list.clear();
    // Tabs separate the columns, which is why shownText turns the tabs within a text into blanks.
    for (const std::vector<std::string>& row : rows) list.add(join(row, "\t"));
}

Listing listFields(const ItemList& workstation, Category category) {
    Listing listing{{"Field", "Value"}, {30, 70}};
    for (auto first = catalog().begin(); first != catalog().end();) {
        // Finds the end of the run of fields with the same tag. Only the first field's category is
        // tested below, so a run must not span two categories.
        const auto end =
            std::find_if(first, catalog().end(), [&](const Field& f) { return f.tag != first->tag; });
        if (first->category == category) addRows(listing, {first, end}, workstation);
        first = end;
    }
    return listing;
}

Listing listSoftware(const SoftwareList& software, std::uint32_t choice) {
    Listing listing{{"Application", "Publisher", "File"}, {35, 28, 37}};
    // With nothing to look up, the database object is not even created. Otherwise one serves the
    // whole loop.
    if (software.empty()) return listing;
    SwinvOpen database;
    for (const FoundApplications& directory : software) {
        for (const std::uint32_t id : directory.ids) {
            const std::optional<SWINV_APPREC> application = findApplication(database, id);
            // An id without a record is listed whatever the choice, with just its directory, since
            // the file name is in the record. If the database is not open, this happens to every
            // id.
            if (!application)
                listing.rows.push_back({"(Unknown)", "(Unknown)", shownText(directory.path)});
            else if (choice == kAllApplications || appdb::isMain(*application))
                listing.rows.push_back({shownText(application->title),
                                        shownText(swinvPublisherName(application->publisherId)),
                                        shownText(joinPath(directory.path, application->fileName))});
        }
    }
    // Sorts by title. Rows with equal titles stay in the order in which their directories were
    // loaded.
    std::ranges::stable_sort(listing.rows, LessIgnoringCase(), [](const auto& row) { return row.front(); });
    return listing;
}

Listing listSystemFiles(const SystemFileList& files) {
    Listing listing{{"File", "Size", "Modified", "Version"}, {48, 12, 26, 14}};
    for (const SystemFileEntry& file : files) {
        const auto data = ByteReader(file.data).read<SystemFileData>();
        // The name follows the first kKeyLength characters of the key. The minimum keeps substr
        // from throwing on a shorter key, which gives an empty name.
        listing.rows.push_back({shownText(file.key.substr(std::min(kKeyLength, file.key.size()))),
                                std::to_string(file.value), momentText(data.modified),
                                shownText(data.version)});
    }
    return listing;
}

Listing listTrackedFiles(const std::vector<TrackedFile>& files) {
    Listing listing{{"File", "Size", "Modified"}, {56, 14, 30}};
    for (const TrackedFile& file : files)
        listing.rows.push_back({shownText(file.path), std::to_string(file.size.value()),
                                momentText(Timestamp::join(file.date, file.time))});
    return listing;
}

// The field and both texts are already display text from DtInv_AddChangeSet; only the moment is
// formatted here. The log's order is kept.
Listing listChanges(const ChangeLog& log) {
    Listing listing{{"Noticed", "Field", "Before", "After"}, {24, 26, 25, 25}};
    for (const ConfigurationChange& change : log)
        listing.rows.push_back({momentText(change.noticed), change.field, change.before, change.after});
    return listing;
}

std::vector<TrackedFile> loadTrackedFiles(const DetailServices& services, HWND window,
                                          const ItemList& workstation) {
    ItemList items;
    // The key's string lives only until this call returns, so the service must not keep the
    // pointer.
    services.loadTrackedFiles(window, keyOf(workstation).c_str(), &items);
    std::vector<TrackedFile> files;
    for (const auto& [key, data] : items) files.push_back(ByteReader(data).read<TrackedFile>());
    return files;
}

SystemFileList loadSystemFiles(const DetailServices& services, HWND window, const ItemList& workstation) {
    // A workstation without this item gets a default one, whose file count is then passed on as
    // the expected number.
    const auto system = itemOf<OperatingSystemItem>(workstation).value_or(OperatingSystemItem{});
    SystemFileList files;
    services.loadSystemFiles(window, keyOf(workstation).c_str(), &files, system.systemFileCount, true);
    return files;
}

}  // namespace tamrel::dtinv

namespace tamrel {

// In a change set, index 0 of a tag holds the new item and index 1 the one before. The shown texts
// are compared, so a difference that does not show is not logged. The label is stored with the
// entry, and later changes of the site's labels do not affect it.
void DtInv_AddChangeSet(ChangeLog& log, const ItemList& items, Timestamp noticed) {
    for (const dtinv::Field& field : dtinv::catalog()) {
        std::string after = dtinv::textOfItem(field, items.find(field.tag, 0));
        std::string before = dtinv::textOfItem(field, items.find(field.tag, 1));
        if (before != after) log.push_back({noticed, field.label(), std::move(before), std::move(after)});
    }
}

}  // namespace tamrel
