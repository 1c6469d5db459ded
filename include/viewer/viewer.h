#pragma once

// The viewer engine as a host sees it: a child window that shows any file.
//
//     HWND viewer = 0;
//     VWRCREATE(frame, &viewer, kViewerId, 0, 0, width, height);
//     SendMessage(viewer, VWM_VIEWFILE, GlobalAddAtom(path));

#include <cstdint>

#include "base/export.h"
#include "velkrnl/version.h"
#include "viewer/errors.h"
#include "viewer/file_info.h"
#include "viewer/messages.h"
#include "window/messages.h"
#include "window/types.h"

namespace tamrel {

constexpr char kViewerClass[] = "VelVwrDspClass:7:WIN";
constexpr char kParserClass[] = "VelVwrPrsClass:7:WIN";

// ---- Windows ----

/// Makes and shows an empty viewer window. A failure is also reported to the user.
TAMREL_EXPORT ViewerStatus VWRCREATE(HWND parent, HWND* viewer, int id, int x, int y, int width, int height);
/// A host's notice that it starts (not 0) or stops using the engine.
TAMREL_EXPORT void VWRINIT(int starts);

TAMREL_EXPORT LRESULT VWRDSPWNDPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam);
TAMREL_EXPORT LRESULT VWRPRSWNDPROC(HWND parser, UINT message, WPARAM wParam, LPARAM lParam);

/// For a helper window of a host's own class.
constexpr UINT VWM_FREELIBRARIES = 1059;  ///< has no effect: plug-ins stay in memory
constexpr UINT VWM_FREEREGISTRY = 1060;   ///< forgets what the INI file said, and destroys the helper window
TAMREL_EXPORT LRESULT VWRCOMMWNDPROC(HWND helper, UINT message, WPARAM wParam, LPARAM lParam);

/// Installs `procedure` and answers it. Given null, installs VWRDSPWNDPROC and answers the procedure that
/// this replaced, or null when it was there already.
TAMREL_EXPORT WNDPROC VWRSUBCLASSOLDVWR(HWND viewer, WNDPROC procedure);

/// Sends a message to every viewer window inside `parent`. Answers 0.
TAMREL_EXPORT int VWRBROADCASTMSG(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
/// The same for one window, if it is a viewer window. Answers true.
TAMREL_EXPORT bool VWRCHILDENUMPROC(HWND window, const MSG* message);

/// See checkVersion. The engine first makes the same check of its companions.
TAMREL_EXPORT int VELVWRCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);
TAMREL_EXPORT int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);

// ---- Menus and dialogs ----

/// Enables and checks the ViewerCommand items of the frame's menu. Answers 0 when the frame has no menu.
TAMREL_EXPORT int VWRENABLEMENUITEMS(HWND frame, HWND viewer);
/// Shows the viewer's pop-up menu at a point of its client area; the command goes to `owner`. Answers 0.
TAMREL_EXPORT int VWRPOPUPMENU(HWND viewer, HWND owner, const Point* point);
/// Lets the user choose the parser for files of an unknown type.
TAMREL_EXPORT ViewerStatus VWRSETDEFAULTPRS(HWND owner);

constexpr std::uint32_t kCustomizeToolbar = 0x1;
constexpr std::uint32_t kCustomizeDefaultViewer = 0x4;
constexpr std::uint32_t kCustomizeCurrentViewer = 0x8;
TAMREL_EXPORT ViewerStatus VWRCUSTOMIZE(HWND owner, HWND viewer, std::uint32_t pages);

/// The state of a dialog or page that chooses a parser. Its atoms are the caller's to delete.
struct VWRPARSERSEL {
    enum Kind : std::uint16_t { kCurrent = 1, kDefault = 2 };
    enum Control { kList = 101, kListLabel = 103, kExplanation = 104 };

    HWND viewer = 0;
    ATOM chosen = 0;  ///< stays 0 when nothing changed
    ATOM current = 0;
    Kind kind = kCurrent;
    bool inSheet = false;
};

/// The procedure of such a dialog. The lParam of WM_INITDIALOG is its VWRPARSERSEL. Answers 1 when it acted.
TAMREL_EXPORT LRESULT VWRPARSERSELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Idle work ----

/// A window's wish for a VWM_IDLETICK now and then. A slot is known by its window and task.
struct VWRIDLESLOT {
    std::uint16_t size = 22;
    bool active = false;         ///< the engine's
    std::uint32_t lastTick = 0;  ///< the engine's
    HWND window = 0;
    std::int32_t task = 0;       ///< the id of the process
    std::uint32_t interval = 0;  ///< milliseconds
    bool oneShot = false;
    LPARAM value = 0;
};

/// For a host's message loop, with the message that it took last. When nothing waits, sends the ticks that
/// are due. Answers 1 when there was one.
TAMREL_EXPORT int VWRBACKGROUND(const MSG* last);

}  // namespace tamrel
