#include "meter_window.h"

#include "base/file_system.h"
#include "base/path.h"
#include "dbengine/database.h"
#include "license_entries.h"
#include "tautil/file_questions.h"
#include "tautil/message.h"
#include "tautil/programs.h"
#include "tefdb/table.h"
#include "tefscal/dialogs.h"

namespace tamrel::tmet {

const WindowKind kLicenseWindow{
    .className = "MET_MDIChildClass",
    .icon = Icon::Metering,
    .title = "License Metering",
    .help = kHelpLicenseWindow,
    .marksBusy = true,
    .layoutFile = "license.fld",
    .table = "License_License_Table",
    .defaultColumns = {"Product_Name0", "Version0", "Publisher_Name0", "License_Limit0", "Enforce_License0",
                       "File_Name0", "Licenses_In_Use0"}};

const WindowKind kLogWindow{.className = "LSLogMDIChildClass",
                            .icon = Icon::Log,
                            .title = "License Metering Log",
                            .help = kHelpLogWindow,
                            .marksBusy = true,
                            .layoutFile = "liclog.fld",
                            .table = "License_Log_Table",
                            .defaultColumns = {"Site_ID7", "Date_Time7", "User_Name7", "Station_Address7",
                                               "Product7", "Version7", "Event7", "Status7"}};

const WindowKind kUsersWindow{.className = "LSUserMDIChildClass",
                              .icon = Icon::User,
                              .title = "Current Users",
                              .help = kHelpUsersWindow,
                              .marksBusy = true,
                              .layoutFile = "licusers.fld",
                              .table = "License_Context_Table",
                              .defaultColumns = {"Context_Product3", "Context_Version3", "User_Name3",
                                                 "NIC_Address3", "Status3", "Context_Duration3"}};

const WindowKind kSummaryWindow{
    .className = "LSLogSummaryMDIChildClass",
    .icon = Icon::Summary,
    .title = "License Metering Log Summary",
    .help = kHelpLogWindow,
    .marksBusy = false,
    .layoutFile = "liclogs.fld",
    .table = "License_LogSum_Table",
    .defaultColumns = {"Site_ID8", "Start_Date_Time8", "End_Date_Time8", "Publisher8", "Product8", "Version8",
                       "License_Policy8", "License_Limit8", "Licenses_In_Use8", "Interval_Type8"}};

namespace {

constexpr const WindowKind* kWindowKinds[] = {&kLicenseWindow, &kLogWindow, &kUsersWindow, &kSummaryWindow};
constexpr const char* kFileNameProperty = "MET_FileNameProperty";
constexpr std::string_view kTitleJoint = " - ";

bool needsBothFiles(int command) {
    return command != kFields && command != kRefresh && command != kClearLog;
}

bool deleteWithin(int attempts, const std::string& path) {
    while (attempts-- > 0)
        if (deleteFile(path).ok()) return true;
    return false;
}

}  // namespace

ViewDescription WindowKind::view(const std::string& path, QueryConditions conditions) const {
    ViewDescription view{.database = path,
                         .table = table,
                         .fieldFile = joinPath(TCon_GetProgramDir(), layoutFile),
                         .filter = {.conditions = std::move(conditions)}};
    for (const char* const field : defaultColumns) view.defaultColumns.push_back({field, table});
    return view;
}

QueryConditions WindowKind::onProduct(const char* field, const LICENSE_REC& license) const {
    if (license.product.empty()) return {};
    return {makeCondition({field, table}, kQueryEqual, license.product)};
}

void registerWindowClasses() {
    for (const WindowKind* const kind : kWindowKinds)
        RegisterClass({.name = kind->className,
                       .procedure = TCon_DefMDIChildProc,
                       .style = CS_GLOBALCLASS,
                       .icon = kind->icon});
}

void unregisterWindowClasses() {
    for (const WindowKind* const kind : kWindowKinds) UnregisterClass(kind->className);
}

void createDefaultLayouts() {
    for (const WindowKind* const kind : kWindowKinds)
        if (const ViewDescription view = kind->view("");
            !createDefaultFieldFile(view.fieldFile, view.defaultColumns).ok())
            TaUtil_ShowMessage(kCaption, "Unable to create the default table field file %s.", view.fieldFile);
}

std::string databaseOf(const std::string& path) {
    return TScal_ResolveTableView(path).value_or(path);
}

bool needsConversion(const std::string& path) {
    if (!isFileForConverter(path, tdb::Database(path).engineError())) return false;
    if (TaUtil_AskToConvert(kCaption))
        if (const Status started = TaUtil_ConvertInBackground(kCaption, path); !started.ok())
            reportFailure(started.message());
    return true;
}

std::string subjectOf(const std::string& path, const LICENSE_REC& license) {
    return license.product.empty() ? toUpper(fileNameOf(path)) : productAndVersion(license);
}

MeterWindow::MeterWindow(const WindowKind& kind, std::vector<TableButton> buttons, Commands commands)
    : TableDocument(kTable, buttons, commands), kind_(kind), buttons_(std::move(buttons)) {}

void MeterWindow::open(std::unique_ptr<MeterWindow> owned, std::string_view subject, ViewDescription view) {
    const std::string database = databaseOf(view.database);
    if (database.empty()) return reportFailure(kCannotOpen);
    if (needsConversion(database)) return;

    const WaitCursor wait;
    MeterWindow& window = *owned;
    const WindowKind& kind = window.kind_;
    const Result<HWND> opened =
        TableDocument::open(std::move(owned), kind.className, kind.title, std::move(view));
    if (!opened)
        return reportFailureOn(database, formatText("%s\r%s", kCannotOpen, opened.status().message()));
    window.setSubject(subject);
    window.database_ = database;
    SetProp(*opened, kFileNameProperty, toParam(window.database_.c_str()));
    if (kind.marksBusy) moduleState().busy.set();
    window.updateButtons();
}

void MeterWindow::onDestroy() {
    if (RemoveProp(handle(), kFileNameProperty) && kind_.marksBusy) moduleState().busy.clear();
}

void MeterWindow::setSubject(std::string_view subject) {
    SetWindowText(handle(), formatText("%s%s%s", kind_.title, kTitleJoint, subject));
}

LsmFiles MeterWindow::openFiles() const {
    return LsmFiles(handle(), kFileNameProperty);
}

bool MeterWindow::canOpenBothFiles() const {
    if (openFiles().isOpen()) return true;
    // Each of the two is converted by itself.
    if (!needsConversion(partnerOf(database_))) reportFailureOn(database_, kCannotOpen);
    return false;
}

std::vector<MeterWindow*> MeterWindow::windowsOn(const std::string& database) {
    std::vector<MeterWindow*> windows;
    for (const HWND view : TCon_GetViews())
        if (MeterWindow* const window = of<MeterWindow>(view);
            window && isSameFile(window->database_, database))
            windows.push_back(window);
    return windows;
}

void MeterWindow::letGoOf(const std::string& database) {
    for (const MeterWindow* const window : windowsOn(database)) window->table().finishReading();
}

void MeterWindow::reloadAllOn(const std::string& database) {
    for (const MeterWindow* const window : windowsOn(database)) window->table().reload();
}

void MeterWindow::deleteEachSelected(std::string_view failure,
                                     const std::function<std::optional<LsStatus>(RecordAddress)>& remove) {
    const WaitCursor wait;
    bool succeeded = true;
    std::vector<RecordAddress> unread;
    for (const RecordAddress address : table().selectedRecords()) {
        if (const std::optional<LsStatus> status = remove(address))
            succeeded &= *status == kLsSuccess || *status == kLsNoMoreRecords;
        else
            unread.push_back(address);
    }
    table().reload();
    // A read fails alike for a record that has gone and for one that is out of reach.
    if (!unread.empty()) table().finishReading();
    for (const RecordAddress address : unread) succeeded &= !table().view()->rowOf(address);
    if (!succeeded) reportFailureOn(database_, failure);
    SetFocus(table().handle());
}

void MeterWindow::clearLog(int attempts) {
    const WaitCursor wait;
    letGoOf(database_);
    if (!deleteWithin(attempts, database_)) return reportFailure("Unable to clear log - file is in use.");
    // A workstation that misses the log makes one too, which serves as well.
    if (LSMCREATE(database_.c_str()) != kLsSuccess && !fileExists(database_)) reportFailure(kCannotCreate);
    reloadAllOn(database_);
}

bool MeterWindow::allows(int command) const {
    switch (command) {
    case kDetail: return hasOneSelected();
    case kDelete: return table().selection().count > 0;
    case kFields:
    case kQuery:
    case kRefresh: return true;
    default: return false;
    }
}

void MeterWindow::updateButtons() {
    for (const TableButton& button : buttons_) table().enableButton(button.id, allows(button.id));
}

LRESULT MeterWindow::state(WPARAM kind) const {
    switch (kind) {
    case kTnlFileState: return hasRows() ? kTnlCanOutput : 0;
    case kTnlEditState:
        return (allows(kAdd) ? kTnlCanAdd : 0) | (allows(kDetail) ? kTnlCanModify : 0) |
               (allows(kDelete) ? kTnlCanDelete : 0);
    case kTnlViewState: return kTnlCanViewAnything;
    default: return 0;
    }
}

bool MeterWindow::onCommand(int id, int code) {
    if (id == kFields) TCon_SetHelpFile(helpFile());
    const bool isHandled = TableDocument::onCommand(id, code);
    if (id == kQuery) {
        if (auto view = TScal_GetViewState(handle(), *table().view())) openQueried(*std::move(view));
    } else if (allows(id) && (!needsBothFiles(id) || canOpenBothFiles())) {
        run(id);
        updateButtons();
    }
    return isHandled;
}

LRESULT MeterWindow::copyTitle(char* buffer) const {
    const std::string title = GetWindowText(handle());
    const std::size_t prefixLength = kind_.title.size() + kTitleJoint.size();
    if (title.size() <= prefixLength) return 0;
    return static_cast<LRESULT>(storeTextCut({buffer, kTnlTitleSize}, title.substr(prefixLength) + " -"));
}

LRESULT MeterWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HMENU menu = moduleState().menu ? moduleState().menu->handle() : 0;
    switch (message) {
    case TNL_WM_GETTITLE: return copyTitle(fromParam<char>(lParam));
    case TNL_WM_INITMENU:
        for (const MenuItem& item : GetMenuItems(menu))
            if (item.command != 0)
                EnableMenuItem(static_cast<HMENU>(wParam), kTnlDocumentCommandBase + item.command,
                               allows(item.command));
        return 0;
    case TNL_WM_GETMENU:
        fromParam<TNL_DOCUMENTMENU>(lParam)->menu = menu;
        return fromParam<TNL_DOCUMENTMENU>(lParam)->title.assign("&Metering");
    case TNL_WM_GETMENUHELP: return answerMenuHelp(lParam);
    case TNL_WM_GETHELPFILE: *fromParam<TNL_HELPFILE>(lParam) = helpFile(); return 1;
    case TNL_WM_SETHELPCONTEXT: TCon_SetHelpContext(helpFile(), kind_.help); return 1;
    default: return TableDocument::onMessage(message, wParam, lParam);
    }
}

}  // namespace tamrel::tmet
