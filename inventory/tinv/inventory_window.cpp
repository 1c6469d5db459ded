/*
 * Shows a LAN inventory database as a table in a console window and offers its commands to the
 * rest of the module. INV_MDIEXECUTE checks the path and opens an InventoryWindow, which turns
 * buttons, menu items and console messages into calls of the INV_ functions. Those get only a
 * window handle and find their way back through window properties: documentOf finds the inventory
 * window, tableOf its table and databaseOf its file. A list of the open windows lets a change made
 * in one reach the others on the same database. The shared menu must be loaded before a window is
 * asked for it.
 */
#include "inventory_window.h"

#include "base/format.h"
#include "base/path.h"
#include "details.h"
#include "help.h"
#include "shared_database.h"
#include "swinv/swinv.h"
#include "tautil/message.h"
#include "tconapi/services.h"
#include "tconapi/table_document.h"
#include "tefdb/table.h"
#include "tefscal/dialogs.h"
#include "velnet/object.h"
#include "window/menu.h"

namespace tamrel::tinv {
namespace {

constexpr const char* kCompletionProperty = "INVPropertyCompletionMsg";
constexpr const char* kAdministrative = "Administrative";

// One menu for all inventory windows; empty before loadDocumentMenu and after freeDocumentMenu.
std::optional<Menu> documentMenu;

std::string fieldFilePath() {
    return joinPath(TCon_GetProgramDir(), "INVENTRY.FLD");
}

// The columns as pairs of field and group. They are used both to create the default field file and
// as the fallback given to each new window.
std::vector<FieldName> defaultColumns() {
    return {{"Login_Site_ID", kAdministrative},
            {"Last_Login_Name", kAdministrative},
            {"Station_Address", kAdministrative},
            {"CPU", "CPU"},
            {"Clock_Speed", "CPU"},
            {"Bus_Type", "CPU"},
            {"System_Vendor", "System"},
            {"Model_Name", "System"}};
}

// Describes a workstation to the console as a network object. Without an administrative item the
// address and names are empty, but an object still results.
TSO_OBJECT networkObjectOf(const ItemList& workstation) {
    constexpr std::size_t kLongestServer = 64;
    const auto item =
        invdb::itemOf<invdb::AdministrativeItem>(workstation).value_or(invdb::AdministrativeItem{});
    TSO_OBJECT object{.type = kNetObjectAddress, .address = {item.network, item.node}};
    // The login name is preferred; the full name stands in when it is empty.
    object.name.assignCut(oemToAnsi(item.loginName.empty() ? item.fullName : item.loginName));
    // The server name is limited to 64 characters here, whatever the size of the field it goes
    // into.
    object.server.assignCut(
        DtInv_GetField(workstation, {"Primary_Server", "Network"}).substr(0, kLongestServer));
    return object;
}

class InventoryWindow;
/// The windows that are open, so that a change made in one is shown in every other on its database.
std::vector<const InventoryWindow*> openWindows;

// Adds the inventory's commands, titles and row data to the general table document. Each object
// registers itself in openWindows for as long as it lives.
class InventoryWindow final : public TableDocument {
public:
    // Without this, refreshWindowsOn would follow a pointer to a destroyed window.
    ~InventoryWindow() override { std::erase(openWindows, this); }

    InventoryWindow()
        : TableDocument(kInvTable,
                        {{kInvDetail, "Detail"},
                         {kInvDelete, "Delete"},
                         {kInvFields, "Fields"},
                         {kInvQuery, "Query"},
                         {kInvRefresh, "Refresh"}},
                        {.refresh = kInvRefresh,
                         .modify = kInvDetail,
                         .remove = kInvDelete,
                         .fields = kInvFields,
                         .query = kInvQuery}) {
        // Happens before the window itself exists, so users of the list have to check handle().
        openWindows.push_back(this);
    }

    static HWND open(ViewDescription view, UINT flags) {
        // For S:\data\large.inv the title is "LAN Inventory - LARGE.INV".
        const std::string title = formatText("%s - %s", kCaption, toUpper(fileNameOf(view.database)));
        const Result<HWND> window = TableDocument::open(std::make_unique<InventoryWindow>(),
                                                        kInventoryWindowClass, title, std::move(view), flags);
        // The user is told the reason here, so callers need only test for a null handle.
        if (!window) {
            TaUtil_ShowMessage(kCaption, "Unable to open the LAN Inventory Database\r\r%s",
                               window.status().message());
            return 0;
        }
        // Lets tableOf get from a document's handle to its table without knowing this class.
        SetProp(*window, kTableWindowProperty, GetDlgItem(*window, kInvTable));
        return *window;
    }

private:
    std::size_t selectedCount() const { return table().selection().count; }

    // Details are for exactly one workstation, while deleting takes any number above zero.
    void updateButtons() override {
        table().enableButton(kInvDetail, selectedCount() == 1);
        table().enableButton(kInvDelete, selectedCount() > 0);
    }

    // Tells the console which of its commands apply now. Saving and output need at least one
    // selected row, and modifying exactly one.
    LRESULT state(WPARAM kind) const override {
        const std::size_t selected = selectedCount();
        switch (kind) {
        case kTnlFileState: return selected > 0 ? kTnlCanSaveAs | kTnlCanOutput : 0;
        case kTnlEditState: return (selected > 0 ? kTnlCanDelete : 0) | (selected == 1 ? kTnlCanModify : 0);
        case kTnlViewState: return kTnlCanViewAnything;
        default: return 0;
        }
    }

    // Handles the inventory's own commands first and then passes every command on to the base
    // class, which also receives those without a case here, such as Refresh and Fields.
    bool onCommand(int id, int code) override {
        switch (id) {
        case kInvPublishers: SWINVPUBLISHERSEDIT(handle()); break;
        case kInvApplications: SWINVAPPLICATIONSEDIT(handle()); break;
        // The menu item and the table's button have separate ids for one command.
        case kInvDetailItem:
        case kInvDetail: INV_DISPLAYDIALOG(handle()); break;
        case kInvMerge: INV_MERGE(handle()); break;
        case kInvDelete: INV_DELETERECORD(handle()); break;
        case kInvQuery: query(); break;
        }
        return TableDocument::onCommand(id, code);
    }

    // Messages that return here are fully answered; those that break also reach the base class.
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case INV_WM_FORMATROW: return formatRow(fromParam<INV_ROWREQUEST>(lParam));
        case TNL_WM_GETROWOBJECT: return describeRow(wParam, fromParam<TSO_OBJECT>(lParam));
        case TNL_WM_GETTITLE:
            if (!lParam) return 0;
            // The caller's buffer must hold kTnlTitleSize characters; a longer title is cut to
            // fit.
            return static_cast<LRESULT>(storeTextCut({fromParam<char>(lParam), kTnlTitleSize}, titleText()));
        case TNL_WM_SAVEAS: INV_SAVEAS(handle()); return 1;
        case TNL_WM_CREATESELECTLIST:
            // Before the table has a view there are no rows to make a list from.
            if (!table().view()) return 0;
            return createSelectList(*table().view(), static_cast<HWND>(wParam), LOWORD(lParam),
                                    HIWORD(lParam));
        // The console numbers a document's menu items from kTnlDocumentCommandBase, so the offset
        // is added to find the item again.
        case TNL_WM_INITMENU:
            EnableMenuItem(static_cast<HMENU>(wParam), kTnlDocumentCommandBase + kInvDetailItem,
                           selectedCount() > 0);
            break;
        case TNL_WM_NEWQUERY: query(); break;
        case TNL_WM_DATACHANGED: INV_REFRESH(handle(), 0); break;
        }
        return TableDocument::onMessage(message, wParam, lParam);
    }

    // Opens the changed view as a new window and leaves this one as it is. Nothing opens if no
    // view state is returned.
    void query() {
        if (!table().view()) return;
        if (std::optional<ViewDescription> view = TScal_GetViewState(handle(), *table().view()))
            open(*std::move(view), kDocumentShown);
    }

    bool formatRow(INV_ROWREQUEST* request) const {
        // The fields are kept as a property of the window, and without them no row can be
        // formatted.
        const auto* const fields =
            fromParam<const std::vector<FieldName>>(GetProp(handle(), kInvFieldDataProperty));
        if (!fields || !request || !request->workstation) return false;
        // Cleared first so that a request can be used again; the cells then stand in the order of
        // the fields.
        request->cells.clear();
        for (const FieldName& field : *fields)
            request->cells.push_back(DtInv_GetField(*request->workstation, field));
        return true;
    }

    // Returns the size of the object as a sign of success, and 0 if the row has no record or there
    // is nowhere to put the answer.
    LRESULT describeRow(std::size_t row, TSO_OBJECT* object) const {
        const std::optional<ItemList> workstation = DtInv_GetRecord(handle(), row);
        if (!workstation || !object) return 0;
        *object = networkObjectOf(*workstation);
        return sizeof *object;
    }

    // Joins the file name with the filter's, as in "LARGE.INV - (None)". A filter without a name
    // is "(None)" if it has no conditions and "(Untitled)" if it has some.
    std::string titleText() const {
        const Filter filter = table().view() ? table().view()->description().filter : Filter{};
        std::string name = toUpper(stemOf(filter.name));
        if (name.empty()) name = filter.conditions.empty() ? "(None)" : "(Untitled)";
        return fileNameOf(databasePath()) + " - " + name;
    }
};

// Climbs from the window itself through its parents, so a document is its own answer. Null if none
// of them is an inventory window.
HWND enclosingDocument(HWND window) {
    while (window && !IsWindowOfClass(window, kInventoryWindowClass)) window = GetParent(window);
    return window;
}

/// The databases that have a schema all bear one signature, so only their tables tell them apart.
bool holdsOtherTables(const char* path) {
    tdb::Database file(path);
    // A file that cannot be opened is not called a database of another kind; opening the window
    // will report the real reason.
    if (!file) return false;
    // Either the table of workstations is missing or a table of that name has other fields. Any
    // other status is left for the window to report.
    const TdbStatus status = tdb::Table(file, invdb::kWorkstations).status();
    return status == kTdbNotFound || status == kTdbInvalidFields;
}

}  // namespace

void loadDocumentMenu() {
    // emplace replaces an earlier menu, so loading twice leaves one.
    documentMenu.emplace()
        .add(kInvPublishers, "&Publishers...")
        .add(kInvApplications, "&Applications...")
        .addSeparator()
        .add(kInvDetailItem, "&Detail...")
        .addSeparator()
        .add(kInvMerge, "&Merge From...");
}

void freeDocumentMenu() {
    documentMenu.reset();
}

// A window outside any inventory window, such as the detail dialog, is taken to belong to the one
// that showDetails noted on the console. Null if no such dialog is open.
HWND documentOf(HWND window) {
    if (const HWND document = enclosingDocument(window)) return document;
    return static_cast<HWND>(GetProp(TCon_GetMainWindow(), kDetailParentProperty));
}

TableWindow tableOf(HWND window) {
    return TableWindow(static_cast<HWND>(GetProp(documentOf(window), kTableWindowProperty)));
}

// Falls back to the default database when the window has no table view, so callers always get a
// path.
std::string databaseOf(HWND window) {
    const TSCAL* const view = tableOf(window).view();
    return view ? view->databasePath() : defaultDatabasePath();
}

bool hasGone(HWND window, RecordAddress record) {
    const OpenInventory inventory(databaseOf(window));
    // A database that cannot be opened counts as gone too. A read that fails for a reason other
    // than ranOut does not, so a passing error is not shown as a deletion.
    return !inventory || (!inventory->workstations.readAt(record) && inventory->workstations.ranOut());
}

// Refreshes each inventory window on the same database as this one.
void refreshWindowsOn(HWND window) {
    const std::string database = databaseOf(window);
    // The handles are collected before the first refresh, so the loop below does not depend on
    // openWindows staying unchanged meanwhile.
    std::vector<HWND> windows;
    for (const InventoryWindow* open : openWindows)
        if (open->handle() && equalIgnoringCase(open->databasePath(), database))
            windows.push_back(open->handle());
    // If the window's own document was not found in the list, the window is added, so the caller's
    // view is refreshed in any case.
    if (std::ranges::find(windows, documentOf(window)) == windows.end()) windows.push_back(window);
    for (const HWND each : windows) INV_REFRESH(each, 0);
}

std::vector<RecordAddress> allRecordsOf(HWND window) {
    const TableWindow table = tableOf(window);
    // The table may still be reading rows; without this wait the list could end too early.
    table.finishReading();
    // The number of records gathered so far is also the next row to ask for, so the loop ends at
    // the first row without a record.
    std::vector<RecordAddress> records;
    while (const auto record = TScal_GetRowRecord(table.view(), records.size())) records.push_back(*record);
    return records;
}

}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

bool INV_CREATEEXTERNALFILES() {
    if (createDefaultFieldFile(fieldFilePath(), defaultColumns()).ok()) return true;
    TaUtil_ShowMessage(kCaption, "Unable to create the default table field file %s", fieldFilePath());
    return false;
}

// Opens a database or a saved table view in a new window. The checks run from cheap to costly, and
// each failing one returns 0 before a window is made.
HWND INV_MDIEXECUTE(HWND console, const char* path, bool forOtherProgram, UINT completionMessage) {
    if (textOf(path).empty()) {
        MessageBeep();
        return 0;
    }
    // A table view is not itself a database, so waiting for it and offering a conversion do not
    // apply.
    const bool isTableView = TScal_ResolveTableView(path).has_value();
    if (!isTableView && !waitForDatabase(console, path)) return 0;
    // The engine's error from a trial opening tells whether the file is one for the converter. The
    // user is then offered the conversion and no window opens.
    if (!isTableView && isFileForConverter(path, tdb::Database(path).engineError())) {
        offerConversion(path, false);
        return 0;
    }
    if (holdsOtherTables(path)) {
        TaUtil_ShowMessage(kCaption, "%s is a database of another kind, not a LAN Inventory Database.", path);
        return 0;
    }
    const HWND window = InventoryWindow::open({.database = path,
                                               .fieldFile = fieldFilePath(),
                                               .defaultColumns = defaultColumns(),
                                               .makeSource = DtInv_RowSource},
                                              forOtherProgram ? kDocumentForOtherProgram : kDocumentShown);
    SetProp(window, kCompletionProperty, completionMessage);
    // Posted to all top-level windows and only after a successful opening, so that a waiting
    // program can tell that the window is ready. Zero means that nobody waits.
    if (window && completionMessage) PostMessage(HWND_BROADCAST, completionMessage);
    return window;
}

// The answers about menus and help return directly; setting the help context also goes on to the
// console's default handling.
LRESULT INV_MDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TNL_WM_GETMENU:
        // Until loadDocumentMenu has run there is no menu to give, and the answer is 0.
        if (!lParam || !documentMenu) return 0;
        *fromParam<TNL_DOCUMENTMENU>(lParam) = {documentMenu->handle(), {"&Inventory"}};
        return 1;
    case TNL_WM_GETMENUHELP: return answerMenuHelp(lParam);
    case TNL_WM_GETHELPFILE: return answerHelpFile(lParam);
    case TNL_WM_SETHELPCONTEXT: TCon_SetHelpContext(kHelpFile, kWindowContext); break;
    }
    return TCon_DefMDIChildProc(window, message, wParam, lParam);
}

// Falls back to the active MDI child, which need not be an inventory window.
HWND INV_GETMDICHILD(HWND window) {
    const HWND document = enclosingDocument(window);
    return document ? document : static_cast<HWND>(SendMessage(TCon_GetMDIClient(), WM_MDIGETACTIVE));
}

// The buffer must have room for kInvPathSize characters.
bool INV_GETFILENAME(HWND window, char* path) {
    return path && storeText({path, kInvPathSize}, databaseOf(window));
}

// Reloads the table first and then the detail dialog, if that was opened from this document. The
// second parameter is ignored.
int INV_REFRESH(HWND window, std::uint16_t) {
    const WaitCursor wait;
    tableOf(window).reload();
    refreshShownDetails(documentOf(window));
    return kInvOk;
}

// A missing record compares as equal, since there is nothing to order by.
int INVCOMPARE(const ItemList* a, const ItemList* b, std::uint32_t field) {
    return a && b ? DtInv_CompareRecords(*a, *b, field) : 0;
}

}  // namespace tamrel
