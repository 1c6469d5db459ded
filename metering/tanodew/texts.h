/*
 * Holds the caption and the texts that the agent shows to the user, and a table that pairs the
 * module name of each other agent with the text that reports it. The tests compare several of
 * these word for word, some with copies of their own, so a changed wording has to be changed there
 * too.
 */
#pragma once

#include <string_view>

namespace tamrel::tanodew {

inline constexpr std::string_view kCaption = "Tamrel License Metering";
inline constexpr std::string_view kNoSettingsText = "Unable to find configuration file TADMIN.DAT";
inline constexpr std::string_view kCannotInstallText = "Unable to install Windows metering agent";
inline constexpr std::string_view kNoSiteIdText = "Site ID is not set";
inline constexpr std::string_view kUpgradeText =
    "A Tamrel Administrator system upgrade is in progress.  The system will be available once your "
    "administrator has finished the upgrade and run the console for the first time.";

/// The other metering agents, beside which this one does not run.
struct RivalAgent {
    std::string_view module;
    std::string_view text;
};
inline constexpr RivalAgent kRivalAgents[] = {
    {"TANODE95", "Windows Metering Agent TANODE95.EXE is currently running"},
    {"TAMETERW", "Windows Metering Agent TAMETERW.EXE is currently running"},
};

}  // namespace tamrel::tanodew
