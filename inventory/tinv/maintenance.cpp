// The changes that the administrator makes to workstations.

#include "base/format.h"
#include "details.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/message.h"
#include "tautil/progress.h"

namespace tamrel::tinv {
namespace {

using namespace invdb;

/// Changes a list, and says whether there is anything to save.
using ListEdit = std::function<bool(ItemList&)>;
/// Removes the records that go with what the edit removed.
using Removal = bool (Store::*)(std::string_view key);

/// Edits the list as it is stored now, under the lock, so that what an agent wrote since it was shown stays.
bool editWorkstation(Store& store, const std::string& key, const ListEdit& edit, Removal removal = nullptr) {
    const ManagedStamps stamps;
    FileLock lock(store.psp());
    std::optional<ItemList> items = lock ? store.itemsOf(key) : std::nullopt;
    if (!items) return false;
    // An edit that answers false skips both the save and the removal, yet the call can still
    // succeed. The list is saved before the removal, so a failed save leaves the records that go
    // with it in place.
    if (edit(*items) && (!store.saveItems(*items) || (removal && !(store.*removal)(key)))) return false;
    if (!lock.release()) return false;
    // The copy on display is replaced only if it is this same workstation, and only once the lock
    // has been released successfully, so it does not show a change that failed.
    if (ItemList* const shown = shownWorkstation(); shown && keyOf(*shown) == key) *shown = *std::move(items);
    return true;
}

/// A workstation that somebody has deleted needs no change. One that is locked or damaged is a failure.
bool changeIfThere(Store& store, RecordAddress record,
                   const std::function<bool(const std::string& key)>& change) {
    Records<WorkstationRow>& rows = store.workstations;
    return rows.readAt(record) ? change(rows.row.key.str()) : rows.ranOut();
}

// Refreshes the windows even after a failed save, so that they show what is stored. If the
// database does not open, it returns before it edits or refreshes anything.
void editAndShow(HWND window, const std::string& key, const ListEdit& edit, Removal removal = nullptr) {
    const OpenInventory inventory(databaseOf(window));
    if (!inventory) return;
    if (!editWorkstation(*inventory, key, edit, removal)) reportUnsaved();
    refreshWindowsOn(window);
}

// Replaces the change log item with one that starts at the date and time of the last inventory. A
// missing item counts as zero records, and for zero it answers false, which makes editWorkstation
// leave the stored change records alone too.
bool restartChangeLog(ItemList& items) {
    if (itemOf<ChangeLogItem>(items).value_or(ChangeLogItem{}).recordCount == 0) return false;
    const Timestamp lastInventory = itemOf<WorkstationHeader>(items)->header.lastInventory;
    setItem(items, ChangeLogItem{lastInventory.date(), lastInventory.time()});
    return true;
}

void clearAllChangeLogs(HWND page) {
    const std::vector<RecordAddress> records = allRecordsOf(page);
    const OpenInventory inventory(databaseOf(page));
    if (!inventory) return;
    bool savedAll = true;
    {
        // A box that comes and goes at once, just as the question closes, leaves the sheet without the
        // keyboard.
        ProgressBox progress(page, {.caption = kCaption,
                                    .text = "Clearing Configuration Change Log...",
                                    .total = std::ssize(records),
                                    .appearsLate = true});
        // A false answer from the box ends the loop without touching savedAll, so stopping early
        // is not reported as a failure. A workstation that fails does not stop the rest: &=
        // remembers the failure and the loop goes on.
        for (std::int64_t done = 0; done < std::ssize(records) && progress.update(done); ++done)
            savedAll &= changeIfThere(*inventory, records[done], [&](const std::string& key) {
                return editWorkstation(*inventory, key, restartChangeLog, &Store::removeChanges);
            });
    }
    if (!savedAll) reportUnsaved();
    refreshWindowsOn(page);
}

void explainMissingChangeLog(HWND page, const ItemList& workstation) {
    if (itemOf<ChangeLogItem>(workstation).value_or(ChangeLogItem{}).recordCount == 0) return;
    const WorkstationHeader header = itemOf<WorkstationHeader>(workstation).value_or(WorkstationHeader{});
    MessageBox(page,
               formatText("The data you have requested is only available at the site %s because it is not "
                          "replicated.",
                          header.siteId.view()),
               kCaption, MB_ICONINFORMATION);
}

/// From the last to the first. False if one is left that the user did not cancel.
bool deleteWorkstations(HWND window, Store& store, const std::vector<RecordAddress>& records) {
    const WaitCursor wait;
    const ManagedStamps stamps;
    std::optional<ProgressBox> progress;
    if (records.size() > 1)
        progress.emplace(window, ProgressOptions{kCaption, "Deleting entries for selected workstations...",
                                                 std::ssize(records)});
    bool deletedAll = true;
    // The distance from rbegin counts the workstations done: of three, index 2 goes first with 0,
    // then index 1 with 1, then index 0 with 2.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (progress && !progress->update(record - records.rbegin())) break;
        deletedAll &= changeIfThere(store, *record,
                                    [&](const std::string& key) { return store.removeWorkstation(key); });
    }
    return deletedAll;
}

std::optional<ItemList> currentWorkstation(HWND window) {
    return DtInv_GetCurrentRecord(documentOf(window));
}

}  // namespace
}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

void INV_NOTESEDIT(HWND page) {
    const std::optional<ItemList> workstation = currentWorkstation(page);
    // Empty both without a current workstation and without an administrative item in it. Either
    // way there are no notes to edit, and the dialog is not shown.
    std::optional<AdministrativeItem> edited =
        workstation ? itemOf<AdministrativeItem>(*workstation) : std::nullopt;
    if (!edited || !DtInv_EditNotes(page, edited->notes)) return;
    editAndShow(page, keyOf(*workstation), [&](ItemList& items) {
        // Starts from the item as it is stored now and takes over the notes alone, so other fields
        // that changed while the dialog was open survive. The item that was shown serves if the
        // stored list has none.
        AdministrativeItem stored = itemOf<AdministrativeItem>(items).value_or(*edited);
        stored.notes = edited->notes;
        setItem(items, stored);
        return true;
    });
}

void INV_SOFTWAREDETAIL(HWND page, std::uint32_t choice) {
    const std::optional<ItemList> workstation = currentWorkstation(page);
    if (SoftwareList list;
        workstation && INV_SWINVLOAD(page, keyOf(*workstation).c_str(), &list, true) == kInvOk)
        DtInv_ShowSoftware(page, list, choice);
}

int INV_SWINVCLEAR(HWND window) {
    const WaitCursor wait;
    // Answers true even when there was no summary to erase, because editWorkstation calls
    // Store::removeSoftware only after a true answer.
    const auto dropSummary = [](ItemList& items) {
        items.eraseTag(SoftwareItem::kTag);
        return true;
    };
    if (const std::optional<ItemList> workstation = currentWorkstation(window))
        editAndShow(window, keyOf(*workstation), dropSummary, &Store::removeSoftware);
    // Does not mean that anything was removed: it is also the answer without a current workstation
    // and after a save that failed.
    return kInvOk;
}

void INV_DELTADETAIL(HWND page) {
    const std::optional<ItemList> workstation = currentWorkstation(page);
    if (!workstation) return;
    const std::string key = keyOf(*workstation);
    ChangeLog log;
    if (!INV_DELTALOAD(page, key.c_str(), &log)) return explainMissingChangeLog(page, *workstation);
    switch (DtInv_ShowChangeLog(page, log, tableOf(page).view() != nullptr)) {
    // The log is unchanged, so this choice skips the reload that follows the two clearing ones.
    case kKeepChangeLog: return;
    case kClearChangeLog: editAndShow(page, key, restartChangeLog, &Store::removeChanges); break;
    case kClearAllChangeLogs: clearAllChangeLogs(page); break;
    }
    DtInv_ReloadPage(page);
}

int INV_DELETERECORD(HWND window) {
    const TableWindow table = tableOf(window);
    const std::vector<RecordAddress> records = table.selectedRecords();
    if (records.empty()) return kInvOk;
    if (!waitForDatabase(window, databaseOf(window), true)) return kInvFailed;
    // A single workstation that somebody else has deleted ends the command quietly, before the
    // question is asked. With several selected there is no such test, and changeIfThere passes
    // over those that have gone.
    if (records.size() == 1 && hasGone(window, records.front())) return kInvOk;
    if (!TaUtil_AskYesNo(kCaption, records.size() == 1
                                       ? "Do you really wish to delete the entry for this workstation?"
                                       : "Do you really wish to delete the entries for these workstations?"))
        return kInvOk;

    // Opened only after the answer, so that this command does not hold the database open while the
    // question waits.
    const OpenInventory inventory(databaseOf(window));
    if (!inventory) return kInvFailed;
    if (!deleteWorkstations(window, *inventory, records)) reportUnsaved();
    refreshWindowsOn(window);
    SetFocus(table.handle());
    return kInvOk;
}

}  // namespace tamrel
