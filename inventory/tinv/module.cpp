// The module's commands.

#include "agent_config/config_sheet.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "details.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "swinv/swinv.h"
#include "tautil/file_questions.h"
#include "tautil/message.h"
#include "tconapi/console.h"
#include "tconapi/services.h"
#include "tefmod/module_database.h"
#include "tinvrep/replication.h"
#include "tnl/answers.h"
#include "window/icon.h"

namespace tamrel::tinv {
namespace {

constexpr std::string_view kMenuText = "LAN &Inventory";

// These tie kMenuHelp to the texts in kEntries. They count up from 19000, so kOpenHelp is 19006,
// and a name inserted in the middle renumbers the ones after it.
enum StringId : std::uint16_t {
    kPublishersHelp = 19000,
    kApplicationsHelp,
    kDetailHelp,
    kMergeHelp,
    kDocumentMenuHelp,
    kConfigureHelp,
    kOpenHelp,
};
constexpr StringEntry kEntries[] = {{kPublishersHelp, "Access the Publisher database"},
                                    {kApplicationsHelp, "Access the Application database"},
                                    {kDetailHelp, "Show details for this workstation"},
                                    {kMergeHelp, "Merge inventory databases"},
                                    {kDocumentMenuHelp, "LAN Inventory Menu"},
                                    {kConfigureHelp, "Configure LAN Inventory"},
                                    {kOpenHelp, "Open LAN Inventory"}};
constexpr StringTable kStrings{kEntries};
// Gives each menu command the string that explains it. Commands of the document menu are offset by
// kTnlDocumentCommandBase, and the base itself stands for the menu as a whole.
constexpr TNL_MENUHELP kMenuHelp[] = {{kTnlOpenCommand, kOpenHelp},
                                      {kTnlConfigureCommand, kConfigureHelp},
                                      {kTnlDocumentCommandBase, kDocumentMenuHelp},
                                      {kTnlDocumentCommandBase + kInvPublishers, kPublishersHelp},
                                      {kTnlDocumentCommandBase + kInvApplications, kApplicationsHelp},
                                      {kTnlDocumentCommandBase + kInvDetailItem, kDetailHelp},
                                      {kTnlDocumentCommandBase + kInvMerge, kMergeHelp},
                                      {}};

int loadCount = 0;

void openDocument(HWND console, const char* path) {
    const WaitCursor wait;
    INV_MDIEXECUTE(console, path, false, 0);
}

// Each step depends on the one before: room is made for the file, then it is created, then opened.
// A failed creation is reported here, while a false answer from TaUtil_MakeRoomFor just ends the
// call.
void createDocument(HWND console, const char* path) {
    if (!TaUtil_MakeRoomFor(kCaption, textOf(path))) return;
    if (!invdb::createInventory(textOf(path))) return reportNotCreated(path);
    openDocument(console, path);
}

void runMenuCommand(HWND console, WPARAM command) {
    if (command == kTnlOpenCommand) {
        const std::string path = defaultDatabasePath();
        fileExists(path) ? openDocument(console, path.c_str()) : createDocument(console, path.c_str());
    }
    if (command == kTnlConfigureCommand) editAgentConfig(console);
}

void describe(TNL_SIGNATURE* signature) {
    // Only the tag and version are new. The caller's extension is read back into the value,
    // because the assignment replaces the whole record and would otherwise lose it.
    if (signature)
        *signature = {signature->extension, invdb::kInventoryFile.tag, invdb::kInventoryFile.version};
}

bool isForReplication(std::uint16_t command) {
    return (command >= TNL_CMD_DESPOOLERSUPPORT && command <= TNL_CMD_LASTREPLICATION) ||
           command == TNL_CMD_TIMER || command == TNL_CMD_PREPAREDATABASE || command == TNL_CMD_LOCKBUSY;
}

}  // namespace

LRESULT answerMenuHelp(LPARAM instance) {
    return answerMenuHelpWith(instance, kMenuHelp, *INV_LIBINSTANCE());
}

LRESULT answerHelpFile(LPARAM record) {
    if (record) *fromParam<TNL_HELPFILE>(record) = kHelpFile;
    return 1;
}

}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

// Answers the console's commands. What wParam and lParam hold depends on the command: lParam is a
// record or buffer to fill for some, a path or name to read for others. A command that is neither
// a case here nor for replication gets 0.
LRESULT TNL_COMMANDPROC(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case TNL_CMD_GETPROTOCOLVERSION: return kTnlProtocolVersion;
    case TNL_CMD_GETMODULEID: return kInventoryModuleId;
    case TNL_CMD_LOAD: return INVPROCESSLOADCOMMAND(console);
    case TNL_CMD_UNLOAD: return INVPROCESSUNLOADCOMMAND(console);
    case TNL_CMD_FIRSTTIMESETUP:
        // The result is ignored: the module database is updated whether or not an inventory was
        // created.
        HARDINVFIRSTIME(console);
        TEFMOD_UPDATEMODULEDATABASE(kInventoryProduct);
        return 1;

    // There is one of each, so the cases that describe them do not look at an index.
    case TNL_CMD_GETBUTTONCOUNT:
    case TNL_CMD_GETMENUCOUNT:
    case TNL_CMD_GETFILETYPECOUNT:
    case TNL_CMD_GETCONFIGMENUCOUNT: return 1;
    case TNL_CMD_GETBUTTON: return answerButton(lParam, Icon::Inventory, "Inventory");
    case TNL_CMD_GETFILETYPE: return answerFileType(lParam, "LAN Inventory (*.inv)", "*.inv");
    case TNL_CMD_GETSIGNATURE: describe(fromParam<TNL_SIGNATURE>(lParam)); return 1;
    case TNL_CMD_GETMDICLASS:
        // The name is cut to the size of the caller's buffer, kTnlClassNameSize. Without a buffer
        // nothing is stored, and the answer is still 1.
        if (lParam) storeTextCut({fromParam<char>(lParam), kTnlClassNameSize}, kInventoryWindowClass);
        return 1;
    case TNL_CMD_GETMENUTEXT: return answerMenuText(lParam, kMenuText, kTnlOpenCommand);
    case TNL_CMD_GETCONFIGMENUTEXT:
        return answerMenuText(lParam, formatText("%s...", kMenuText), kTnlConfigureCommand);
    // The 1 that answerHelpFile returns is dropped, because this command answers 0.
    case TNL_CMD_GETHELPFILE: answerHelpFile(lParam); return 0;
    case TNL_CMD_HELP:
        // The help context is set for the two menus named here alone; the explaining text is
        // looked up whatever wParam is.
        if (wParam == kTnlHelpMenu) TCon_SetHelpContext(kHelpFile, kMenuContext);
        if (wParam == kTnlHelpConfigMenu) TCon_SetHelpContext(kHelpFile, kConfigMenuContext);
        return answerMenuHelp(lParam);

    case TNL_CMD_MENUCOMMAND: runMenuCommand(console, wParam); return 1;
    case TNL_CMD_OPENDEFAULT:
        return INV_MDIEXECUTE(console, defaultDatabasePath().c_str(), true, static_cast<UINT>(wParam));
    case TNL_CMD_CREATEDOCUMENT: createDocument(console, fromParam<const char>(lParam)); return 1;
    case TNL_CMD_OPENDOCUMENT: openDocument(console, fromParam<const char>(lParam)); return 1;
    case TNL_CMD_SHOWITEM: return ShowWorkstation(console, textOf(fromParam<const char>(lParam)));
    case TNL_CMD_DISCARDCACHE: SWINVDISCARDPUBLISHERS(); return 1;
    default: return isForReplication(command) ? TInvRep_CommandProc(console, command, wParam, lParam) : 0;
    }
}

int INVPROCESSLOADCOMMAND(HWND) {
    RegisterClass({.name = kInventoryWindowClass,
                   .procedure = INV_MDIWNDPROC,
                   .style = CS_GLOBALCLASS,
                   .icon = Icon::Inventory,
                   .background = COLOR_BTNFACE});
    // Each load is counted, and this setup runs for the first alone. Two loads take the count to
    // 2; the first unload brings it to 1 and frees nothing, the second brings it to 0 and runs the
    // cleanup.
    if (loadCount++ == 0) {
        loadDocumentMenu();
        INV_CREATEEXTERNALFILES();
        DtInv_SetPlatforms(INV_GETPLATFORMS());
    }
    return 1;
}

int INVPROCESSUNLOADCOMMAND(HWND) {
    // The test for more than 0 keeps an unload without a matching load from taking the count below
    // zero, after which the next load would skip its setup.
    if (loadCount > 0 && --loadCount == 0) {
        freeDocumentMenu();
        UnregisterClass(kInventoryWindowClass);
        DtInv_Release();
    }
    return 1;
}

TnlInstance INV_LIBINSTANCE() {
    return &kStrings;
}

bool HARDINVFIRSTIME(HWND) {
    // False means that nothing was attempted, because there is no data directory or the database
    // already exists. True means that creation was attempted, even if it failed.
    if (TCon_GetDataDir().empty() || fileExists(defaultDatabasePath())) return false;
    const WaitCursor wait;
    (void)invdb::createInventory(defaultDatabasePath());  // Opening it tries again, and says what fails.
    return true;
}

}  // namespace tamrel
