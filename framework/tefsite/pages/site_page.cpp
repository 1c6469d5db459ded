#include "pages/site_page.h"

#include "tefsite/tefsite.h"

namespace tamrel::tefsite {

SitePage::SitePage(DialogId id, std::string tab, DialogTemplate layout)
    : PropertyPage(std::move(tab), std::move(layout)), id_(id) {}

bool SitePage::mayModify() const {
    return TASITE_GETMODIFYSTATE(site());
}

bool SitePage::store(const SITE_STRUCT& changed) {
    // Saving would bring back a site that another console has deleted.
    if (!succeeded(handle(), sites().GETSITERECORD(changed.Site_ID, nullptr)) ||
        !TASITE_EDITAPPLYCHANGES(handle(), changed))
        return false;
    frame().siteSaved(changed);
    return true;
}

void SitePage::onEnter() {
    setHelpContext(id_);
    fill();
    frame().enable(kApplyButton, false);
}

bool SitePage::onApply() {
    const bool saved = !mayModify() || save();
    updateApplyButton();
    return saved;
}

bool SitePage::onCommand(int id, int code) {
    const bool handled = PropertyPage::onCommand(id, code);
    if (handled) updateApplyButton();
    return handled;
}

void SitePage::updateApplyButton() {
    frame().enable(kApplyButton, mayModify() && hasChanges());
}

}  // namespace tamrel::tefsite
