// The console's use of the metering configuration file.
#pragma once

#include <string>

#include "vellsl/config.h"

namespace tamrel::tmet {

/// TAMETER.CFG of a directory; the site's defaults and no cache if it cannot be read.
class SettingsFile {
public:
    /// That of the console's data directory.
    SettingsFile();
    explicit SettingsFile(std::string_view directory);

    std::string databasePath() const { return oemToAnsi(config.databasePath); }
    /// Empties the cache if the configured database cannot be read: the agents then do without.
    void refillCache();
    /// Says so when it fails.
    bool save();

    METER_CONFIG config;
    ItemList cache;

private:
    std::string path_;
};

/// Makes the releases of this process follow the site's settings as they are now.
void adoptSiteSettings();

/// Saves a fresh cache with the settings that name this licence database, beside it or in the data directory.
/// False, after saying so, when a save fails.
bool rebuildLicenseCache(const std::string& database);

}  // namespace tamrel::tmet
