#include "license_editing.h"

#include "license_dialog.h"
#include "license_entries.h"
#include "settings.h"
#include "tconapi/console.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kKindDialog{"License Metering", Column{
    Group{"Add a New", Column{
        RadioButton{kProductKindButton, "&Product License (default)"}.checked(),
        RadioButton{kSuiteKindButton, "&Suite License"}}},
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

class KindDialog : public MeterDialog {
public:
    KindDialog() : MeterDialog(kHelpLicenseKind, kKindDialog) {}

    std::optional<LicenseKind> chosen;

private:
    void onOk() override {
        chosen = isChecked(kProductKindButton) ? LicenseKind::kProduct : LicenseKind::kSuite;
        end(IDOK);
    }
};

template <class... Texts>
void convertToOem(Texts&... texts) {
    (texts.assignCut(ansiToOem(texts)), ...);
}

/// Works on a copy, so that the user's texts are still ANSI if the dialog must come again.
LICENSE_REC storedFormOf(LICENSE_REC license) {
    convertToOem(license.publisher, license.product, license.version, license.fileName);
    return license;
}

/// Only another licence of the very same name is a duplicate: one for the bare file name or for the
/// directory may stand beside it, and the lookup tries the whole name first, so it finds that one if any.
bool isMeteredByAnother(const std::string& database, const LICENSE_REC& license) {
    LICENSE_REC other;
    return LSMFINDLICENSEBYFILENAME(LsmFiles(database), license.fileName.chars, &other) == kLsSuccess &&
           other.fileName == license.fileName && other.id != license.id;
}

/// True once the licence itself is stored, even if its entries are not. It reports either failure.
bool save(const std::string& database, LICENSE_REC& license) {
    const WaitCursor wait;
    const bool isNew = license.id.empty();
    const LsmFiles files(database);
    const bool isStored = (isNew ? LSMLICENSEADD : LSMLICENSEMODIFY)(files, &license) == kLsSuccess;
    if (!isStored || !saveEntries(files, license))
        reportFailureOn(database, isNew ? "Unable to add record to database." : "Unable to update record.");
    return isStored;
}

std::optional<DbRecordNumber> edit(HWND owner, const std::string& database, LICENSE_REC license) {
    const std::string previousFile = license.fileName.str();
    int focus = kPublisherEdit;
    while (runLicenseDialog(owner, database, license, focus)) {
        LICENSE_REC stored = storedFormOf(license);
        if (!isSuite(license) && license.fileName != previousFile && isMeteredByAnother(database, stored)) {
            MessageBox(owner, "'File or Directory to Meter' entry already exists", "Notice");
            focus = kFileEdit;
        } else if (save(database, stored)) {
            announceLicenseChange(database);
            return stored.address;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LicenseKind> askLicenseKind(HWND owner) {
    KindDialog dialog;
    dialog.run(owner);
    return dialog.chosen;
}

std::optional<DbRecordNumber> addLicense(HWND owner, const std::string& database, LicenseKind kind) {
    return edit(owner, database,
                newLicense(kind == LicenseKind::kSuite ? LicensePolicy::kSuite : LicensePolicy::kConcurrent));
}

void modifyLicense(HWND owner, const std::string& database, DbRecordNumber address) {
    LICENSE_REC license;
    if (const LsmFiles files(database);
        LSMLICENSEREAD(files, address, &license) != kLsSuccess || !loadEntries(files, license))
        return reportFailure(kCannotRead);
    edit(owner, database, std::move(license));
}

void announceLicenseChange(const std::string& database) {
    rebuildLicenseCache(database);
    TCon_BroadcastToViews(TNL_WM_MODULECHANGED, kMeteringModuleId);
}

}  // namespace tamrel::tmet
