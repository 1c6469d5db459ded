// What all of the module shares: its state, its help, and its way of asking and complaining.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tautil/busy_mark.h"
#include "tconapi/services.h"
#include "tnl/module.h"
#include "window/dialog.h"
#include "window/menu.h"

namespace tamrel::tmet {

constexpr std::string_view kCaption = "License Metering";
constexpr std::string_view kAreYouSure = "Are You Sure?";
constexpr std::string_view kCannotCreate = "Unable to create database.";
constexpr std::string_view kCannotOpen = "Unable to open database.";
constexpr std::string_view kCannotRead = "Unable to read record.";
constexpr std::string_view kCannotDelete = "Unable to delete record.";

/// Of the "Metering" menu and of the windows' buttons.
enum Command {
    kUsersOfProduct = 10,
    kUsersOfAll,
    kLogOfProduct,
    kLogOfAll,
    kChart,
    kDetail,
    kRelease,
    kClearLog,
    kSummaryOfProduct,
    kTable = 100,
    kAdd,
    kModify,
    kDelete,
    kFields,
    kQuery,
    kRefresh,
};

/// What the module keeps from its load to its unload; a new load starts afresh.
struct ModuleState {
    int useCount = 0;
    std::optional<Menu> menu;
    BusyMark busy;
    bool areLicenseOptionsExpanded = false;  ///< As the user left them, for the next licence dialog.
};
ModuleState& moduleState();

/// What the user has typed as a path. A host path, which no workstation would recognise, becomes a DOS path.
std::string typedPath(std::string_view text);
bool isLicenseDatabase(std::string_view path);
bool isUsageLog(std::string_view path);
/// The log that is opened together with a licence database, or the other way round.
std::string partnerOf(const std::string& path);

void fillMenu(Menu& menu);
/// The answer to TNL_CMD_HELP and TNL_WM_GETMENUHELP.
LRESULT answerMenuHelp(LPARAM instance);

/// Beeps and says what has failed.
void reportFailure(std::string_view text);
/// For work on a licence database or a usage log. If either of the pair needs a rebuild, it says which.
void reportFailureOn(const std::string& database, std::string_view text);

enum HelpContext : std::uint16_t {
    kHelpProductLicense = 200,
    kHelpCurrentUser = 201,
    kHelpLogEntry = 203,
    kHelpGeneralPage = 204,
    kHelpMessagesPage = 205,
    kHelpAdvancedPage = 206,
    kHelpLogOptions = 207,
    kHelpSummaryPage = 210,
    kHelpLicenseKind = 215,
    kHelpSuiteLicense = 216,
    kHelpBrowse = 220,
    kHelpAuthorizedUsers = 221,
    kHelpLicensedUsers = 222,
    kHelpLicensedMachines = 223,
    kHelpLogWindow = 251,
    kHelpUsersWindow = 252,
    kHelpOpenCommand = 5001,
    kHelpConfigureCommand = 5002,
    kHelpLicenseWindow = 5003,
    kHelpSuiteComponents = 20220,
};
const TNL_HELPFILE& helpFile();

/// A dialog or page with a help context.
template <class Base>
class WithHelp : public Base {
protected:
    template <class... Arguments>
    explicit WithHelp(HelpContext context, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), context_(context) {}

    void onActivate() override { TCon_SetHelpContext(helpFile(), context_); }
    void onHelp() override { TCon_ShowHelp(helpFile(), this->handle(), context_); }

private:
    HelpContext context_;
};
using MeterDialog = WithHelp<Dialog>;

}  // namespace tamrel::tmet
