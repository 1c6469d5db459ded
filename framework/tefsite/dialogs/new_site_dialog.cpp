/*
 * Asks for a new site's data in the shared site form and then for its network type. The answers go
 * straight into the record that the caller lent, and PROMPTNEWSITE tells the pages of the
 * surrounding property sheet once the dialog has ended with IDOK.
 */
#include "dialogs/site_dialog.h"
#include "dialogs/site_form.h"
#include "editing/site_sheet.h"
#include "tefsite/tefsite.h"

namespace tamrel {

using namespace tefsite;

namespace {

DialogTemplate newSiteLayout() {
    using namespace ui;
    return {"New Site", Column{siteForm(), Buttons{Ok{}, Cancel{}, Help{kHelpButton}}}, Icon::Site};
}

class NewSiteDialog : public SiteDialog {
public:
    explicit NewSiteDialog(SITE_STRUCT& site) : SiteDialog(kNewSiteDialog, newSiteLayout()), site_(site) {}

private:
    void onInit() override {
        // This must come before TASITE_EDITSITEINIT, which makes the site central again if the
        // list has no site manager yet.
        site_.setCentral(false);
        site_.Site_Security = SITE_STRUCT::kUsualSecurity;
        TASITE_EDITSITEINIT(*this, site_);
        updateOkButton();
    }

    void onChange(int) override { updateOkButton(); }

    void onClick(int id) override {
        if (id == kDataPathEdit) TASITE_BROWSEDATAPATH(handle(), id);
        if (id == kLoginScriptEdit) browseForLoginScript(*this);
        updateOkButton();
    }

    void onOk() override {
        ShowWindow(handle(), SW_HIDE);
        // The network type comes first because TASITE_EDITSITEDONE copies the whole record, type
        // included. Cancelling that choice cancels the new site. If the form is refused
        // afterwards, the dialog is back on screen and the next OK asks for the type again.
        if (!TASITE_GETNETWORKTYPE(site_, GetParent(handle()))) return onCancel();
        ShowWindow(handle());
        if (TASITE_EDITSITEDONE(*this, site_, true)) end(IDOK);
    }

    void updateOkButton() { enable(IDOK, !text(kNameEdit).empty() && !text(kDataPathEdit).empty()); }

    SITE_STRUCT& site_;
};

}  // namespace

int TCSITE::PROMPTNEWSITE(HWND owner) {
    if (NewSiteDialog(record_).run(owner) != IDOK) return kSiteFailed;
    if (auto* const sheet = Window::of<PropertySheet>(GetTopLevelWindow(owner)))
        sheet->notifyPages(kNewSiteMessage, 0, toParam(&record_));
    return kSiteOk;
}

}  // namespace tamrel
