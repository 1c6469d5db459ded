// Who holds a licence, waits for it or has it reserved.

#include "detail_dialogs.h"
#include "documents.h"
#include "license_entries.h"
#include "meter_window.h"
#include "settings.h"
#include "tautil/message.h"

namespace tamrel::tmet {
namespace {

constexpr std::string_view kCannotRelease = "Unable to release license.";

class UsersWindow : public MeterWindow {
public:
    explicit UsersWindow(DbRecordNumber license)
        : MeterWindow(kUsersWindow,
                      {{kDetail, "Detail"},
                       {kRelease, "Release"},
                       {kFields, "Fields"},
                       {kQuery, "Query"},
                       {kRefresh, "Refresh"}},
                      {kRefresh, 0, kDetail, kRelease, kFields, kQuery}),
          license_(license) {}

    static void open(const LICENSE_REC& license, ViewDescription view) {
        MeterWindow::open(std::make_unique<UsersWindow>(license.address),
                          license.product.empty() ? "All Products" : productAndVersion(license),
                          std::move(view));
    }

private:
    void openQueried(ViewDescription view) const override { open({}, std::move(view)); }

    bool allows(int command) const override {
        // An empty list can only reset the count of one licence; the list of all products has none to reset.
        if (command == kRelease) return hasRows() ? allows(kDelete) : license_ != 0;
        return MeterWindow::allows(command);
    }

    void run(int command) override {
        switch (command) {
        case kDetail: return showDetail();
        case kDelete:
        case kRelease: hasRows() ? release() : resetCount(); [[fallthrough]];
        case kRefresh: return TCon_BroadcastToViews(TNL_WM_MODULECHANGED, kMeteringModuleId);
        }
    }

    void showDetail() {
        CONTEXT_REC context;
        if (LSMCONTEXTREAD(openFiles(), *table().currentRecord(), &context) == kLsSuccess)
            showCurrentUser(handle(), context);
    }

    void release() {
        if (!TaUtil_AskYesNo("Release License", kAreYouSure)) return;
        adoptSiteSettings();
        deleteSelected<CONTEXT_REC>(LSMCONTEXTREAD, LSMCONTEXTDELETE, kCannotRelease);
    }

    void resetCount() {
        if (license_ == 0 || !TaUtil_AskYesNo("Reset Licenses in Use", kAreYouSure)) return;
        const WaitCursor wait;
        const LsmFiles files = openFiles();
        // The recount also fails when it finds nothing to put right.
        LICENSE_REC license;
        if (LSMLICENSERESYNC(files, license_) != kLsSuccess &&
            (LSMLICENSEREAD(files, license_, &license) != kLsSuccess || license.inUse != 0))
            reportFailure(kCannotRelease);
        table().reload();
    }

    DbRecordNumber license_;  ///< 0 for all products.
};

}  // namespace

void openUsersWindow(const std::string& path, const LICENSE_REC& license) {
    UsersWindow::open(license, kUsersWindow.view(path, kUsersWindow.onProduct("Context_Product3", license)));
    // So that the counts in the licence lists agree with these rows.
    TCon_BroadcastToViews(TNL_WM_MODULECHANGED, kMeteringModuleId);
}

}  // namespace tamrel::tmet
