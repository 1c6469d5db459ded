#include "editing/messages.h"

#include "base/format.h"
#include "tefhelp/help.h"
#include "window/message_box.h"

namespace tamrel::tefsite {
namespace {

constexpr HelpTableEntry kTopics[] = {
    {kFrameDialog, 0x5020},    {kNewSiteDialog, 0x5016}, {kGeneralPage, 0x501D},
    {kConnectPage, 0x5017},    {kSecurityPage, 0x5018},  {kDataPage, 0x5019},
    {kScheduleDialog, 0x501B}, {kServersPage, 0x501C},   {kNetworkTypeDialog, 0x5021},
    {kTimeZoneDialog, 0x5022},
};

HelpData helpFor(HWND owner, DialogId dialog) {
    return {"SITEMGR.HLP", owner, kTopics, dialog};
}

}  // namespace

void warn(HWND owner, std::string_view text) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(owner, text, kCaption, MB_ICONEXCLAMATION);
}

void reportError(HWND owner, InternalError error, std::string_view text) {
    warn(owner, formatText("%s (%d)", text, error));
}

bool ask(HWND owner, std::string_view question, std::string_view caption) {
    return MessageBox(owner, question, caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool succeeded(HWND owner, SiteStatus status) {
    if (status != kSiteOk)
        warn(owner, formatText("Unable to save the changes to the site database. (%X)", status));
    return status == kSiteOk;
}

void setHelpContext(DialogId dialog) {
    THelp_Command(helpFor(0, dialog), HelpCommand::kSetDialog);
}

void showHelp(HWND owner, DialogId dialog) {
    THelp_Command(helpFor(owner, dialog), HelpCommand::kShowDialog);
}

}  // namespace tamrel::tefsite
