/*
 * Fills the fields that describe a site, checks what the user entered and takes it back into the
 * record. TASITE_EDITSITEINIT comes first and TASITE_EDITSITEDONE last; the latter works on a copy
 * and replaces the caller's record only when every check has passed. Texts are shown in ANSI and
 * stored in OEM, so they are converted on the way in and out. Checks against other sites go
 * through the TCSITELIST to which the record belongs.
 */
#include "dialogs/site_form.h"

#include "base/file_system.h"
#include "base/path.h"
#include "database/tables.h"
#include "dialogs/data_path.h"
#include "editing/messages.h"
#include "tautil/edit_format.h"
#include "tconapi/services.h"
#include "tefsite/tefsite.h"
#include "velgui/browse_edit.h"
#include "velkrnl/path.h"

namespace tamrel {

using namespace tefsite;

namespace {

// Returns false so that a check can warn, put the focus on the field at fault and fail in one
// statement.
bool refuseField(Dialog& form, int id, std::string_view why) {
    warn(form.handle(), why);
    form.focus(id);
    return false;
}

// Wants a drive or two leading backslashes, and no blank anywhere.
bool isWellFormed(std::string_view path) {
    return (driveOf(path) || path.starts_with("\\\\")) && path.find(' ') == std::string_view::npos;
}

// Two spellings can mean one directory, such as a mapped drive and its share, so the UNC forms are
// compared first and then the files themselves.
bool isSamePlace(const std::string& a, const std::string& b) {
    return equalIgnoringCase(Krnl_PathToUNC(a), Krnl_PathToUNC(b)) || isSameFile(a, b);
}

bool isUsedByAnother(const SITE_STRUCT& site) {
    bool used = false;
    if (TCSITELIST* const list = TCSITELIST::of(site))
        list->ENUM([&](const TCSITE& other) {
            // The site itself is passed over by its ID, or its own path would count as taken. The
            // search ends at the first match, which keeps a later site from resetting the answer.
            used =
                other.GET().Site_ID != site.Site_ID && isSamePlace(other.GET().dataPath(), site.dataPath());
            return !used;
        });
    return used;
}

bool checkIds(Dialog& form, TCSITELIST& list, const SITE_STRUCT& site, std::string_view parentId,
              bool isNew) {
    // The ID comes padded with blanks, so an empty field shows only after trimming.
    if (trim(site.Site_ID).empty()) return refuseField(form, kSiteIdEdit, "Please enter a Site ID.");
    if (site.Site_ID == parentId)
        return refuseField(form, kSiteIdEdit,
                           "The Parent Site ID and the New Site being entered cannot have the same ID.");
    // An ID that is still unique belongs to no site in the list, so here kSiteOk means that the
    // parent is missing.
    if (!site.isCentral() && list.ISSITEIDUNIQUE(parentId) == kSiteOk)
        return refuseField(form, kParentCombo,
                           "The Parent Site ID entered does not exist, please enter a valid Parent Site ID.");
    if (isNew && list.ISSITEIDUNIQUE(site.Site_ID) != kSiteOk)
        return refuseField(form, kSiteIdEdit, "The SiteID is Not Unique");
    return true;
}

/// Hangs the site's children under its parent, so that it can go below one of them.
SiteStatus releaseChildren(TCSITELIST& list, const SITE_STRUCT& site) {
    SiteStatus saved = kSiteOk;
    // Takes the parent from the record as it was before the edit. With B under A and C under B,
    // moving B below C first hangs C under A; B can then go under C without closing a circle. The
    // first child that cannot be saved ends the walk.
    const auto moveUp = [&](SITE_STRUCT& child) {
        child.setParentId(site.parentId());
        return (saved = list.SAVESITERECORD(child)) == kSiteOk;
    };
    TAMREL_TRY_CODE(list.ENUMCHILDREN(site.Site_ID, moveUp, false));
    return saved;
}

}  // namespace

ui::Node tefsite::siteForm() {
    using namespace ui;
    // clang-format off
    return Form{
        {"Site &ID:", Row{Edit{kSiteIdEdit}.limit(kSiteIdLength).width(6),
                          Label{kCentralSiteLabel, "Central Site"}.bold(),
                          Label{kParentLabel, "&Parent Site:"}, ComboBox{kParentCombo}.sorted().width(8),
                          Stretch{}}},
        {"Site &Name:", Edit{kNameEdit}.limit(decltype(SITE_STRUCT::Site_Name)::kMaxLength)},
        {"D&escription:", Edit{kDescriptionEdit}.limit(decltype(SITE_STRUCT::Site_Description)::kMaxLength)},
        {"&Data Path:", BrowseEdit{kDataPathEdit}.limit(kMaxSitePathLength)},
        {"Lo&gin Script:", BrowseEdit{kLoginScriptEdit}.limit(kMaxSitePathLength)}};
    // clang-format on
}

void tefsite::readSiteTexts(const Dialog& form, SITE_STRUCT& site) {
    // No field takes more than fits.
    site.Site_Name.assignCut(ansiToOem(form.text(kNameEdit)));
    site.Site_Description.assignCut(ansiToOem(form.text(kDescriptionEdit)));
    site.Site_NetPath.assignCut(ansiToOem(form.text(kDataPathEdit)));
    site.Site_LogScriptPath.assignCut(ansiToOem(form.text(kLoginScriptEdit)));
}

bool tefsite::checkDataPath(Dialog& form, SITE_STRUCT& site) {
    std::string path = form.text(kDataPathEdit);
    // The form is tested first because back() needs a path that is not empty, and again below
    // because the cut can spoil it: two backslashes alone would become one.
    if (isWellFormed(path) && isPathSeparator(path.back())) path.pop_back();
    // A path that OEM cannot spell would be stored as another.
    if (!isWellFormed(path) || !site.setDataPath(path) || site.dataPath() != path)
        return refuseField(form, kDataPathEdit, "Data Path must be a valid directory.");
    // Runs after setDataPath(), since the comparison reads the path from the record.
    if (isUsedByAnother(site))
        return refuseField(form, kDataPathEdit, "Data Path is currently used for another site.");
    return true;
}

void tefsite::browseForLoginScript(Dialog& form) {
    const std::optional<std::string> path = TCon_SelectFile(
        form.handle(), "Select Login Script", {{"All Files (*.*)", "*.*"}}, form.text(kLoginScriptEdit));
    if (path) putPath(form.item(kLoginScriptEdit), *path);
}

void TASITE_FILLPARENTSITECOMBO(Dialog& form, const SITE_STRUCT& site) {
    const ListControl parents = form.list(kParentCombo);
    parents.clear();
    if (TCSITELIST* const list = TCSITELIST::of(site))
        list->ENUM([&](const TCSITE& other) {
            if (other.GET().Site_ID != site.Site_ID) parents.add(other.GETSITEID());
            return true;
        });
    // Without a parent nothing is selected, and TASITE_EDITSITEDONE reads that as a central site.
    if (site.parentId().empty()) return;
    // A parent that the list does not hold is added, so that it is shown and read back instead of
    // being lost.
    if (!parents.select(parents.find(site.parentId()))) parents.select(parents.add(site.parentId()));
}

void TASITE_EDITSITEINIT(Dialog& form, SITE_STRUCT& site) {
    TCSITELIST* const list = TCSITELIST::of(site);
    // A record without an ID in a list that names no site manager becomes the central site. This
    // comes before the fields are filled because it decides whether the parent or the "Central
    // Site" label is shown.
    if (std::string central; site.Site_ID.empty() && list && list->GETSITEMGR(central) != kSiteOk)
        site.setCentral(true);

    TaUtil_SetEditFormat(form.handle(), kSiteIdEdit, kEditSiteId);
    form.setText(kSiteIdEdit, site.Site_ID);
    form.setText(kNameEdit, site.name());
    form.setText(kDescriptionEdit, oemToAnsi(site.Site_Description));
    form.setText(kDataPathEdit, site.dataPath());
    form.setText(kLoginScriptEdit, oemToAnsi(site.Site_LogScriptPath));
    TASITE_FILLPARENTSITECOMBO(form, site);

    const bool isRoot = site.isCentral() || site.parentId().empty();
    const bool mayModify = TASITE_GETMODIFYSTATE(site);
    form.show({kParentLabel, kParentCombo}, !isRoot);
    form.show(kCentralSiteLabel, isRoot);
    // An ID can be entered only while the record has none; after that it is fixed, whatever the
    // user may modify.
    form.enable(kSiteIdEdit, mayModify && site.Site_ID.empty());
    form.enable({kNameEdit, kDescriptionEdit, kDataPathEdit, kParentCombo, kLoginScriptEdit}, mayModify);
}

bool TASITE_EDITSITEDONE(Dialog& form, SITE_STRUCT& site, bool isNew) {
    TCSITELIST* const list = TCSITELIST::of(site);
    if (!list) {
        reportError(form.handle(), kNoSiteList);
        return false;
    }
    const std::string parentId = form.list(kParentCombo).selectedText();
    std::string id = form.text(kSiteIdEdit);
    // Stored IDs have a fixed width, so a short one is filled with blanks before it is compared
    // with others.
    id.resize(kSiteIdLength, ' ');

    SITE_STRUCT edited = site;
    edited.Site_ID.assignCut(id);
    if (!checkIds(form, *list, edited, parentId, isNew)) return false;
    // For a site that exists, only the ID and the parent are taken here; the other fields are left
    // to readSiteTexts() and checkDataPath().
    if (isNew) {
        readSiteTexts(form, edited);
        if (!checkDataPath(form, edited)) return false;
    } else if (list->liesBelow(parentId, id) && !succeeded(form.handle(), releaseChildren(*list, site))) {
        return false;
    }
    edited.setParentId(parentId);
    // Having no parent and being central go together, so both are set from the same text.
    edited.setCentral(parentId.empty());
    site = edited;
    return true;
}

}  // namespace tamrel
