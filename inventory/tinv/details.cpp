// The detail dialog.

#include "details.h"

#include "agent_config/config_file.h"
#include "base/scope_exit.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/message.h"
#include "tconapi/console.h"
#include "workstation_databases.h"

namespace tamrel::tinv {
namespace {

// Points to a local variable of showDetails while that runs and is null otherwise. It also serves
// as the mark that a detail dialog is open, of which there can be one at a time.
PropertySheet* shownSheet = nullptr;

/// The pages store each change at once, so there is nothing to confirm or to cancel.
DialogTemplate sheetLayout() {
    using namespace ui;
    return {"LAN Inventory Detail", Column{PageArea{}, Buttons{Cancel{IDCANCEL, "Close"}, Help{}}}};
}

// Builds the pages for one workstation and runs the sheet until it is closed. Fails at once if a
// sheet is already open. The workstation belongs to the caller and must last as long as the call.
int showDetails(HWND window, ItemList& workstation) {
    if (shownSheet) return kInvFailed;
    // The labels from the agents' settings are set before the pages are made, so that the pages
    // can use them.
    const AgentConfigHeader settings = loadAgentConfig().header;
    DtInv_SetConfig(settings.customLabels);
    DtInv_SetPropertyTagLabels(settings.propertyTagLabels);
    // Declared before the sheet, so the pages are destroyed after the sheet that refers to them.
    const std::vector<std::unique_ptr<PropertyPage>> pages = DtInv_EnumPages(workstation, kDetailServices);
    PropertySheet sheet(sheetLayout());
    for (const auto& page : pages) sheet.add(*page);

    const HWND console = TCon_GetMainWindow();
    // Two properties on the console window publish the dialog's state: documentOf and
    // refreshShownDetails look up the inventory window, and shownWorkstation the records.
    SetProp(console, kDetailParentProperty, window);
    SetProp(console, kDetailBlobProperty, toParam(&workstation));
    shownSheet = &sheet;
    // Declared after the sheet and so run before the sheet is destroyed, on every way out.
    // Otherwise shownSheet and the properties would be left pointing at objects that no longer
    // exist.
    const ScopeExit forget([console] {
        shownSheet = nullptr;
        RemoveProp(console, kDetailBlobProperty);
        RemoveProp(console, kDetailParentProperty);
    });
    return sheet.run(console) == Dialog::kFailed ? kInvFailed : kInvOk;
}

// An empty result means either that the databases could not be opened or that the key was not
// found; the caller does not learn which.
std::optional<ItemList> findInDefaultDatabase(std::string_view key) {
    std::unique_ptr<WorkstationDatabases> databases;
    if (OpenWorkstationDatabases(defaultDatabasePath(), false, databases) != DatabasesStatus::kOk)
        return std::nullopt;
    // The items are returned by value, because the databases close when this function ends.
    return std::make_unique<invdb::Store>(databases->inventory)->itemsOf(key);
}

}  // namespace

// The functions that the detail pages call for editing, printing and loading, handed to
// DtInv_EnumPages.
const DetailServices kDetailServices{
    .editNotes = INV_NOTESEDIT,
    .showSoftware = INV_SOFTWAREDETAIL,
    .clearSoftware = INV_SWINVCLEAR,
    .showChangeLog = INV_DELTADETAIL,
    .print = INV_PRINT,
    .loadSoftware = INV_SWINVAPPLOAD,
    .loadSystemFiles = INV_SYSITEMSLOAD,
    .loadTrackedFiles = INV_TRACKEDFILESLOAD,
    .loadChangeLog = INV_DELTALOAD,
    .viewTrackedFile = INV_VIEWTRACKEDFILE,
    .saveTrackedFile = INV_SAVEASTRACKEDFILE,
    .deleteTrackedFile = INV_DELETETRACKEDFILE,
};

// The result tells whether the workstation was found, not whether it was shown: it is true even
// when another open dialog prevented that and the message appeared.
bool ShowWorkstation(HWND console, std::string_view key) {
    std::optional<ItemList> workstation = findInDefaultDatabase(key);
    if (workstation && showDetails(console, *workstation) != kInvOk)
        TaUtil_ShowMessage(
            kCaption, "Unable to display LAN Inventory information for more than one workstation at a time.");
    return workstation.has_value();
}

ItemList* shownWorkstation() {
    return fromParam<ItemList>(GetProp(TCon_GetMainWindow(), kDetailBlobProperty));
}

// Does nothing for a null document. Without that test, a dialog opened with no inventory window
// would match, since its property is null as well.
void refreshShownDetails(HWND document) {
    if (shownSheet && document && GetProp(TCon_GetMainWindow(), kDetailParentProperty) == document)
        shownSheet->reload();
}

}  // namespace tamrel::tinv

namespace tamrel {

int INV_DISPLAYDIALOG(HWND window) {
    // Somebody may have deleted it since its row was shown.
    const TableWindow table = tinv::tableOf(window);
    const std::optional<std::size_t> row = table.currentRow();
    const std::optional<RecordAddress> record = row ? TScal_GetRowRecord(table.view(), *row) : std::nullopt;
    // The check is left out while a detail dialog is open, since showDetails will refuse a second
    // one anyway. With no current row there is no record to check.
    if (!tinv::shownWorkstation() && record && tinv::hasGone(window, *record)) {
        TaUtil_ShowMessage(tinv::kCaption,
                           "This workstation is no longer in the LAN Inventory Database. It "
                           "may have been deleted.");
        // Takes the stale row out of every window on this database.
        tinv::refreshWindowsOn(window);
        return kInvFailed;
    }
    std::optional<ItemList> workstation = DtInv_GetCurrentRecord(window);
    return workstation ? tinv::showDetails(window, *workstation) : kInvFailed;
}

// The caller keeps the workstation, which has to stay valid until the dialog closes.
int INV_DISPLAYDIALOGFROMBLOB(HWND window, ItemList* workstation) {
    return workstation ? tinv::showDetails(window, *workstation) : kInvFailed;
}

PropertySheet* INV_GETCPL() {
    return tinv::shownSheet;
}

}  // namespace tamrel
