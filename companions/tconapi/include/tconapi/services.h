#pragma once

// What the console does for a module's dialogs: help, file choice and printing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "tnl/module.h"
#include "window/choosers.h"
#include "window/font.h"
#include "window/printer.h"

namespace tamrel {

/// A context that the table lacks stands for the help file as a whole.
TAMREL_API void TCon_SetHelpContext(const TNL_HELPFILE& help, std::uint16_t context);
TAMREL_API void TCon_ShowHelp(const TNL_HELPFILE& help, HWND owner, std::uint16_t context);
inline void TCon_SetHelpFile(const TNL_HELPFILE& help) {
    TCon_SetHelpContext(help, 0);
}

/// Lets the user choose a file, starting at `current` or in the data directory. The answer is in the form
/// of TCon_PathToStore.
TAMREL_API std::optional<std::string> TCon_SelectFile(HWND owner, std::string_view title,
                                                      std::vector<FileType> types,
                                                      std::string_view current = {});

/// Asks which printer to use, offering the one used last. Null if the user cancels, or, after a message, if
/// the printer cannot be used.
TAMREL_API std::unique_ptr<Printer> TCon_GetPrintSetup(HWND owner);

TAMREL_API Font TCon_GetPrintFont();
TAMREL_API Font TCon_GetPrintHeaderFont();
TAMREL_API Font TCon_GetPrintTitleFont();

}  // namespace tamrel
