/*
 * Loads the metering configuration and the licence cache kept in the same file, and refreshes that
 * cache for a given licence database. A SettingsFile reads both in its constructor and writes both
 * in save(), so what refillCache() does stays in memory until save() follows.
 */
#include "settings.h"

#include "base/file_system.h"
#include "base/path.h"
#include "module.h"
#include "tautil/message.h"
#include "tconapi/console.h"
#include "vellsm/vellsm.h"

namespace tamrel::tmet {
namespace {

// Settings that name another database are left untouched, and that counts as success.
bool rebuildCacheIn(std::string_view directory, const std::string& database) {
    SettingsFile settings(directory);
    if (!isSameFile(settings.databasePath(), database)) return true;
    settings.refillCache();
    return settings.save();
}

}  // namespace

SettingsFile::SettingsFile() : SettingsFile(TCon_GetDataDir()) {}

SettingsFile::SettingsFile(std::string_view directory) : path_(joinPath(directory, kMeterConfigFile)) {
    // The fallback is built from the console's data directory, whichever directory was asked for.
    if (!LSCONFIGLOAD(path_.c_str(), &config, &cache)) config = defaultMeterConfig(TCon_GetDataDir());
}

void SettingsFile::refillCache() {
    const WaitCursor wait;
    if (LSMCACHECREATEBLOB(LsmFiles(databasePath()), &cache) != kLsSuccess) cache.clear();
}

bool SettingsFile::save() {
    if (LSCONFIGSAVE(path_.c_str(), &config, &cache)) return true;
    TaUtil_ShowMessage(kCaption, "%s\r%s", "Unable to save configuration file.", path_);
    return false;
}

void adoptSiteSettings() {
    const SettingsFile settings;
    LSCONFIGSET(&settings.config);
}

bool rebuildLicenseCache(const std::string& database) {
    const std::string directory = directoryOf(database);
    // A database inside the data directory needs no second pass, since both directories hold the
    // same file.
    return rebuildCacheIn(TCon_GetDataDir(), database) &&
           (isSameFile(directory, TCon_GetDataDir()) || rebuildCacheIn(directory, database));
}

}  // namespace tamrel::tmet
