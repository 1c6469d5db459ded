#pragma once

#include <cstdint>

#include "tefhelp/help.h"
#include "window/dialog.h"

namespace tamrel::wansetup {

enum HelpContext : std::uint16_t {
    kProductHelp = 20512,
    kSitesHelp = 20516,
    kFirstDiskHelp = 20517,
    kModuleHelp = 20520,
    kNextDiskHelp = 20521,
};

const HelpData& setHelpContext(HWND window, std::uint16_t context);
/// Sets the context and gives the answer to TNL_CMD_HELP or TNL_WM_GETMENUHELP.
LRESULT answerMenuHelp(HWND window, HelpContext context, LPARAM instance);
/// The same for TNL_WM_GETHELPFILE.
LRESULT answerHelpFile(HWND window, HelpContext context, LPARAM helpFile);

class HelpedDialog : public Dialog {
protected:
    HelpedDialog(DialogTemplate layout, HelpContext context) : Dialog(std::move(layout)), context_(context) {}

private:
    void onActivate() override { setHelpContext(handle(), context_); }
    void onHelp() override { THelp_Command(setHelpContext(handle(), context_), HelpCommand::kShowContext); }

    HelpContext context_;
};

}  // namespace tamrel::wansetup
