// Copies the site database into another site's data path.
#include "base/file_system.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "editing/connection.h"
#include "editing/messages.h"
#include "tconapi/console.h"
#include "tefdb/tefdb.h"
#include "tefsite/tefsite.h"
#include "window/dialog.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr const char* kTransferDirectories[] = {"BIN.DAT", "BIN.IN", "BIN.OUT"};

enum class Outcome { kCopied, kCancelled, kNoLogin, kFailed };

DialogTemplate progressLayout(SiteCopyMode mode) {
    using namespace ui;
    // clang-format off
    return {mode == kSiteFirstCopy ? "Copying Database" : "Sending Database Changes", Column{
        Row{Label{kRecordCountLabel, "Records Transferred:"}, Value{kRecordCountValue}.width(8)},
        Buttons{Cancel{}}}};
    // clang-format on
}

class ProgressDialog : public Dialog {
public:
    explicit ProgressDialog(SiteCopyMode mode) : Dialog(progressLayout(mode)) {}

    bool cancelled() const { return cancelled_; }

    /// The callback of a copy whose user data is the dialog.
    static int countRecord(TDBCOPYREQUEST* request) {
        auto& dialog = *static_cast<ProgressDialog*>(request->userData);
        dialog.setNumber(kRecordCountValue, ++dialog.count_);
        PumpMessages();
        return !dialog.cancelled_;
    }

private:
    void onOk() override {}
    void onCancel() override { cancelled_ = true; }

    long count_ = 0;
    bool cancelled_ = false;
};

bool mayCopyWholeFile(const std::string& source, const std::string& target) {
    return TCon_GetProfileInt("Console", "CopySiteDB", 0) != 0 && driveOf(source) != 'C' &&
           driveOf(target) != 'C' && !fileExists(target);
}

class SiteCopy {
public:
    SiteCopy(HWND owner, TCSITELIST& list, const SITE_STRUCT& site, SiteCopyMode mode)
        : owner_(owner), list_(list), site_(site), progress_(mode) {}

    Outcome run() {
        if (isSameFile(source_, target_)) return Outcome::kCopied;
        PumpMessages();  // Whatever the last dialog covered is painted before the wait.
        const WaitCursor waiting;
        Connection connection(owner_, list_, site_);
        if (!connection.run(kFtlConnect)) return Outcome::kNoLogin;
        const ScopeExit disconnect([&] { connection.run(kFtlDisconnect); });
        if (!createDirectories(site_.dataPath()).ok()) return Outcome::kFailed;

        const bool existed = fileExists(target_);
        progress_.open(owner_, true);
        if (!copyWholeFile() && !copyRecords()) {
            if (!existed) deleteFile(target_).ignore();  // Half a database must not pass for a whole one.
            return progress_.cancelled() ? Outcome::kCancelled : Outcome::kFailed;
        }
        return prepareForTransfers() ? Outcome::kCopied : Outcome::kFailed;
    }

private:
    bool copyWholeFile() {
        if (!mayCopyWholeFile(source_, target_)) return false;
        progress_.show(kRecordCountLabel, false);
        const SiteStatus copied =
            list_.underLock([this] { return copyFile(source_, target_).ok() ? kSiteOk : kSiteFailed; });
        progress_.show(kRecordCountLabel);
        return copied == kSiteOk;
    }

    bool copyRecords() {
        TDBCOPYREQUEST request{.sourcePath = source_.c_str(),
                               .targetPath = target_.c_str(),
                               .progress = ProgressDialog::countRecord,
                               .siteId = site_.Site_ID,
                               .userData = &progress_};
        return TDBCOPYDATABASE(&request) == kTdbOk && !progress_.cancelled();
    }

    bool prepareForTransfers() {
        TCSITELIST copy;
        return copy.OPEN(site_.dataPath()) == kSiteOk && copy.forceAllUpdates() == kSiteOk &&
               std::ranges::all_of(kTransferDirectories, [this](const char* name) {
                   return createDirectories(joinPath(site_.dataPath(), name)).ok();
               });
    }

    HWND owner_;
    TCSITELIST& list_;
    const SITE_STRUCT& site_;
    ProgressDialog progress_;
    const std::string source_ = joinPath(TCon_GetDataDir(), kSiteDatabaseName);
    const std::string target_ = joinPath(site_.dataPath(), kSiteDatabaseName);
};

const char* failureText(Outcome outcome, SiteCopyMode mode) {
    if (outcome == Outcome::kNoLogin)
        return "Unable to login to the remote site. Please be sure that the user name and password are "
               "correct.";
    if (mode == kSiteFirstCopy)
        return "Unable to copy the site database to the new remote site. Please be sure that the user name "
               "and password are correct.";
    return "Unable to merge site database changes at the deleted site. Please be sure that the user name and "
           "password are correct.";
}

bool wantsRetry(HWND owner, Outcome outcome, SiteCopyMode mode) {
    return MessageBox(owner, failureText(outcome, mode), "Warning", MB_RETRYCANCEL | MB_ICONEXCLAMATION) ==
           IDRETRY;
}

}  // namespace

void TASITE_COPYSITE(HWND owner, SITE_STRUCT& site, bool editConnection, SiteCopyMode mode) {
    TCSITELIST* const list = TCSITELIST::of(site);
    if (!list) return reportError(owner, kNoSiteList);
    const LoadedMethods methods;
    for (;; editConnection = true) {
        if (editConnection) TASITE_EDITCURRENTFTL(owner, site);
        const Outcome outcome = SiteCopy(owner, *list, site, mode).run();
        if (outcome == Outcome::kCopied) return;
        if (outcome == Outcome::kCancelled || !wantsRetry(owner, outcome, mode)) break;
    }
    site.setNew(false);
    TASITE_EDITAPPLYCHANGES(owner, site);
}

}  // namespace tamrel
