/*
 * Keeps the process's record of its console window, loaded modules and open documents, and routes
 * commands and messages to them. A module is reached through the entry procedure found when it was
 * loaded. A document joins the list when it is created and leaves it when its WM_DESTROY reaches
 * TCon_DefMDIChildProc. TCon_RegisterConsole has to come before loading modules or creating
 * documents, and TCon_CloseConsole before TCon_UnregisterConsole, which merely clears the record.
 */
#include "tconapi/console.h"

#include <algorithm>

#include "base/format.h"
#include "base/module.h"
#include "window/window.h"

namespace tamrel {
namespace {

struct LoadedModule {
    Module code;
    TnlCommandProc* entry;
};

struct Console {
    HWND window = 0;
    HWND mdiClient = 0;
    std::vector<LoadedModule> modules;  ///< A handle is the place in this list, counted from 1.
    std::vector<HWND> documents;
};

Console console;

void noteDocumentChange() {
    // Posted rather than sent, so the console looks at its documents after the current message has
    // been dealt with.
    if (console.window) PostMessage(console.window, TCON_WM_DOCUMENTCHANGED);
}

}  // namespace

void TCon_RegisterConsole(HWND window, HWND mdiClient) {
    console.window = window;
    console.mdiClient = mdiClient;
}

void TCon_CloseConsole() {
    // TCon_GetViews returns a copy, which this loop needs: destroying a document erases it from
    // console.documents.
    for (const HWND document : TCon_GetViews()) DestroyWindow(document);
    // Modules go in reverse order of loading. The command is sent before pop_back, while the size
    // is still the handle of the last module, and the handles of the rest stay valid.
    for (; !console.modules.empty(); console.modules.pop_back())
        TCon_SendModuleCommand(static_cast<ModuleHandle>(console.modules.size()), TNL_CMD_UNLOAD);
}

void TCon_UnregisterConsole() {
    console = {};
}

HWND TCon_GetMainWindow() {
    return console.window;
}

HWND TCon_GetConsoleWindow(HWND window) {
    while (window && window != console.window) window = GetParent(window);
    // This is 0 if the chain of parents ended without meeting the console.
    return window;
}

HWND TCon_GetMDIClient() {
    return console.mdiClient;
}

Result<ModuleHandle> TCon_LoadModule(std::string_view name) {
    TAMREL_ASSIGN(const Module code, Module::load(name));
    // Loading a module again returns its old handle and sends no second TNL_CMD_LOAD.
    if (const auto loaded = std::ranges::find(console.modules, code, &LoadedModule::code);
        loaded != console.modules.end())
        return static_cast<ModuleHandle>(loaded - console.modules.begin() + 1);

    TnlCommandProc* const entry = code.find<TnlCommandProc>(kTnlEntryName);
    // The version is asked before TNL_CMD_LOAD, so a module with another protocol is never
    // started. A failure here or below leaves the list as it was.
    if (!entry || entry(console.window, TNL_CMD_GETPROTOCOLVERSION, 0, 0) != kTnlProtocolVersion)
        return Status(Error::kBadFormat, formatText("%s is not a module for this console.", name));
    if (!entry(console.window, TNL_CMD_LOAD, 0, 0))
        return Status(Error::kGeneralFailure, formatText("The module %s could not start.", name));
    console.modules.push_back({code, entry});
    return static_cast<ModuleHandle>(console.modules.size());
}

std::vector<ModuleHandle> TCon_EnumModules() {
    std::vector<ModuleHandle> handles;
    for (ModuleHandle handle = 1; handle <= console.modules.size(); ++handle) handles.push_back(handle);
    return handles;
}

ModuleHandle TCon_FindModule(std::uint16_t moduleId) {
    // Asks each module in turn, so the one loaded first wins if two give the same id.
    for (const ModuleHandle module : TCon_EnumModules())
        if (TCon_GetModuleID(module) == moduleId) return module;
    return 0;
}

std::uint16_t TCon_GetModuleID(ModuleHandle module) {
    return static_cast<std::uint16_t>(TCon_SendModuleCommand(module, TNL_CMD_GETMODULEID));
}

LRESULT TCon_SendModuleCommand(ModuleHandle module, std::uint16_t command, WPARAM wParam, LPARAM lParam) {
    // Handle 0 needs its own test, because module - 1 would otherwise index outside the list.
    if (module == 0 || module > console.modules.size()) return 0;
    return console.modules[module - 1].entry(console.window, command, wParam, lParam);
}

HWND TCon_CreateMDIChild(std::string_view className, std::string_view title, UINT flags, LPARAM parameter) {
    if (!console.window) return 0;
    // kDocumentForOtherProgram is 6, which lacks the bit of kDocumentShown (6 & 1 is 0), so such a
    // document becomes a child of the console window itself and not of the MDI client.
    const bool isShown = console.mdiClient && (flags & kDocumentShown);
    const WindowSpec spec{.className = std::string(className),
                          .text = std::string(title),
                          .parent = isShown ? console.mdiClient : console.window,
                          .parameter = parameter};
    const HWND document = isShown ? CreateMDIChild(spec) : CreateWindow(spec);
    if (document) console.documents.push_back(document);
    noteDocumentChange();
    return document;
}

LRESULT TCon_DefMDIChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A document's own procedure has to hand WM_DESTROY on to here, or its handle stays in the
    // list.
    if (message == WM_DESTROY) std::erase(console.documents, window);
    if (message == WM_DESTROY || message == WM_MDIACTIVATE || message == WM_COMMAND) noteDocumentChange();
    return DefWindowProc(window, message, wParam, lParam);
}

std::vector<HWND> TCon_GetViews() {
    return console.documents;
}

void TCon_BroadcastToViews(UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs over a copy, so a document may open or close others while it handles the message.
    for (const HWND document : TCon_GetViews()) SendMessage(document, message, wParam, lParam);
}

void TCon_SetSiteTitle(std::string_view name) {
    // The name is a temporary string that lives until SendMessage returns, so this message cannot
    // be posted instead.
    SendMessage(console.window, TCON_WM_SITETITLE, 0, toParam(std::string(name).c_str()));
}

}  // namespace tamrel
