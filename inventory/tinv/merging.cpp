// Merging other databases into that of an inventory window.

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "copying.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/message.h"
#include "tautil/progress.h"
#include "velutil/help.h"
#include "window/choosers.h"

namespace tamrel::tinv {
namespace {

using namespace invdb;

// The values are positions in the types array of chooseFiles, which starts its list at one of
// them, so the two orders must match.
enum MergeType { kInventoryType, kApplicationType };

struct Merge {
    HWND window = 0;
    bool replacesOlderOnly = true;
    // Handed first to the application merge and then to each copyWorkstation, so the applications
    // have to be settled before the first workstation is copied. It stays as constructed when the
    // user goes on without an application database.
    SWINV_IDMAP map;
    bool hasChanged = false;
};

struct Candidate {
    std::string key;
    Timestamp lastInventory;
};

/// Nothing if a workstation cannot be read.
std::optional<std::vector<Candidate>> candidatesOf(Store& source) {
    const ReadLock lock(source.psp());
    std::vector<Candidate> candidates;
    Records<WorkstationRow>& rows = source.workstations;
    for (bool more = rows.first(); more; more = rows.next())
        candidates.push_back({rows.row.key.str(), rows.row.header.lastInventory});
    // An empty database gives an empty list, which is not a failure: there is just nothing to
    // merge.
    return rows.ranOut() ? std::optional(std::move(candidates)) : std::nullopt;
}

// find puts the target's row in place for the comparison, so it must come first. A workstation
// that the target lacks counts as newer; one with the same time in both, say 10:00, does not.
bool isNewerThanIn(Store& target, const Candidate& candidate) {
    return !target.workstations.find(candidate.key) ||
           candidate.lastInventory > target.workstations.row.header.lastInventory;
}

/// Whether to go on with the next file.
bool MergeInventoryFile(Merge& merge, const std::string& path) {
    // An inventory is not merged into itself, and true lets the files after it go ahead.
    if (isSameFile(path, databaseOf(merge.window))) return true;
    const OpenInventory target(databaseOf(merge.window));
    if (!target) return false;
    const DbSession session;
    // The store is built on the database, and the database is opened with the session; declared in
    // this order, they are destroyed in reverse.
    Database database;
    const auto source = std::make_unique<Store>(database);
    constexpr std::uint16_t kSourceFlags = (kSharedOpenFlags & ~kDbTestLocks) | kDbReadOnly;
    const bool opened = database.open(session, path, kSourceFlags, kInventoryFile);
    const auto candidates = opened ? candidatesOf(*source) : std::nullopt;
    if (!candidates) {
        TaUtil_ShowMessage(kCaption, "Unable to open %s. The file was not merged.", path);
        return false;
    }

    ProgressBox progress(merge.window,
                         {kCaption, "Merging inventory information from " + path, std::ssize(*candidates)});
    std::int64_t position = 0;
    unsigned merged = 0;
    for (const Candidate& candidate : *candidates) {
        if (!progress.update(position++, formatText("%u records merged", merged))) return false;
        // The lock is held for one workstation at a time. The age is compared under it, so that
        // the target's entry cannot change between the test and the copy.
        FileLock lock(target->psp());
        if (lock && merge.replacesOlderOnly && !isNewerThanIn(*target, candidate)) continue;
        // Set before the copy, since a copy that fails halfway may already have altered the
        // target, and the window then needs its refresh.
        merge.hasChanged = true;
        const bool copied = lock && copyWorkstation(*source, *target, candidate.key, true, &merge.map);
        // The release stands first in the condition so that it also runs after a failed copy.
        if (!lock.release() || !copied) {
            reportFailedCopy(candidate.key);
            return false;
        }
        ++merged;
    }
    return true;
}

std::optional<FileChoice> chooseFiles(HWND window, MergeType firstType, std::string directory) {
    const FileType types[] = {{"LAN Inventory (*.inv)", "*.inv"},
                              {"Application Database (*.dat)", "*.dat"},
                              {"All Files (*.*)", "*.*"}};
    // kApplicationType drops the first entry, which leaves *.dat and *.*, and allows one file
    // where kInventoryType allows several.
    return GetOpenFileName(window, {.title = "Merge LAN Inventory",
                                    .types = {std::begin(types) + firstType, std::end(types)},
                                    .directory = std::move(directory),
                                    .multiple = firstType == kInventoryType,
                                    .option = "&Replace Older Information Only",
                                    .optionChecked = true,
                                    .onHelp = [window] {
                                        Util_HelpShowTopic(window, {kMergeTopic, kHelpFile.file});
                                    }});
}

/// Merges the application database that goes with the inventory, if the user wants that. False ends the
/// merge.
bool settleApplications(Merge& merge, const std::string& directory) {
    // No leads to a second question, which decides whether the merge goes on without application
    // databases. Yes, but then no file chosen, ends the merge.
    if (!TaUtil_AskYesNo(kCaption, "Do you wish to merge a corresponding application database as well?"))
        return TaUtil_AskYesNo(kCaption,
                               "If the software inventory information you are about to merge is based on a "
                               "different application database than the one you are currently using, the "
                               "application names shown in the LAN Inventory Detail dialog may not match.%s",
                               "\r\rDo you wish to continue without merging application databases?");
    const std::optional<FileChoice> choice = chooseFiles(merge.window, kApplicationType, directory);
    return choice && SWINVMERGEFILE(merge.window, choice->path().c_str(), choice->optionChecked, &merge.map);
}

}  // namespace
}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

bool INV_MERGE(HWND window) {
    const std::optional<FileChoice> choice = chooseFiles(window, kInventoryType, dataDirectory());
    if (!choice) return false;
    Merge merge{.window = window, .replacesOlderOnly = choice->optionChecked};
    if (choice->type == kInventoryType && !settleApplications(merge, directoryOf(choice->path())))
        return false;

    // Stops at the first file that answers false; files merged before it stay merged.
    const bool mergedAll = std::ranges::all_of(choice->paths, [&](const std::string& path) {
        if (choice->type == kInventoryType) return MergeInventoryFile(merge, path);
        return choice->type == kApplicationType &&
               SWINVMERGEFILE(window, path.c_str(), choice->optionChecked, nullptr);
    });
    // Does not depend on mergedAll: a run that was stopped or failed still refreshes the window if
    // a copy was attempted.
    if (merge.hasChanged) SendMessage(window, WM_COMMAND, kInvRefresh);
    return mergedAll;
}

}  // namespace tamrel
