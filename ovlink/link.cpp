// The link's menu entries, and its answers to OpenView.

#include "link.h"

#include <cstdlib>

#include "base/format.h"
#include "base/module.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "hidden_console.h"
#include "openview/openview.h"
#include "window/message_box.h"

namespace tamrel::ovlink {
namespace {

enum Command { kStartProgram = 357, kContextLink = 358, kObjectLink = 359 };

constexpr const char* kErrorCaption = "HP OpenView Error";
constexpr const char* kCascadeHelp = "Tamrel Administrator for Networks Options";
constexpr const char* kStartHelp = "Launch Tamrel Administrator Program";
constexpr const char* kLinkHelp = "Context Launch Tamrel Administrator Program";
constexpr const char* kSelectComputer = "You must select a personal computer";
constexpr const char* kNoIdentification = "No HP OpenView network identification was found for this device";

constexpr const char* kConsoleProgram = "tamrel-console";
constexpr std::string_view kVersion = "OVTAN\t2.00";
constexpr std::size_t kVersionBlockSize = 64;

/// For the callback, which has no argument to carry it.
HiddenConsole* console = nullptr;

bool registerMenus() {
    if (!Ov_AddMenuItem(kOvObjectMenu, {"Tamrel Administrator Link", kObjectLink, kOvForSelection,
                                        kOvPersonalComputer, kLinkHelp}))
        return false;
    const std::optional<int> cascade = Ov_AddCascade(kOvTopLevelMenu, "&Tamrel Administrator", kCascadeHelp);
    return cascade &&
           Ov_AddMenuItem(*cascade, {"&Start Program", kStartProgram, kOvAlways, kOvAnyObject, kStartHelp}) &&
           Ov_AddMenuItem(*cascade,
                          {"Context &Link", kContextLink, kOvForSelection, kOvPersonalComputer, kLinkHelp});
}

Status startConsole() {
    const WaitCursor wait;
    TAMREL_ASSIGN(const HostPath program, findInstalledProgram(kConsoleProgram));
    return Process::start({.program = program}).status();
}

/// The network's eight digits and the node's twelve, without the separator between them.
std::string workstationKey(std::string identification) {
    constexpr std::size_t kSeparatorPlace = 8;
    constexpr std::size_t kKeyLength = 20;
    if (identification.size() > kSeparatorPlace) identification.erase(kSeparatorPlace, 1);
    return identification.substr(0, kKeyLength);
}

void enableOpenView(HWND application, bool enable) {
    EnableWindow(GetParent(GetParent(application)), enable);
    for (const HWND window : GetChildWindows(0))
        if (IsWindowOfClass(window, kOvMapClass)) EnableWindow(window, enable);
}

void showSelection(HWND window) {
    const WaitCursor wait;
    const std::optional<OvObject> object = Ov_FirstSelectedObject();
    if (!object || object->type != kOvPersonalComputer) {
        MessageBox(window, kSelectComputer, kCaption);
    } else if (object->identification.empty()) {
        MessageBox(window, kNoIdentification, kCaption);
    } else {
        enableOpenView(window, false);
        console->showWorkstation(workstationKey(object->identification));
        enableOpenView(window, true);
    }
}

void runCommand(HWND window, WPARAM command) {
    if (command == kContextLink || command == kObjectLink) showSelection(window);
    if (command != kStartProgram) return;
    if (const Status status = startConsole(); !status.ok())
        MessageBox(window, status.message(), kCaption, MB_ICONEXCLAMATION);
}

void leave() {
    Ov_End();
    SendMessage(console->handle(), WM_CLOSE);
}

LRESULT OvLinkCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kOvMenuCommand: runCommand(window, wParam); return 0;
    case kOvVersionQuery: return Ov_ShareBlock(ByteWriter().text(kVersion).padTo(kVersionBlockSize).view());
    case kOvExitQuery: return 1;
    case kOvExit:
        if (wParam != 0) leave();
        return 0;
    case kOvNotice: return 0;
    default: return Ov_DefaultProc(window, message, wParam, lParam);
    }
}

}  // namespace

int runLink(std::string_view commandLine) {
    if (FindWindow(HiddenConsole::kClassName)) {
        MessageBeep();
        return EXIT_SUCCESS;
    }
    if (const Result<HWND> started = Ov_Start(OvLinkCallback, commandLine); !started) {
        Ov_InitComplete(kOvInitFailed);
        MessageBox(GetFocus(), started.status().message(), kErrorCaption);
        return EXIT_FAILURE;
    }
    HiddenConsole hiddenConsole;
    console = &hiddenConsole;
    const ScopeExit end([] {
        Ov_End();
        console = nullptr;
    });

    const Status ready = registerMenus()
                             ? hiddenConsole.connect()
                             : Status(Error::kGeneralFailure, "OpenView refused the menu entries.");
    Ov_InitComplete(ready.ok() ? kOvInitSucceeded : kOvInitFailed);
    if (ready.ok()) return RunMessageLoop();
    printErrorLine("ovtan: " + ready.message());
    return EXIT_FAILURE;
}

}  // namespace tamrel::ovlink
