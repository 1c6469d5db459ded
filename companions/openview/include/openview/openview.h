// What the link needs of HP OpenView. This stand-in has no maps: it plays a script, and prints what its
// application does. docs/openview.md describes both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/export.h"
#include "base/status.h"
#include "window/types.h"

namespace tamrel {

/// What OpenView sends to an application's callback.
enum OvMessage : UINT {
    kOvMenuCommand = 1124,   ///< wParam: the command.
    kOvVersionQuery = 1125,  ///< Answers a block of Ov_ShareBlock: name, tab, version, two NULs.
    kOvExitQuery = 1136,     ///< Answers nonzero to agree.
    kOvExit = 1137,          ///< wParam: nonzero if OpenView really ends.
    kOvNotice = 1625,
};

constexpr int kOvInitSucceeded = 0;
constexpr int kOvInitFailed = 212;

/// The class of the top-level windows that show maps.
constexpr const char* kOvMapClass = "topology";

// Start and end.

/// Gives the application's window in OpenView, whose parent's parent is the frame. The command line names the
/// script.
TAMREL_API Result<HWND> Ov_Start(WNDPROC callback, std::string_view commandLine);
/// After kOvInitSucceeded, the callback gets its messages from the program's message loop.
TAMREL_API void Ov_InitComplete(int code);
/// For the messages that a callback does not answer.
TAMREL_API LRESULT Ov_DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Destroys OpenView's windows. The callback is not called again.
TAMREL_API void Ov_End();

/// Hands bytes over to OpenView, and gives their handle.
TAMREL_API std::uint16_t Ov_ShareBlock(ByteView bytes);

// Menus.

constexpr int kOvTopLevelMenu = -1;
constexpr int kOvObjectMenu = 0xFFF1;
constexpr int kOvAnyObject = -1;
constexpr int kOvPersonalComputer = 4907;

enum OvMenuFlags { kOvAlways = 2, kOvForSelection = 3 };

struct OvMenuItem {
    std::string_view label;
    int command = 0;
    OvMenuFlags flags = kOvAlways;
    int objectType = kOvAnyObject;
    std::string_view help;
};

[[nodiscard]] TAMREL_API bool Ov_AddMenuItem(int menu, const OvMenuItem& item);
/// Gives the new menu's number.
TAMREL_API std::optional<int> Ov_AddCascade(int menu, std::string_view label, std::string_view help);

// The selection.

struct OvObject {
    int type = 0;
    std::string identification;  ///< Such as "0000002A.0080C7123456"; empty if OpenView has none.
};

TAMREL_API std::optional<OvObject> Ov_FirstSelectedObject();

}  // namespace tamrel
