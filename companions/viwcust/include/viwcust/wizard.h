// VIWCUST: what the install wizard shares with its hook libraries. The wizard itself is hosts/batchins.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/export.h"
#include "base/text.h"
#include "window/types.h"

namespace tamrel {

/// The part of the wizard's state that hooks use. Texts are ANSI.
struct WizardState {
    using Path = FixedText<265>;

    Path controlDirectory;  ///< Holds kWizardControlFile.
    // The directories of the new installation.
    Path consoleDirectory;
    Path agentsDirectory;
    Path dataDirectory;
    bool isLoginScriptKnown = false;
    bool isLoginScriptChosen = false;
    bool mayChangeLoginScript = false;
    bool hasSucceeded = false;
    Path loginScript;
};

/// Answers 1 when its step is done, and 0 when it failed. The two words are not used.
using WizardHook = int(HWND window, std::uint16_t, std::uint16_t, WizardState* state);

constexpr std::string_view kWizardControlFile = "onesite.inf";
/// The registered message that lets the wizard go on to the next site.
constexpr std::string_view kWizardContinueMessage = "VIWContinueInstall";

/// Commands to the wizard's window, around a step of unknown length.
enum WizardCommand { kWizardBeginWait = 505, kWizardEndWait = 506 };

/// Ends the use of the network layer that the wizard began for a site. It needs none of its arguments.
TAMREL_EXPORT int FREEVELNET(HWND window, std::uint16_t, std::uint16_t, WizardState* state);

}  // namespace tamrel
