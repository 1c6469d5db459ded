#include "help.h"

#include "texts.h"
#include "tnl/answers.h"

namespace tamrel::wansetup {
namespace {

constexpr const char* kHelpFile = "SITEMGR.HLP";
constexpr TNL_MENUHELP kMenuHints[] = {
    {kTnlOpenCommand, kOpenHint}, {kTnlConfigureCommand, kConfigureHint}, {}};

}  // namespace

const HelpData& setHelpContext(HWND window, std::uint16_t context) {
    static HelpData help;
    help = {.file = kHelpFile, .window = window, .context = context};
    THelp_Command(help, HelpCommand::kSetContext);
    return help;
}

LRESULT answerMenuHelp(HWND window, HelpContext context, LPARAM instance) {
    setHelpContext(window, context);
    return answerMenuHelpWith(instance, kMenuHints, kStrings);
}

LRESULT answerHelpFile(HWND window, HelpContext context, LPARAM helpFile) {
    if (helpFile) *fromParam<TNL_HELPFILE>(helpFile) = {.file = kHelpFile};
    return toParam(&setHelpContext(window, context));
}

}  // namespace tamrel::wansetup
