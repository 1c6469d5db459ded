/*
 * Shows the Site_List table of a site database in a console child window and makes a WAN job of
 * the rows selected there. The window class has to be registered before openSiteWindow() can open
 * one. Install asks for the time, hands the rows to the shared planner, starts the installer if
 * "now" was chosen, and closes the window. The planner's choices are the state in common: its
 * pending sites are left out of the list, and go in front of the new ones when the job is written.
 */
#include "site_window.h"

#include "base/format.h"
#include "base/path.h"
#include "controls.h"
#include "dialogs/dialogs.h"
#include "help.h"
#include "tconapi/table_document.h"
#include "texts.h"
#include "window/icon.h"

namespace tamrel::wansetup {
namespace {

constexpr const char* kWindowClass = "SUP_MDIChildClass";
constexpr const char* kTableName = "Site_List";

FieldName siteField(const char* name) {
    return {name, kTableName};
}

std::string shortName(std::string_view database) {
    return toUpper(fileNameOf(database));
}

class SiteWindow : public TableDocument {
public:
    SiteWindow()
        : TableDocument(kSiteTable,
                        {{kInstallButton, std::string(kStrings[kInstallLabel])},
                         {kRefreshButton, std::string(kStrings[kRefreshLabel])}},
                        {.refresh = kRefreshButton, .add = kInstallButton}) {}

private:
    void updateButtons() override { table().enableButton(kInstallButton, table().selection().count > 0); }
    LRESULT state(WPARAM kind) const override { return kind == kTnlViewState ? kTnlCanRefresh : 0; }

    bool onCommand(int id, int code) override {
        if (id == kInstallButton) install();
        // The base class sees the Install command too. The window still exists here, because
        // install() posts WM_CLOSE instead of sending it.
        return TableDocument::onCommand(id, code);
    }

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case TNL_WM_GETTITLE:
            if (!lParam) return 0;
            std::fill_n(fromParam<char>(lParam), kTnlTitleSize, '\0');
            return static_cast<LRESULT>(
                storeTextCut({fromParam<char>(lParam), kTnlTitleSize}, shortName(databasePath()) + " - "));
        case TNL_WM_GETMENUHELP: return answerMenuHelp(handle(), kSitesHelp, lParam);
        case TNL_WM_SETHELPCONTEXT: setHelpContext(handle(), kSitesHelp); return 0;
        case TNL_WM_GETHELPFILE: return answerHelpFile(handle(), kSitesHelp, lParam);
        default: return TableDocument::onMessage(message, wParam, lParam);
        }
    }

    void install() {
        const RowRange rows = table().selection();
        Choices& choices = planner().choices;
        ShowWindow(handle(), SW_MINIMIZE);
        // The mode may still be kNow from an earlier job. Without rows it is therefore not looked
        // at: the window just closes, and nothing is started a second time.
        if (rows.count > 0) {
            chooseTime(TCon_GetMainWindow(), rows.count + choices.pendingSites.size(), choices);
            // reportFailure() gives true for a status that is ok. After a failed write the window
            // comes back for another try, and the pending sites are still there, since the planner
            // clears them only once the file is written.
            if (choices.mode != StartMode::kNothing && !reportFailure(TCon_GetMainWindow(), writeJob(rows)))
                return ShowWindow(handle(), SW_RESTORE);
            if (choices.mode == StartMode::kNow) installNow();
        }
        PostMessage(handle(), WM_CLOSE);
    }

    Status writeJob(RowRange rows) {
        const WaitCursor waiting;
        TSCAL* const view = table().view();
        if (!view) return Error::kCancelled;
        std::vector<JobSite> sites;
        // The range is half open: first 1 and count 1 read row 1 alone. A cell that cannot be read
        // ends the method before beginJob(), so the job file stays as it was.
        for (std::size_t row = rows.first; row < rows.first + rows.count; ++row) {
            JobSite& site = sites.emplace_back();
            TAMREL_ASSIGN(site.id, view->text(row, siteField("Site_ID")));
            TAMREL_ASSIGN(site.name, view->text(row, siteField("Site_Name")));
        }
        return planner().beginJob(sites);
    }
};

ViewDescription viewOf(std::string_view database) {
    ViewDescription view{.database = std::string(database),
                         .table = kTableName,
                         .defaultColumns = {siteField("Site_Name"), siteField("Site_ID"),
                                            siteField("Site_Description"), siteField("Site_NetPath")}};
    const auto exclude = [&](std::string_view id) {
        view.filter.conditions.push_back(makeCondition(siteField("Site_ID"), kQueryNotEqual, id));
    };
    // A row has to pass every condition. Of four sites, one of them the console's own, three are
    // listed; with one of those pending, two.
    exclude(TCon_GetSiteID());
    for (const JobSite& site : planner().choices.pendingSites) exclude(site.id);
    return view;
}

}  // namespace

bool registerSiteWindow() {
    return RegisterClass({.name = kWindowClass,
                          .procedure = TCon_DefMDIChildProc,
                          .style = CS_GLOBALCLASS,
                          .icon = Icon::Site});
}

bool unregisterSiteWindow() {
    return UnregisterClass(kWindowClass);
}

bool openSiteWindow(std::string_view siteDatabase) {
    const std::string title = formatText("%s - %s", kStrings[kTitle], shortName(siteDatabase));
    const Result<HWND> window =
        TableDocument::open(std::make_unique<SiteWindow>(), kWindowClass, title, viewOf(siteDatabase));
    if (window) return true;
    MessageBeep(MB_ICONSTOP);
    return reportFailure(
        TCon_GetMainWindow(),
        {window.error(), formatText("%s\n\n%s", kStrings[kUnknownError], window.status().message())});
}

// The console is minimised only after a start that succeeded, because it is the end of that
// installer that brings it back. run() also succeeds in mode kScheduled, without starting
// anything; install() comes here for kNow alone.
void installNow() {
    if (reportFailure(TCon_GetMainWindow(), planner().run()))
        ShowWindow(TCon_GetMainWindow(), SW_SHOWMINIMIZED);
}

}  // namespace tamrel::wansetup
