// The module's entry: what it does for each of the console's commands.

#include "base/file_system.h"
#include "base/module.h"
#include "base/path.h"
#include "config_sheet.h"
#include "documents.h"
#include "log_options.h"
#include "meter_window.h"
#include "module.h"
#include "replication.h"
#include "settings.h"
#include "tconapi/console.h"
#include "tefdb/types.h"
#include "tefmod/module_database.h"
#include "tnl/answers.h"
#include "vellsm/vellsm.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using namespace tmet;

constexpr std::string_view kMenuText = "License &Metering";
constexpr LRESULT kRefused = 0xFFFF;
constexpr std::uint16_t kTagBufferSize = 256;

LRESULT load() {
    ModuleState& state = moduleState();
    if (state.useCount++ > 0) return 1;
    state.areLicenseOptionsExpanded = false;
    forgetLogOptions();
    Net_Init();
    LSMINIT(nullptr);
    registerWindowClasses();
    fillMenu(state.menu.emplace());
    LSSITEIDSET(TCon_GetSiteID().c_str());
    adoptSiteSettings();
    createDefaultLayouts();
    return 1;
}

LRESULT unload() {
    ModuleState& state = moduleState();
    state.busy.clear();
    if (state.useCount == 0 || --state.useCount > 0) return 1;
    state.menu.reset();
    unregisterWindowClasses();
    LSMDONE(nullptr);
    Net_Done();
    return 1;
}

LRESULT setUpForFirstTime() {
    TEFMOD_UPDATEMODULEDATABASE(kMeteringProduct);
    // Should this fail, the log is built when the licence database is first opened.
    copyFile(joinPath(TCon_GetTemplateDir(), kUsageLogTemplateFile),
             joinPath(TCon_GetDataDir(), kUsageLogFile), {.ifExists = IfExists::kFail, .asNewFile = true})
        .ignore();
    return 1;
}

LRESULT runMenuCommand(HWND owner, WPARAM command) {
    if (command == kTnlOpenCommand)
        openDefaultDocument();
    else if (command == kTnlConfigureCommand)
        configureMetering(owner);
    else
        return 0;
    return 1;
}

void describeSignature(TNL_SIGNATURE& signature) {
    if (!equalIgnoringCase(signature.extension, "LIC") && !equalIgnoringCase(signature.extension, "LOG"))
        return;
    signature.tag = kSchemaTag;
    signature.version = kSchemaVersion;
}

LRESULT answerHelp(WPARAM menu, LPARAM instance) {
    if (menu == kTnlHelpMenu) TCon_SetHelpContext(helpFile(), kHelpOpenCommand);
    if (menu == kTnlHelpConfigMenu) TCon_SetHelpContext(helpFile(), kHelpConfigureCommand);
    return answerMenuHelp(instance);
}

LRESULT lockBusy() {
    BusyMark& busy = moduleState().busy;
    if (busy.isSet()) return kRefused;
    busy.set();
    return 0;
}

/// The mark stays set in every case, until the console clears it.
LRESULT prepareDatabase(const TCON_REPTABLE* table) {
    if (lockBusy() != 0 || !table) return kRefused;
    const std::string path = table->databasePath.str();
    return fileExists(path) || LSMCREATE(path.c_str()) == kLsSuccess ? 0 : kRefused;
}

/// The commands that work on what `lParam` points to, which is not null.
void runOnArgument(std::uint16_t command, LPARAM lParam) {
    switch (command) {
    case TNL_CMD_CREATEDOCUMENT: return createDocument(fromParam<const char>(lParam));
    case TNL_CMD_OPENDOCUMENT: return openDocument(fromParam<const char>(lParam));
    case TNL_CMD_GETSIGNATURE: return describeSignature(*fromParam<TNL_SIGNATURE>(lParam));
    }
}

}  // namespace

TAMREL_EXPORT const Module* MET_LIBINSTANCE() {
    static const std::optional<Module> self = Module::findLoaded("TMET");
    return self ? &*self : nullptr;
}

TAMREL_EXPORT LRESULT TNL_COMMANDPROC(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam) {
    const auto word = static_cast<std::uint16_t>(wParam);
    switch (command) {
    case TNL_CMD_GETPROTOCOLVERSION: return kTnlProtocolVersion;
    case TNL_CMD_GETMODULEID: return kMeteringModuleId;
    case TNL_CMD_LOAD: return load();
    case TNL_CMD_UNLOAD: return unload();
    case TNL_CMD_FIRSTTIMESETUP: return setUpForFirstTime();
    case TNL_CMD_MENUCOMMAND: return runMenuCommand(console, wParam);

    case TNL_CMD_GETBUTTONCOUNT:
    case TNL_CMD_GETMENUCOUNT:
    case TNL_CMD_GETCONFIGMENUCOUNT:
    case TNL_CMD_CHECKEXTENSION: return 1;
    case TNL_CMD_GETFILETYPECOUNT:
    case TNL_CMD_GETREPTABLECOUNT: return 2;
    case TNL_CMD_GETMENUTEXT: return answerMenuText(lParam, kMenuText, kTnlOpenCommand);
    case TNL_CMD_GETCONFIGMENUTEXT:
        return answerMenuText(lParam, std::string(kMenuText) + "...", kTnlConfigureCommand);
    case TNL_CMD_GETBUTTON: return answerButton(lParam, Icon::Metering, "Meter");
    case TNL_CMD_GETFILETYPE:
        return wParam == 0 ? answerFileType(lParam, "License Metering (*.lic)", "*.lic")
                           : answerFileType(lParam, "License Metering Log (*.log)", "*.log");

    case TNL_CMD_CREATEDOCUMENT:
    case TNL_CMD_OPENDOCUMENT:
    case TNL_CMD_GETSIGNATURE:
        if (lParam) runOnArgument(command, lParam);
        return 1;

    case TNL_CMD_GETHELPFILE:
        if (lParam) *fromParam<TNL_HELPFILE>(lParam) = helpFile();
        return 0;
    case TNL_CMD_HELP: return answerHelp(wParam, lParam);

    case TNL_CMD_DESPOOLERSUPPORT:
        return MET_DESPOOLERSUPPORT(console, fromParam<char>(lParam), kTagBufferSize);
    case TNL_CMD_DESPOOLTFILE: return MET_DESPOOLTFILE(console, fromParam<TCON_DESPOOL_FILE>(lParam));
    case TNL_CMD_GETREPTABLEINFO: return MET_GETREPTABLEINFO(console, word, fromParam<TCON_REPTABLE>(lParam));
    case TNL_CMD_REPTABLECALLBACK:
        return MET_REPTABLECALLBACK(console, word, fromParam<TCON_REPTABLECALLBACK>(lParam));
    case TNL_CMD_DESPOOLTABLECALLBACK:
        return MET_DESPOOLTABLECALLBACK(console, word, fromParam<TCON_REPTABLECALLBACK>(lParam));
    case TNL_CMD_PREPAREDATABASE: return prepareDatabase(fromParam<TCON_REPTABLE>(lParam));
    case TNL_CMD_LOCKBUSY: return lockBusy();
    case TNL_CMD_UNLOCKBUSY:
    case TNL_CMD_UNLOCKBUSYAFTERDESPOOL: moduleState().busy.clear(); return 1;
    default: return 0;
    }
}

}  // namespace tamrel
