// The list of licences, from which the other windows are reached.

#include "base/format.h"
#include "documents.h"
#include "license_editing.h"
#include "license_entries.h"
#include "meter_window.h"
#include "tautil/message.h"

namespace tamrel::tmet {
namespace {

// Modify and the three commands on one product are tied in allows() to a selection of one row,
// because run() and openForCurrentLicense() dereference the current record without a test. The
// usage log is not part of the view; logPath() derives it from the path of the database.
class LicenseWindow : public MeterWindow {
public:
    LicenseWindow()
        : MeterWindow(kLicenseWindow,
                      {{kAdd, "Add"},
                       {kModify, "Modify"},
                       {kDelete, "Delete"},
                       {kFields, "Fields"},
                       {kQuery, "Query"},
                       {kRefresh, "Refresh"},
                       {kUsersOfProduct, "Users"},
                       {kLogOfAll, "Log"},
                       {kSummaryOfProduct, "Summary"}},
                      {kRefresh, kAdd, kModify, kDelete, kFields, kQuery}) {}

    static void open(ViewDescription view) {
        // A separate statement, because the view is moved from in the call below and the order in
        // which arguments are evaluated is not fixed.
        const std::string subject = subjectOf(view.database);
        MeterWindow::open(std::make_unique<LicenseWindow>(), subject, std::move(view));
    }

private:
    void openQueried(ViewDescription view) const override { open(std::move(view)); }

    bool allows(int command) const override {
        switch (command) {
        // These concern no particular row, so they work on an empty list too.
        case kAdd:
        case kUsersOfAll:
        case kLogOfAll: return true;
        case kModify:
        case kUsersOfProduct:
        case kLogOfProduct:
        case kSummaryOfProduct: return hasOneSelected();
        default: return MeterWindow::allows(command);
        }
    }

    void run(int command) override {
        switch (command) {
        case kAdd: return add();
        case kDetail:
        case kModify: return modifyLicense(handle(), databasePath(), *table().currentRecord());
        case kDelete: return deleteLicenses();
        case kUsersOfAll: return openUsersWindow(databasePath(), {});
        case kLogOfAll: return openLogWithOptions(logPath(), databasePath(), {});
        case kUsersOfProduct:
        case kLogOfProduct:
        case kSummaryOfProduct: return openForCurrentLicense(command);
        }
    }

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message still goes on to the base class after the reload.
        if (message == TNL_WM_MODULECHANGED && wParam == kMeteringModuleId) table().reload();
        return MeterWindow::onMessage(message, wParam, lParam);
    }

    std::string logPath() const { return partnerOf(databasePath()); }

    void add() {
        const std::optional<LicenseKind> kind = askLicenseKind(handle());
        // Without a kind nothing is added, and an empty result from either step ends the command.
        const std::optional<DbRecordNumber> added =
            kind ? addLicense(handle(), databasePath(), *kind) : std::nullopt;
        if (!added) return;
        table().finishReading();
        // The view may have no row for the new record, for instance because its query leaves it
        // out; the selection then stays as it is.
        if (const auto row = table().view()->rowOf(*added)) table().select({*row, 1});
    }

    void deleteLicenses() {
        if (!TaUtil_AskYesNo("Delete", deletionQuestion())) return;
        deleteSelected<LICENSE_REC>(LSMLICENSEREAD, LSMLICENSEDELETE, kCannotDelete);
        // Announced whatever the deletions came to, as some may have succeeded where others
        // failed.
        announceLicenseChange(databasePath());
    }

    // Names what goes, as a selection in a long list may not show it.
    std::string deletionQuestion() {
        const std::size_t count = table().selection().count;
        LICENSE_REC license;
        // A count of 3 gives "This will delete 3 licenses.", and a count of 1 names the product.
        // If that one record cannot be read, the bare question is asked.
        if (count == 1 && LSMLICENSEREAD(openFiles(), *table().currentRecord(), &license) == kLsSuccess)
            return formatText("%s  This will delete the license for %s.", kAreYouSure,
                              productAndVersion(license));
        return count > 1 ? formatText("%s  This will delete %u licenses.", kAreYouSure,
                                      static_cast<unsigned>(count))
                         : std::string(kAreYouSure);
    }

    void openForCurrentLicense(int command) {
        LICENSE_REC license;
        // Read from the database here, since the table supplies just the record number.
        if (LSMLICENSEREAD(openFiles(), *table().currentRecord(), &license) != kLsSuccess)
            return reportFailure(kCannotRead);
        if (command == kUsersOfProduct) openUsersWindow(databasePath(), license);
        if (command == kLogOfProduct) openLogWithOptions(logPath(), databasePath(), license);
        if (command == kSummaryOfProduct) openSummaryWindow(logPath(), license);
    }
};

}  // namespace

void openLicenseWindow(const std::string& path) {
    LicenseWindow::open(kLicenseWindow.view(path));
}

}  // namespace tamrel::tmet
