/*
 * Links the library's dialogs to one help file, through a table that pairs each help context with
 * a number in it. A dialog sets its context when activated and passes the same one when help is
 * requested.
 */
#include "library_dialog.h"

#include "tconapi/services.h"

namespace tamrel::swinv {
namespace {

constexpr TNL_HELPCONTEXT kHelpContexts[] = {
    {kBrowserHelp, 20033},
    {kPublisherListHelp, 20042},
    {kPublisherEditorHelp, 20043},
    {kApplicationListHelp, 20040},
    {kApplicationEditorHelp, 20041},
    {kPrintHelp, 20207},
    {},
};
constexpr TNL_HELPFILE kHelpFile{"TINV.HLP", kHelpContexts};

}  // namespace

void showHelp(HWND owner, HelpContext context) {
    TCon_ShowHelp(kHelpFile, owner, context);
}

void LibraryDialog::onActivate() {
    TCon_SetHelpContext(kHelpFile, help_);
}

LRESULT LibraryDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_QUERYENDSESSION) return Dialog::onMessage(message, wParam, lParam);
    // Zero answers WM_QUERYENDSESSION with a refusal, so the dialog comes to the top to show what
    // holds the session open.
    BringWindowToTop(handle());
    return 0;
}

}  // namespace tamrel::swinv
