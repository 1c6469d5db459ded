// RINSTALL: the steps of the install wizard that concern one remote site. All but the last two are
// WizardHooks. They tell of failures in the log that the control file names
// (docs/formats/wan-installation.md).
#pragma once

#include <cstdint>

#include "base/export.h"
#include "viwcust/wizard.h"

namespace tamrel {

/// Begins a site's installation, so it comes first: reads the control file, looks the site up, connects to
/// it, and makes the three directories, which it notes in the state.
TAMREL_EXPORT int REMREADWANSETUPALLFILE(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
/// Opens the status dialog. The window also gets the WizardCommands from now on.
TAMREL_EXPORT int REMDISPLAYINSTALLSTATUS(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
TAMREL_EXPORT int REMCOPYSITEDB(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
/// Writes the site's identity into the new TADMIN.CFG and TADMIN.DAT.
TAMREL_EXPORT int REMMODIFYTADMINCFG(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
TAMREL_EXPORT int REMSILENTFINDLOGINSCRIPT(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
/// Comes last, also after a failure: disconnects and posts kWizardContinueMessage, once for each site.
TAMREL_EXPORT int REMTELLINSTALLWEAREDONE(HWND window, std::uint16_t, std::uint16_t, WizardState* state);
/// The same, and then FREEVELNET.
TAMREL_EXPORT int REMSILENTEXITHOOKPROC(HWND window, std::uint16_t, std::uint16_t, WizardState* state);

/// The site's three directories as its workstations reach them. Each buffer has 260 characters.
TAMREL_EXPORT int REMMODIFYPATH(char* console, char* agents, char* site);
/// Turns a stored password into the plain one or back, which is the same thing. Answers the length.
TAMREL_EXPORT int PWED(char* text, std::uint16_t length, std::uint16_t direction);

}  // namespace tamrel
