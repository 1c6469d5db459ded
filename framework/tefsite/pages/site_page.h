#pragma once

#include "editing/messages.h"
#include "editing/site_sheet.h"

namespace tamrel::tefsite {

/// A page that is saved whenever the user turns away from it, and that enables Apply while it has changes.
/// For a site that the user may not modify, it is only ever filled.
class SitePage : public PropertyPage {
public:
    SitePage(DialogId id, std::string tab, DialogTemplate layout);

protected:
    /// Shows site().
    virtual void fill() = 0;
    virtual bool hasChanges() const = 0;
    /// False, after saying why, with the changes left in the controls.
    virtual bool save() = 0;

    SiteSheet& frame() const { return static_cast<SiteSheet&>(sheet()); }
    TCSITELIST& sites() const { return frame().sites(); }
    const SITE_STRUCT& site() const { return frame().site(); }
    bool mayModify() const;
    /// Saves a changed copy of site(), which takes its place. False after saying why.
    bool store(const SITE_STRUCT& changed);

private:
    void onEnter() override;
    bool onLeave() override { return onApply(); }
    bool onApply() override;
    void onActivate() override { setHelpContext(id_); }
    void onHelp() override { showHelp(frame().handle(), id_); }
    bool onCommand(int id, int code) override;
    void updateApplyButton();

    DialogId id_;
};

}  // namespace tamrel::tefsite
