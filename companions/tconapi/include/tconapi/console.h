#pragma once

// TCONAPI: how modules and their libraries reach the console and each other. A process has one console at
// most. The directories and settings are the site's, and serve without one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/status.h"
#include "tnl/document.h"
#include "tnl/module.h"
#include "window/types.h"

namespace tamrel {

// ---- Hosting ----

/// Makes a window the console. Documents go into its MDI client, if it has one, and are hidden otherwise.
TAMREL_API void TCon_RegisterConsole(HWND console, HWND mdiClient = 0);
/// Destroys the documents and unloads the modules.
TAMREL_API void TCon_CloseConsole();
TAMREL_API void TCon_UnregisterConsole();

/// Posted to the console when what its documents can do may have changed.
constexpr UINT TCON_WM_DOCUMENTCHANGED = 3100;
/// Sent to the console when the site has a new name. lParam: the name.
constexpr UINT TCON_WM_SITETITLE = 3101;

/// 0 without a console.
TAMREL_API HWND TCon_GetMainWindow();
/// The console, if the window lies in it or is owned by it.
TAMREL_API HWND TCon_GetConsoleWindow(HWND window);
TAMREL_API HWND TCon_GetMDIClient();

// ---- Modules ----

/// 0 means none.
using ModuleHandle = std::uint16_t;

/// Loads an installed module and sends it TNL_CMD_LOAD. A module that is loaded keeps its handle.
TAMREL_API Result<ModuleHandle> TCon_LoadModule(std::string_view name);
/// In the order of loading.
TAMREL_API std::vector<ModuleHandle> TCon_EnumModules();
TAMREL_API ModuleHandle TCon_FindModule(std::uint16_t moduleId);
TAMREL_API std::uint16_t TCon_GetModuleID(ModuleHandle module);
/// The module's answer; 0 if no module has the handle.
TAMREL_API LRESULT TCon_SendModuleCommand(ModuleHandle module, std::uint16_t command, WPARAM wParam = 0,
                                          LPARAM lParam = 0);

// ---- Documents ----

constexpr UINT kDocumentShown = 1;
constexpr UINT kDocumentForOtherProgram = 6;  ///< Hidden.

/// 0 on failure, or without a console.
TAMREL_API HWND TCon_CreateMDIChild(std::string_view className, std::string_view title,
                                    UINT flags = kDocumentShown, LPARAM parameter = 0);
/// The procedure of a document's class, or what its own procedure hands messages on to.
TAMREL_API LRESULT TCon_DefMDIChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// In the order of their opening.
TAMREL_API std::vector<HWND> TCon_GetViews();
/// Sends a message to every document.
TAMREL_API void TCon_BroadcastToViews(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// ---- The site ----

/// The shared databases.
TAMREL_API std::string TCon_GetDataDir();
/// TADMIN.CFG, and the field and filter files.
TAMREL_API std::string TCon_GetProgramDir();
/// The installation's templates of new files.
TAMREL_API std::string TCon_GetTemplateDir();
TAMREL_API std::string TCon_GetSiteID();
/// Shows the site's new name (ANSI) in the console's title.
TAMREL_API void TCon_SetSiteTitle(std::string_view name);

/// Values in TADMIN.CFG.
TAMREL_API std::int32_t TCon_GetProfileInt(std::string_view section, std::string_view key,
                                           std::int32_t fallback);
TAMREL_API Status TCon_WriteProfileInt(std::string_view section, std::string_view key, std::int32_t value);
TAMREL_API Status TCon_WriteProfileString(std::string_view section, std::string_view key,
                                          std::string_view text);

/// [Console] UseUNCPaths, on by default.
TAMREL_API bool TCon_UseUNCPaths();
/// The path as it is to be stored: in UNC form, if that is wanted and it has one.
TAMREL_API std::string TCon_PathToStore(std::string_view path);

}  // namespace tamrel
