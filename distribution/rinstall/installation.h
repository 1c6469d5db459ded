#pragma once

#include <optional>
#include <string>

#include "base/ini_file.h"
#include "install_log.h"
#include "site_connection.h"
#include "status_dialog.h"
#include "tefsite/site_list.h"
#include "viwcust/wizard.h"

namespace tamrel::rinstall {

/// The installation at one site. A step that answers false has logged why.
class Installation {
public:
    bool begin(WizardState& state);
    void showStatus(HWND owner);
    bool copySiteDatabase(const WizardState& state) const;
    bool recordIdentity(const WizardState& state) const;
    void handOverLoginScript(WizardState& state) const;
    /// Only the first call does anything.
    void finish(bool hasSucceeded);

    std::string dataPath() const { return site_.dataPath(); }
    std::string consolePath() const;
    std::string agentsPath() const;

private:
    Status readControlFile(const IniFile& control);
    Status lookUpSite(WizardState& state);
    Status prepareDirectories(WizardState& state);
    Status writeIdentity(const WizardState& state) const;

    InstallLog log_;
    HWND wizard_ = 0;
    std::string sourceDirectory_;  ///< Holds the site database that is read and copied.
    std::string loginScript_;
    Progress progress_;

    SITE_STRUCT site_;
    FTL_SITE_CONFIG transfer_;
    SiteConnection connection_;

    HWND owner_ = 0;
    std::optional<StatusDialog> status_;
    bool isPrepared_ = false;
    bool isInProgress_ = true;
};

}  // namespace tamrel::rinstall
