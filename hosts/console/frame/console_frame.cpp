// The console's life, its modules and its commands. menus.cpp has its menus, toolbar and status line.

#include "console_frame/console_frame.h"

#include <array>

#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "commands.h"
#include "documents.h"
#include "tconapi/services.h"
#include "tnl/conversion.h"
#include "velutil/help.h"
#include "window/atoms.h"
#include "window/message_box.h"

namespace tamrel {
namespace {

constexpr const char* kTitle = "Tamrel Administrator";
constexpr const char* kSetUpModulesSection = "Modules";
constexpr int kModuleTimer = 1;

// Nine tenths of the screen, capped at 1200 by 760, and centred. A screen of 1024 by 768 gives 921
// by 691 at (51, 38); one of 1920 by 1080 reaches the cap and gives (360, 160).
Rect startingPlace() {
    const Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const Size size{std::min(1200, screen.cx * 9 / 10), std::min(760, screen.cy * 9 / 10)};
    return Rect::at((screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2, size.cx, size.cy);
}

}  // namespace

ConsoleFrame::ConsoleFrame(const std::vector<std::string>& modules,
                           std::vector<std::unique_ptr<ConsoleTool>> tools)
    : tools_(std::move(tools)) {
    RegisterClass({.name = kConsoleClassName, .icon = Icon::Console});
    create({.className = kConsoleClassName, .rect = startingPlace()});
    TCon_RegisterConsole(handle(), CreateMDIClient(handle()));
    showTitle(oemToAnsi(readSetting(Site::consoleSettingsPath(), "Console", "SiteName")));
    ShowWindow(handle());

    // Modules come before tools, and both before the menus, because an entry's position in
    // actions_ plus kConsoleFirstAction is its command number.
    for (const std::string& name : modules) loadModule(name);
    // The lambda refers to the element inside tools_, so that vector must not change while
    // actions_ holds the entry.
    for (const std::unique_ptr<ConsoleTool>& tool : tools_)
        actions_.push_back({.entry = tool->entry(), .run = [this, &tool] { tool->open(handle()); }});
    // The order matters: the toolbar borrows the actions of the finished menus, and
    // updateCommands() writes to the caption label that buildToolbar() creates.
    buildMenus();
    buildToolbar();
    updateCommands();
    SetTimer(handle(), kModuleTimer, kTimerInterval);
}

ConsoleFrame::~ConsoleFrame() {
    // The window has to go while this is still a ConsoleFrame: from the base destructor a virtual
    // call would no longer reach onDestroy(), and the members would be gone.
    destroy();
}

void ConsoleFrame::onDestroy() {
    TCon_CloseConsole();
    // Actions go before the tools that their lambdas refer to.
    actions_.clear();
    tools_.clear();
    TCon_UnregisterConsole();
}

void ConsoleFrame::loadModule(const std::string& name) {
    const Result<ModuleHandle> module = TCon_LoadModule(name);
    if (!module) {
        MessageBox(handle(), module.status().message(), kTitle, MB_ICONEXCLAMATION);
        return;
    }
    // Upper case without the extension, so books.mod and BOOKS.MOD share the key BOOKS and count
    // as one set-up.
    const std::string key = toUpper(stemOf(name));
    if (!TCon_GetProfileInt(kSetUpModulesSection, key, 0)) {
        TCon_SendModuleCommand(*module, TNL_CMD_FIRSTTIMESETUP);
        // If this cannot be noted, the set-up, which harms nothing, is repeated next time.
        TCon_WriteProfileInt(kSetUpModulesSection, key, 1).ignore();
    }
    addModuleActions(*module);
}

void ConsoleFrame::addModuleActions(ModuleHandle module) {
    TNL_BUTTON button;
    TCon_SendModuleCommand(module, TNL_CMD_GETBUTTON, 0, toParam(&button));

    // The first pass asks for the module's ordinary item, the second for its configuration item. A
    // command of 0 means that there is none, so a module adds at most two actions.
    for (const bool configures : {false, true}) {
        std::array<char, kTnlMenuTextSize> text{};
        const TnlCommand question = configures ? TNL_CMD_GETCONFIGMENUTEXT : TNL_CMD_GETMENUTEXT;
        const LRESULT command = TCon_SendModuleCommand(module, question, 0, toParam(text.data()));
        if (command == 0) continue;

        // Called now for the status text, and again through setHelpContext when the item is
        // highlighted, so that the module gets TNL_CMD_HELP; the text is then dropped. It outlives
        // this call, hence the captures by value.
        const auto askForHelp = [=] {
            TnlInstance instance = nullptr;
            const WPARAM menu = configures ? kTnlHelpConfigMenu : kTnlHelpMenu;
            const LRESULT list = TCon_SendModuleCommand(module, TNL_CMD_HELP, menu, toParam(&instance));
            return console::findMenuHelp(list, instance, static_cast<int>(command));
        };
        // The module describes one button, which goes to the item with the same command. With
        // items 3 and 4 and a button for 3, the second item gets no button text.
        const bool hasButton = button.command == command;
        actions_.push_back({.entry = {.menuText = std::string(fieldText(text)),
                                      .buttonText = hasButton ? button.label.str() : "",
                                      .statusText = askForHelp(),
                                      .icon = button.face},
                            .configures = configures,
                            .run = [=] { TCon_SendModuleCommand(module, TNL_CMD_MENUCOMMAND, command); },
                            .setHelpContext = askForHelp});
    }
}

LRESULT ConsoleFrame::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT conversionEnded = RegisterWindowMessage(kConversionEndedMessage);
    if (message == conversionEnded) {
        console::openConvertedDocument(static_cast<std::uint16_t>(lParam), Atom::adopt(wParam).text());
        return 0;
    }
    switch (message) {
    case TCON_WM_DOCUMENTCHANGED:
    case WM_INITMENUPOPUP: updateCommands(); return 0;
    case WM_MENUSELECT: showStatusHelp(static_cast<int>(wParam)); return 0;
    case TCON_WM_SITETITLE: showTitle(fromParam<const char>(lParam)); return 0;
    default: return Window::onMessage(message, wParam, lParam);
    }
}

// Sorts an id by its range. Below the document range, 1002 runs actions_[2], 203 finds no action
// and raises the fourth view, and 104 falls through to the console's own commands.
bool ConsoleFrame::onCommand(int id, int /*code*/) {
    if (id >= kTnlDocumentCommandBase) {
        SendMessage(activeDocument(), WM_COMMAND, id - kTnlDocumentCommandBase);
    } else if (const Action* const action = actionFor(id)) {
        const bool configures = action->configures;  // The console may end while the action runs.
        action->run();
        if (configures) TCon_BroadcastToViews(TNL_WM_DATACHANGED);
    } else if (id >= kConsoleFirstDocument) {
        const std::vector<HWND> documents = TCon_GetViews();
        const std::size_t place = id - kConsoleFirstDocument;
        // The views may have changed since the menu was built, so the place is checked again.
        if (place < documents.size()) BringWindowToTop(documents[place]);
    } else {
        runOwnCommand(id);
    }
    return true;
}

void ConsoleFrame::runOwnCommand(int command) {
    switch (command) {
    case kConsoleNew: console::createDocument(handle()); break;
    case kConsoleOpen: console::openDocument(handle()); break;
    case kConsoleClose: SendMessage(activeDocument(), WM_CLOSE); break;
    // Posted, not sent, so that the window closes after this command has returned.
    case kConsoleExit: PostMessage(handle(), WM_CLOSE); break;
    case kConsoleCascade: SendMessage(TCon_GetMDIClient(), WM_MDICASCADE); break;
    case kConsoleTile: SendMessage(TCon_GetMDIClient(), WM_MDITILE); break;
    case kConsoleHelp:
        // Help file first, then the document's context, and last the topic, which is looked up
        // from that context.
        if (TNL_HELPFILE help; SendMessage(activeDocument(), TNL_WM_GETHELPFILE, 0, toParam(&help)))
            TCon_SetHelpFile(help);
        SendMessage(activeDocument(), TNL_WM_SETHELPCONTEXT);
        Util_HelpShowTopic(handle(), Util_HelpGetContext());
        break;
    default:
        if (const console::OwnCommand* const own = console::findOwnCommand(command))
            SendMessage(activeDocument(), own->message);
    }
}

void ConsoleFrame::onTimer(int /*timer*/) {
    for (const ModuleHandle module : TCon_EnumModules()) TCon_SendModuleCommand(module, TNL_CMD_TIMER);
    for (const std::unique_ptr<ConsoleTool>& tool : tools_) tool->onTimer();
}

void ConsoleFrame::showTitle(std::string_view siteName) {
    const std::string id = TCon_GetSiteID();
    SetWindowText(handle(), siteName.empty() ? formatText("%s - %s", kTitle, id)
                                             : formatText("%s - %s (%s)", kTitle, siteName, id));
}

const ConsoleFrame::Action* ConsoleFrame::actionFor(int command) const {
    // A command below kConsoleFirstAction turns into a huge unsigned number and fails the single
    // test: 999 gives the largest std::size_t.
    const std::size_t place = command - kConsoleFirstAction;
    return place < actions_.size() ? &actions_[place] : nullptr;
}

// The text must match exactly, ampersand included, as in &Books; of two equal texts the first
// wins.
int ConsoleFrame::commandOf(std::string_view menuText) const {
    for (int command = kConsoleFirstAction; actionFor(command); ++command)
        if (actionFor(command)->entry.menuText == menuText) return command;
    return 0;
}

HWND ConsoleFrame::activeDocument() const {
    return static_cast<HWND>(SendMessage(TCon_GetMDIClient(), WM_MDIGETACTIVE));
}

}  // namespace tamrel
