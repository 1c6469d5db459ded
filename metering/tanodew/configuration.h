#pragma once

#include <optional>
#include <string>

#include "base/file_system.h"
#include "options.h"
#include "vellsl/config.h"

namespace tamrel::tanodew {

/// The agent's settings: it keeps the licence library supplied with them, and follows the site's files.
class Configuration {
public:
    Configuration(std::string programDirectory, std::string dataDirectory, const Options& options);
    ~Configuration();
    Configuration(const Configuration&) = delete;

    const METER_CONFIG* operator->() const { return &config_; }
    /// Stays as it was at the agent's start.
    const std::string& databasePath() const { return databasePath_; }
    bool isMetering() const { return config_.meteringEnabled && !isUpgrading_; }
    bool isUpgrading() const { return isUpgrading_; }

    /// True the first time that the site is found to be under an upgrade, which ends metering for good.
    bool noticeUpgrade();
    /// Loads the file if it has changed. If that fails, the settings stay and the next call tries again.
    void refresh();

    /// Turns metering off for the whole site.
    void suspend();
    /// Turns it on again here, if the suspension's time is up.
    void resumeIfDue();
    /// Tells the site, once the licence system has been seen to work.
    void shareResumption();

private:
    bool load();
    void apply(const ItemList& cache);
    bool saveMeteringState() const;

    const std::string programDirectory_;
    const std::string dataDirectory_;
    const std::string path_;
    const bool hasOwnDatabase_;
    std::string databasePath_;
    std::string cachedDatabase_;  ///< As it was configured at the start.
    METER_CONFIG config_;
    std::optional<FileInfo> loadedFile_;
    std::optional<FileInfo> checkedSettingsFile_;
    bool isUpgrading_ = false;
    bool isResumptionUnsaved_ = false;
};

}  // namespace tamrel::tanodew
