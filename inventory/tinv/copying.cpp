// Copying one workstation, and Save As.

#include "copying.h"

#include <charconv>

#include "base/file_system.h"
#include "base/path.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/file_questions.h"
#include "tautil/message.h"
#include "tautil/progress.h"
#include "tautil/text.h"
#include "velutil/help.h"
#include "window/choosers.h"

namespace tamrel::tinv {
namespace {

using namespace invdb;

// Reads the hexadecimal digits at the start and stops at the first other character: "1F Word"
// gives 31. Text without leading digits, or a number over 32 bits, gives 0, since from_chars then
// leaves the number as it was.
std::uint32_t leadingHexNumber(std::string_view text) {
    text = trim(text);
    std::uint32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number, 16);
    return number;
}

// Changes the records in place. An identifier that the map does not know is kept, both in the rows
// of found applications and in the links.
void translateIds(WorkstationRecords& records, const SWINV_IDMAP& map) {
    for (AppFoundRow& row : records.appsFound) {
        // Every identifier yields one 32-bit value, translated or not, so their number and order
        // stay the same when they are copied back over the row's data.
        ByteWriter translated;
        for (const std::uint32_t id : applicationIdsOf(row)) translated.u32(map.find(id).value_or(id));
        std::ranges::copy(translated.view(), row.ids.data);
    }
    // A link names its application by text that begins with the hexadecimal identifier, so it is
    // parsed, looked up and written again as a key.
    for (LinkRecord& link : records.links)
        if (const std::optional<std::uint32_t> id = map.find(leadingHexNumber(link.application)))
            link.application.assignCut(hexKey(*id));
}

// Copies the records that the window lists, not all those of its database. False if the user stops
// it or a workstation cannot be copied.
bool copyRows(HWND window, Store& source, Store& target, const std::string& path) {
    // The addresses are collected before the first copy, so the loop does not depend on the
    // window's rows staying as they are.
    const std::vector<RecordAddress> records = allRecordsOf(window);
    ProgressBox progress(window, {kCaption, "Saving to " + path, std::ssize(records)});
    for (std::int64_t done = 0; done < std::ssize(records); ++done) {
        if (!progress.update(done)) return false;
        // A failed read has two meanings: ranOut says that the record is gone and is passed over,
        // while any other failure ends the copying. In the second case the key is unknown and
        // reported as empty.
        const bool isThere = source.workstations.readAt(records[done]);
        if (!isThere && source.workstations.ranOut()) continue;  // Deleted since the window was filled.
        const std::string key = isThere ? source.workstations.row.key.str() : "";
        // No map is passed, so the identifiers of applications are copied unchanged.
        if (!isThere || !copyWorkstation(source, target, key, true, nullptr)) {
            reportFailedCopy(key);
            return false;
        }
    }
    return true;
}

// Checks the source before it touches the target file, then creates the tables, opens the file
// exclusively and holds one lock while the info record and the rows are written.
bool saveAs(HWND window, const std::string& path) {
    // Creating the tables at this path would destroy the very records that are to be copied.
    if (isSameFile(path, databaseOf(window))) {
        TaUtil_ShowMessage(kCaption, "%s is the database that this window shows. Choose another name.", path);
        return false;
    }
    const OpenInventory source(databaseOf(window));
    // The source is tested first, so the user is not asked about an existing file when there is
    // nothing to copy.
    if (!source || !TaUtil_MakeRoomFor(kCaption, path)) return false;

    const DbSession session;
    Database database;
    // Reads the database's status when called, so it has to be called before another operation
    // changes it.
    const auto fail = [&] {
        TaUtil_ShowMessage(kCaption, "%s", TaUtil_FormatDbError(database.status()));
        return false;
    };
    // The database is not open yet and has no status to show, hence a message of its own.
    if (CreateInventoryTables(path) != 0) {
        reportNotCreated(path);
        return false;
    }
    if (!database.open(session, path, kSharedOpenFlags | kDbExclusive, kInventoryFile)) return fail();
    const auto target = std::make_unique<Store>(database);
    FileLock lock(database);
    source->loadInfo();
    InfoRecord info = source->info.row;
    // The rest of the info record comes from the source, but the counts start at zero because the
    // new file holds no workstations yet.
    info.workstationCount = info.changeCount = 0;
    if (!lock || !target->info.add(info)) return fail();
    const bool copiedAll = copyRows(window, *source, *target, path);
    // The lock is released even if copying stopped. A failed release counts as a failure although
    // all the rows were copied.
    return lock.release() ? copiedAll : fail();
}

}  // namespace

bool copyWorkstation(Store& source, Store& target, std::string_view key, bool withApplications,
                     const SWINV_IDMAP* map) {
    WorkstationRecords records;
    if (!source.read(key, records)) return false;
    // Links go together with the found applications, as they refer to applications too.
    if (!withApplications) {
        records.appsFound.clear();
        records.links.clear();
    }
    // Comes after the clearing, so nothing is translated that will not be written.
    if (map) translateIds(records, *map);
    return target.write(records);
}

void reportFailedCopy(std::string_view key) {
    TaUtil_ShowMessage(kCaption, "Unable to copy the workstation %s", oemToAnsi(key));
}

}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

// Copies a single workstation for a caller that holds both databases open. The progress box may be
// null; if there is one, it is updated before the copying, and a stop by the user returns false
// with nothing written.
bool INV_COPYRECORD(ProgressBox* progress, std::uint32_t position, PSP* source, PSP* target,
                    const WorkstationHeader* header, bool withApplications, const SWINV_IDMAP* map) {
    if (!source || !target || !header || (progress && !progress->update(position))) return false;
    // The two stores are temporaries that live until copyWorkstation has returned.
    return copyWorkstation(*std::make_unique<Store>(source), *std::make_unique<Store>(target), header->key,
                           withApplications, map);
}

bool INV_SAVEAS(HWND window) {
    // The chooser does not confirm overwriting, because saveAs puts its own question through
    // TaUtil_MakeRoomFor and the user would be asked twice.
    const std::optional<FileChoice> choice =
        GetSaveFileName(window, {.title = "Save As LAN Inventory",
                                 .types = {{"LAN Inventory (*.inv)", "*.inv"}, {"All Files (*.*)", "*.*"}},
                                 .directory = dataDirectory(),
                                 .defaultExtension = "inv",
                                 .confirmOverwrite = false,
                                 .onHelp = [window] {
                                     Util_HelpShowTopic(window, {kSaveAsTopic, kHelpFile.file});
                                 }});
    // A cancelled chooser returns false without a message.
    return choice && INV_SAVEASFILE(window, choice->path().c_str());
}

bool INV_SAVEASFILE(HWND window, const char* path) {
    return path && saveAs(window, path);
}

}  // namespace tamrel
