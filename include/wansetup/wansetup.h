// WANSETUP: the console module that installs a product at remote sites. The console needs only
// TNL_COMMANDPROC; the rest serves between the module's load and its unload. Unless a comment says otherwise,
// an answer is 1 for success and 0 for a failure, which the user has been told of.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "tefhelp/help.h"
#include "tnl/module.h"

namespace tamrel {

TAMREL_EXPORT LRESULT TNL_COMMANDPROC(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam);

// ---- The job ----

/// Starts the job file afresh, with the time of a scheduled job, the product and the pending sites.
TAMREL_EXPORT int SUP_OPEN_WANSETUP_INF();
TAMREL_EXPORT int SUP_ADDGENERAL_WANSETUP_INF();
/// The first begins a site's section, and the second adds to it.
TAMREL_EXPORT int SUP_ADDSITE_WANSETUP_INF(const char* siteId);
TAMREL_EXPORT int SUP_ADDSITEDESC_WANSETUP_INF(const char* siteName);
/// Answers whether the job is to run, now or later.
TAMREL_EXPORT int SUP_CLOSE_WANSETUP_INF();
/// A scheduled job is left to CHECKDELAYEDRUN.
TAMREL_EXPORT int SUP_RUN_BATCHINS();
TAMREL_EXPORT void CHECKDELAYEDRUN();
/// Asks when to install. Answers IDOK for a scheduled job, IDCANCEL, or 23 for now.
TAMREL_EXPORT int SUP_SET_TIME_WANSETUP_INF(std::uint32_t siteCount, HWND owner);

// ---- Product disks ----

constexpr std::size_t kWanSourcePathSize = 256;

TAMREL_EXPORT int SUPGETDISKDIRPATH(char* buffer, std::uint16_t size);
/// Copies a product's disks, asking for one after the other. Only success replaces an earlier copy.
TAMREL_EXPORT int SUP_PREPAREDISKSDIRECTORY(const char* productCode, const char* source, HWND owner);
/// Both let the user change a path of kWanSourcePathSize characters, and answer IDOK or IDCANCEL.
TAMREL_EXPORT int COPYFIRSTPRODUCT(HWND owner, char* path);
TAMREL_EXPORT int COPYANOTHERPRODUCT(HWND owner, char* path);
/// Fills a path field from the directory chooser.
TAMREL_EXPORT void BROWSEFORDIR(HWND dialog, int control);

// ---- The window of sites ----

TAMREL_EXPORT int SUP_MDIINIT();
TAMREL_EXPORT int SUP_MDIDONE();
TAMREL_EXPORT int SUP_MDIEXECUTE(HWND console, const char* siteDatabase);

// ---- Utilities ----

/// Makes a help context the current one. The record is the module's, and changes with the next call.
TAMREL_EXPORT const HelpData* INITSSHELP(HWND window, std::uint16_t context);
TAMREL_EXPORT TnlInstance SUP_LIBINSTANCE();
/// Answers the length that was stored.
TAMREL_EXPORT int SUP_LOADSTRING(std::uint16_t id, char* buffer, std::uint16_t size);
/// Shows a string of the module, with its printf arguments, as an error.
TAMREL_EXPORT void SUP_UTILERROR(unsigned id, ...);
/// Puts the name of a file that the user chooses among `patterns`, in lower case, into a control and `out`.
/// 0 also when the user cancels.
TAMREL_EXPORT int SUP_UTILBROWSE(HWND dialog, int control, std::uint16_t titleId, bool asUnc, char* out,
                                 std::uint16_t size, const char* patterns);
/// Appends a copy of the item and a zero byte. Answers 0, or -1 for a missing argument.
TAMREL_EXPORT int SUP_LISTITEMADD(std::vector<Bytes>* list, const void* item, std::uint16_t size);

}  // namespace tamrel
