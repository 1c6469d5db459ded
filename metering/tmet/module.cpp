#include "module.h"

#include "tconapi/console.h"
#include "velutil/message.h"

namespace tamrel::tmet {
namespace {

constexpr StringEntry kEntries[] = {
    {1075, "License Metering menu"},
    {1076, "Open License Metering"},
    {1077, "Configure License Metering"},
    {1078, "View current users of selected product"},
    {1079, "View current users of all products"},
    {1080, "View log of selected product"},
    {1081, "View log of all products"},
    {1082, "Display license usage chart"},
    {1083, "Display details of selected item"},
    {1084, "Release license for product"},
    {1085, "Clear the metering log file"},
};
constexpr StringTable kStrings{kEntries};

constexpr std::uint16_t inConsole(int command) {
    return static_cast<std::uint16_t>(kTnlDocumentCommandBase + command);
}

constexpr TNL_MENUHELP kMenuHelp[] = {
    {kTnlOpenCommand, 1076},        {kTnlConfigureCommand, 1077},
    {inConsole(0), 1075},           {inConsole(kUsersOfProduct), 1078},
    {inConsole(kUsersOfAll), 1079}, {inConsole(kLogOfProduct), 1080},
    {inConsole(kLogOfAll), 1081},   {inConsole(kChart), 1082},
    {inConsole(kDetail), 1083},     {inConsole(kRelease), 1084},
    {inConsole(kClearLog), 1085},   {},
};

/// A context's topic has the context's own number.
template <HelpContext... contexts>
constexpr TNL_HELPCONTEXT kTopicsOf[] = {{contexts, contexts}..., {}};

constexpr TNL_HELPFILE kHelpFile{
    "TMET.HLP", kTopicsOf<kHelpProductLicense, kHelpCurrentUser, kHelpLogEntry, kHelpGeneralPage,
                          kHelpMessagesPage, kHelpAdvancedPage, kHelpLogOptions, kHelpSummaryPage,
                          kHelpLicenseKind, kHelpSuiteLicense, kHelpBrowse, kHelpAuthorizedUsers,
                          kHelpLicensedUsers, kHelpLicensedMachines, kHelpLogWindow, kHelpUsersWindow,
                          kHelpOpenCommand, kHelpConfigureCommand, kHelpLicenseWindow, kHelpSuiteComponents>};

}  // namespace

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

void fillMenu(Menu& menu) {
    menu.add(kUsersOfProduct, "Current &Users of Selected Product")
        .add(kUsersOfAll, "Current Users of &All Products")
        .addSeparator()
        .add(kLogOfProduct, "&Log of Selected Product...")
        .add(kLogOfAll, "L&og of All Products...")
        .add(kSummaryOfProduct, "&Summary of Selected Product")
        .add(kChart, "Usage &Chart")
        .addSeparator()
        .add(kDetail, "&Detail...")
        .add(kDelete, "D&elete")
        .add(kRelease, "&Release License")
        .add(kClearLog, "Clear Log &File");
}

LRESULT answerMenuHelp(LPARAM instance) {
    if (instance) *fromParam<TnlInstance>(instance) = &kStrings;
    return toParam(kMenuHelp);
}

void reportFailure(std::string_view text) {
    MessageBeep(MB_ICONEXCLAMATION);
    Util_MsgBoxFormat(TCon_GetMainWindow(), "%s", kCaption, MB_ICONEXCLAMATION, text);
}

const TNL_HELPFILE& helpFile() {
    return kHelpFile;
}

}  // namespace tamrel::tmet
