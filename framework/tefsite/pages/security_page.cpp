#include "pages/pages.h"
#include "pages/site_page.h"
#include "tefsite/tefsite.h"

namespace tamrel::tefsite {
namespace {

/// Stands in both fields for the stored password, which cannot be recovered.
constexpr std::string_view kPlaceholder = "AEZVJRYH___ IA";
constexpr int kMaxPasswordLength = 128;

DialogTemplate securityLayout() {
    using namespace ui;
    // clang-format off
    return {"Security Configuration", Column{
        Group{"Site Security",
              Text{"A site can require a password of whoever starts its console. Only a checksum of the "
                   "password is kept, in the site database. It does not hold back anybody who can read or "
                   "write that file, so protect the site's directory as well."}},
        Group{kPasswordGroup, "Console Password for Site", Column{
            CheckBox{kRequirePasswordBox, "&Require Password"},
            Form{{"&Enter Password:", Edit{kPasswordEdit}.password().limit(kMaxPasswordLength)},
                 {"Confirm &Password:", Edit{kConfirmationEdit}.password().limit(kMaxPasswordLength)}}.indented()}},
        Stretch{}},
        Icon::Security};
    // clang-format on
}

class SecurityPage : public SitePage {
public:
    SecurityPage() : SitePage(kSecurityPage, "Security", securityLayout()) {}

private:
    bool isRequired() const { return isChecked(kRequirePasswordBox); }
    bool isConfirmed() const { return text(kPasswordEdit) == text(kConfirmationEdit); }

    void fill() override {
        enable(kPasswordGroup, mayModify());
        setChecked(kRequirePasswordBox, site().Site_Security & SITE_STRUCT::kPasswordRequired);
        resetFields(isRequired() && site().Site_Password != 0 ? kPlaceholder : "");
    }

    void onClick(int id) override {
        if (id == kRequirePasswordBox) resetFields("");
    }

    void resetFields(std::string_view content) {
        for (const int field : {kPasswordEdit, kConfirmationEdit}) {
            setText(field, content);
            enable(field, isRequired());
        }
    }

    SITE_STRUCT edited() const {
        SITE_STRUCT changed = site();
        changed.Site_Security =
            SITE_STRUCT::kUsualSecurity | (isRequired() ? SITE_STRUCT::kPasswordRequired : 0);
        if (!isRequired())
            changed.Site_Password = 0;
        else if (text(kPasswordEdit) != kPlaceholder)
            changed.Site_Password = TASITE_ENCODEPASSWORD(text(kPasswordEdit));
        return changed;
    }

    bool hasChanges() const override {
        const SITE_STRUCT now = edited();
        return !isConfirmed() || now.Site_Security != site().Site_Security ||
               now.Site_Password != site().Site_Password;
    }

    bool refusePassword(std::string_view why) {
        MessageBox(frame().handle(), why, "Error", MB_ICONSTOP);
        focus(kPasswordEdit);
        return false;
    }

    bool save() override {
        if (isRequired() && text(kPasswordEdit).empty()) return refusePassword("Please enter a password.");
        if (!isConfirmed())
            return refusePassword(
                "The new password was not correctly confirmed.  Be sure that the confirmation password "
                "exactly matches the new password.");
        return !hasChanges() || store(edited());
    }
};

}  // namespace

std::unique_ptr<PropertyPage> makeSecurityPage() {
    return std::make_unique<SecurityPage>();
}

}  // namespace tamrel::tefsite
