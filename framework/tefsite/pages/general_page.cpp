#include "dialogs/choices.h"
#include "dialogs/data_path.h"
#include "dialogs/site_form.h"
#include "editing/connection.h"
#include "pages/pages.h"
#include "pages/site_page.h"
#include "tconapi/console.h"
#include "tefsite/tefsite.h"

namespace tamrel::tefsite {
namespace {

constexpr const char* kTitle = "General Configuration";

DialogTemplate generalLayout() {
    using namespace ui;
    // clang-format off
    return {kTitle, Column{
        siteForm(),
        Separator{},
        CheckBox{kCleanupBox, "Enable Activity &Log Cleanup"},
        Row{Label{kCleanupLabel, "&Keep entries for"}, Edit{kCleanupDaysEdit}.digits().limit(4),
            Label{kCleanupUnitLabel, "days"}, Stretch{}}.indented(),
        Separator{},
        Form{{Button{kNetworkTypeButton, "Net&work Type..."}, Value{kNetworkTypeValue}},
             {Button{kTimeZoneButton, "Time &Zone..."}, Value{kTimeZoneValue}}},
        Stretch{}},
        Icon::Settings};
    // clang-format on
}

bool hasSamePath(const SITE_STRUCT& a, const SITE_STRUCT& b) {
    return equalIgnoringCase(a.dataPath(), b.dataPath());
}

void tellReplication(TnlCommand command) {
    TCon_SendModuleCommand(TCon_FindModule(kReplicationModuleId), command);
}

class GeneralPage : public SitePage {
public:
    GeneralPage() : SitePage(kGeneralPage, "General", generalLayout()) {}

private:
    void fill() override {
        SITE_STRUCT shown = site();
        TASITE_EDITSITEINIT(*this, shown);
        setChecked(kCleanupBox, shown.Site_PurgeDays != 0);
        setText(kCleanupDaysEdit, shown.Site_PurgeDays != 0 ? std::to_string(shown.Site_PurgeDays) : "");
        networkType_ = shown.Site_NetType;
        timeZone_ = shown.timeZone();
        updateControls();
    }

    void updateControls() {
        enable({kCleanupBox, kNetworkTypeButton, kTimeZoneButton}, mayModify());
        enable({kCleanupLabel, kCleanupDaysEdit, kCleanupUnitLabel}, mayModify() && isChecked(kCleanupBox));
        setText(kNetworkTypeValue, networkTypeName(networkType_));
        setText(kTimeZoneValue, timeZoneName(timeZone_));
    }

    void onClick(int id) override {
        if (id == kDataPathEdit) browseForDataPath(item(id), "Select Data Directory");
        if (id == kLoginScriptEdit) browseForLoginScript(*this);
        if (id == kNetworkTypeButton)
            networkType_ = chooseNetworkType(handle(), networkType_).value_or(networkType_);
        if (id == kTimeZoneButton) timeZone_ = chooseTimeZone(handle(), timeZone_).value_or(timeZone_);
        updateControls();
    }

    void onChange(int id) override {
        if (id == kCleanupDaysEdit && number(id) == 0) setText(id, "");
        if (id == kParentCombo) changeParent();
    }

    SITE_STRUCT edited() const {
        SITE_STRUCT changed = site();
        readSiteTexts(*this, changed);
        changed.Site_PurgeDays =
            static_cast<std::uint16_t>(isChecked(kCleanupBox) ? number(kCleanupDaysEdit).value_or(0) : 0);
        changed.Site_NetType = networkType_;
        changed.setTimeZone(timeZone_);
        return changed;
    }

    bool hasChanges() const override {
        const SITE_STRUCT now = edited();
        const SITE_STRUCT& before = site();
        return now.Site_Name != before.Site_Name || now.Site_Description != before.Site_Description ||
               !hasSamePath(now, before) ||
               !equalIgnoringCase(now.Site_LogScriptPath, before.Site_LogScriptPath) ||
               now.Site_PurgeDays != before.Site_PurgeDays || now.Site_NetType != before.Site_NetType ||
               now.timeZone() != before.timeZone();
    }

    bool save() override {
        if (!hasChanges()) return true;
        const SITE_STRUCT before = site();
        SITE_STRUCT changed = edited();
        if (!hasSamePath(changed, before) && !checkDataPath(*this, changed)) return false;
        changed.Site_BinPath = changed.Site_NetPath;
        // The record comes last: once that is saved, the page has no changes left to try again.
        if (!writeConsoleSettings(changed) || !store(changed)) return false;
        setText(kDataPathEdit, changed.dataPath());
        tellReplication(TNL_CMD_DISCARDCACHE);
        tellReplication(TNL_CMD_SITESAVED);
        if (!hasSamePath(changed, before)) followDataPath(changed);
        return true;
    }

    bool writeConsoleSettings(const SITE_STRUCT& changed) {
        Status status;
        if (changed.Site_ID == TCon_GetSiteID() && TCon_GetMainWindow())
            status = TCon_WriteProfileInt("Journal", "PurgeDays", changed.Site_PurgeDays);
        if (status.ok() && changed.isCentral() && changed.Site_Name != site().Site_Name) {
            status = TCon_WriteProfileString("Console", "SiteName", changed.Site_Name);
            if (status.ok()) TCon_SetSiteTitle(changed.name());
        }
        if (!status.ok()) warn(handle(), status.message());
        return status.ok();
    }

    void followDataPath(SITE_STRUCT& changed) {
        succeeded(handle(), Connection(handle(), sites(), changed).save());
        TASITE_COPYSITE(frame().handle(), changed, false, kSiteFirstCopy);
        frame().siteSaved(changed);
    }

    bool confirm(std::string_view question) const {
        return MessageBox(handle(), question, kTitle, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    }

    bool confirmParent(const std::string& parentId) const {
        const std::string own = TCon_GetSiteID();
        const bool staysVisible =
            site().Site_ID == own || parentId == own || sites().liesBelow(parentId, own);
        return confirm("Changes to the parent site are immediately saved.\nDo you want to continue?") &&
               (staysVisible || confirm("The parent site you have chosen will cause \nthis site to not be "
                                        "visible in this tree.\nDo you want to continue?"));
    }

    void changeParent() {
        const std::string parentId = list(kParentCombo).selectedText();
        if (parentId == site().parentId()) return;
        // The other edits are saved first, because the page is about to show another site.
        if (confirmParent(parentId) && save()) {
            SITE_STRUCT moved = site();
            if (TASITE_EDITSITEDONE(*this, moved, false) && store(moved)) return frame().reloadTree();
        }
        list(kParentCombo).select(list(kParentCombo).find(site().parentId()));
    }

    std::uint32_t networkType_ = 0;
    int timeZone_ = 0;
};

}  // namespace

std::unique_ptr<PropertyPage> makeGeneralPage() {
    return std::make_unique<GeneralPage>();
}

}  // namespace tamrel::tefsite
