// The module's answers to the console.
#include "base/file_system.h"
#include "base/format.h"
#include "controls.h"
#include "dialogs/dialogs.h"
#include "help.h"
#include "site_window.h"
#include "tconapi/console.h"
#include "tefsite/records.h"
#include "texts.h"
#include "wansetup/wansetup.h"

namespace tamrel {

using namespace wansetup;

namespace {

int useCount = 0;

void load() {
    if (useCount++ > 0) return;
    registerSiteWindow();
    planner().attach(TCon_GetDataDir());
}

void unload() {
    if (useCount > 0 && --useCount == 0) unregisterSiteWindow();
}

/// The menu's entry: goes on with the job in the file, or begins one.
LRESULT planInstallation(HWND console) {
    Choices& choices = planner().choices;
    choices.pendingSites.clear();
    const int review = planner().file().exists() ? reviewJob(console, planner()) : 0;
    if (review == IDOK && reportFailure(console, planner().beginJob()) && choices.mode == StartMode::kNow)
        installNow();
    if (review == IDOK || review == IDCANCEL) return 0;

    if (review != kAddSitesButton && !chooseProduct(console, choices)) return 0;
    if (fileExists(planner().siteDatabase())) openSiteWindow(planner().siteDatabase());
    return 1;
}

void addNewSite(HWND console, const SITE_STRUCT* site) {
    if (site) reportFailure(console, planner().addNewSite({site->Site_ID.str(), site->name()}));
}

void installNewSites(HWND console) {
    if (!planner().joinsScheduledJob()) {
        ShowWindow(TCon_GetMainWindow(), SW_SHOWMINIMIZED);
        PumpMessages();
        if (!chooseProduct(console, planner().choices) ||
            !reportFailure(console, planner().finishNewSites()) || !planner().joinsScheduledJob())
            return;
        // Another console started or scheduled their job while the product was chosen.
    }
    // A site that could not be added has been reported, and is in no job.
    if (planner().hasJoinedSites()) {
        const wanjob::Job& job = planner().joinedJob();
        const std::string notice =
            planner().restartsJoinedJob() ? formatText(kStrings[kJoinedStoppedJob], job.product.description)
            : job.time == wanjob::kRunning
                ? formatText(kStrings[kJoinedRunningJob], job.product.description)
                : formatText(kStrings[kJoinedScheduledJob], job.product.description, job.time);
        MessageBox(console, notice, kStrings[kTitle], MB_ICONINFORMATION);
    }
    reportFailure(console, planner().finishNewSites());
}

}  // namespace

LRESULT TNL_COMMANDPROC(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case TNL_CMD_GETPROTOCOLVERSION: return kTnlProtocolVersion;
    case TNL_CMD_GETMODULEID: return kWanSetupModuleId;
    case TNL_CMD_LOAD: load(); return 1;
    case TNL_CMD_UNLOAD: unload(); return 1;
    case TNL_CMD_GETMENUCOUNT:
    case TNL_CMD_CREATEDOCUMENT:
    case TNL_CMD_GETSIGNATURE: return 1;
    case TNL_CMD_GETMENUTEXT:
        SUP_LOADSTRING(kMenuText, fromParam<char>(lParam), kTnlMenuTextSize);
        return kTnlOpenCommand;
    case TNL_CMD_HELP: return answerMenuHelp(console, kModuleHelp, lParam);
    case TNL_CMD_MENUCOMMAND: return wParam == kTnlOpenCommand ? planInstallation(console) : 1;
    case TNL_CMD_OPENDOCUMENT: SUP_MDIEXECUTE(console, fromParam<const char>(lParam)); return 1;
    case TNL_CMD_TIMER: CHECKDELAYEDRUN(); return 0;
    case TNL_CMD_WANADDSITE: addNewSite(console, fromParam<const SITE_STRUCT>(lParam)); return 0;
    case TNL_CMD_WANSITESDONE:
    case TNL_CMD_WANSCHEDULE: installNewSites(console); return 0;
    default: return 0;
    }
}

}  // namespace tamrel
