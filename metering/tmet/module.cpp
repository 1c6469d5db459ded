#include "module.h"

#include "base/drives.h"
#include "base/format.h"
#include "base/path.h"
#include "tconapi/console.h"
#include "tnl/answers.h"
#include "vellsl/vellsl.h"
#include "velutil/message.h"

namespace tamrel::tmet {
namespace {

enum StringId : std::uint16_t {
    kMenuHint = 1075,
    kOpenHint,
    kConfigureHint,
    kUsersOfProductHint,
    kUsersOfAllHint,
    kLogOfProductHint,
    kLogOfAllHint,
    kChartHint,
    kDetailHint,
    kReleaseHint,
    kClearLogHint,
};
constexpr StringEntry kEntries[] = {
    {kMenuHint, "License Metering menu"},
    {kOpenHint, "Open License Metering"},
    {kConfigureHint, "Configure License Metering"},
    {kUsersOfProductHint, "View current users of selected product"},
    {kUsersOfAllHint, "View current users of all products"},
    {kLogOfProductHint, "View log of selected product"},
    {kLogOfAllHint, "View log of all products"},
    {kChartHint, "Display license usage chart"},
    {kDetailHint, "Display details of selected item"},
    {kReleaseHint, "Release license for product"},
    {kClearLogHint, "Clear the metering log file"},
};
constexpr StringTable kStrings{kEntries};

constexpr std::uint16_t inConsole(int command) {
    return static_cast<std::uint16_t>(kTnlDocumentCommandBase + command);
}

constexpr TNL_MENUHELP kMenuHelp[] = {
    {kTnlOpenCommand, kOpenHint},
    {kTnlConfigureCommand, kConfigureHint},
    {inConsole(0), kMenuHint},
    {inConsole(kUsersOfProduct), kUsersOfProductHint},
    {inConsole(kUsersOfAll), kUsersOfAllHint},
    {inConsole(kLogOfProduct), kLogOfProductHint},
    {inConsole(kLogOfAll), kLogOfAllHint},
    {inConsole(kChart), kChartHint},
    {inConsole(kDetail), kDetailHint},
    {inConsole(kRelease), kReleaseHint},
    {inConsole(kClearLog), kClearLogHint},
    {},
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

std::optional<std::string> damagedFileOf(const std::string& path) {
    const LsStart start((isUsageLog(path) ? partnerOf(path) : path).c_str());
    return damagedMeterFile();
}

}  // namespace

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

std::string typedPath(std::string_view text) {
    const std::string path(trim(text));
    if (!path.starts_with('/')) return path;
    // The field has changed the path's case, which a drive's root must match. Looking it up restores that.
    const std::string onAnyDrive = pathFromArgument(ansiToUtf8(path)).valueOr(path);
    const Result<HostPath> asOnDisk = toHostPath(onAnyDrive);
    return asOnDisk ? toDosPath(*asOnDisk).valueOr(onAnyDrive) : onAnyDrive;
}

bool isLicenseDatabase(std::string_view path) {
    return equalIgnoringCase(extensionOf(path), "LIC");
}

bool isUsageLog(std::string_view path) {
    return equalIgnoringCase(extensionOf(path), "LOG");
}

std::string partnerOf(const std::string& path) {
    return joinPath(directoryOf(path), isUsageLog(path) ? kLicenseDatabaseFile : kUsageLogFile);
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
    return answerMenuHelpWith(instance, kMenuHelp, kStrings);
}

void reportFailure(std::string_view text) {
    MessageBeep(MB_ICONEXCLAMATION);
    Util_MsgBoxFormat(TCon_GetMainWindow(), "%s", kCaption, MB_ICONEXCLAMATION, text);
}

void reportFailureOn(const std::string& database, std::string_view text) {
    const std::optional<std::string> damaged = damagedFileOf(database);
    if (!damaged) return reportFailure(text);
    reportFailure(formatText("%s\r%s is damaged. Mend it with \"tamrel db rebuild\".", text, *damaged));
}

const TNL_HELPFILE& helpFile() {
    return kHelpFile;
}

}  // namespace tamrel::tmet
