#include "configuration.h"

#include "base/path.h"
#include "tautil/agent_settings.h"
#include "vellsl/vellsl.h"
#include "velnet/network.h"

namespace tamrel::tanodew {
namespace {

constexpr int kMinutesPerHour = 60;
/// Only the minute of a suspension is stored, so it can end in one window of each hour.
constexpr int kResumptionWindowMinutes = 15;

}  // namespace

Configuration::Configuration(std::string programDirectory, std::string dataDirectory, const Options& options)
    : programDirectory_(std::move(programDirectory)),
      dataDirectory_(std::move(dataDirectory)),
      path_(joinPath(dataDirectory_, kMeterConfigFile)),
      hasOwnDatabase_(options.databasePath.has_value()),
      config_(defaultMeterConfig(dataDirectory_)) {
    if (!load()) apply({});
    if (options.lockingTimeout) LSSETLOCKINGTIMEOUT(*options.lockingTimeout);
    databasePath_ = options.databasePath.value_or(oemToAnsi(config_.databasePath));
    if (rootOf(databasePath_).empty()) databasePath_ = joinPath(dataDirectory_, databasePath_);
}

Configuration::~Configuration() {
    LSCACHEDONE();
}

bool Configuration::noticeUpgrade() {
    const Result<FileInfo> file = fileInfo(joinPath(programDirectory_, kAgentSettingsFile));
    if (isUpgrading_ || !file || checkedSettingsFile_ == *file) return false;
    checkedSettingsFile_ = *file;
    return isUpgrading_ = !TaUtil_CheckUpgrade(programDirectory_);
}

void Configuration::refresh() {
    if (config_.rereadConfiguration) load();
}

bool Configuration::load() {
    // Looked at before it is read, so that a change in between is noticed next time.
    const Result<FileInfo> file = fileInfo(path_);
    if (!file || loadedFile_ == *file) return false;
    METER_CONFIG loaded;
    ItemList cache;
    if (!LSCONFIGLOAD(path_.c_str(), &loaded, &cache)) return false;
    loadedFile_ = *file;
    config_ = loaded;
    isResumptionUnsaved_ = false;
    apply(cache);
    return true;
}

void Configuration::apply(const ItemList& cache) {
    LSCONFIGSET(&config_);
    LSSETLOCKINGTIMEOUT(config_.lockingTimeoutSeconds);
    LSSETBATCHLOGGING(config_.batchLogging);
    // The cache describes the configured database, which may no longer be the one in use.
    if (cachedDatabase_.empty()) cachedDatabase_ = config_.databasePath;
    if (config_.localCache && !hasOwnDatabase_ && config_.databasePath == cachedDatabase_)
        LSCACHEINIT(&cache);
    else
        LSCACHEDONE();
}

void Configuration::suspend() {
    config_.meteringEnabled = 0;
    config_.suspensionMinute = Net_GetServerDateAndTime().minute;
    isResumptionUnsaved_ = false;
    saveMeteringState();
}

void Configuration::resumeIfDue() {
    if (config_.meteringEnabled || !config_.diagnosis || config_.suspensionMinute == kMeteringNotSuspended)
        return;
    int elapsed = Net_GetServerDateAndTime().minute - config_.suspensionMinute;
    if (elapsed < 0) elapsed += kMinutesPerHour;
    if (elapsed < config_.diagnosisMinutes || elapsed > config_.diagnosisMinutes + kResumptionWindowMinutes)
        return;
    config_.meteringEnabled = 1;
    config_.suspensionMinute = kMeteringNotSuspended;
    isResumptionUnsaved_ = true;
}

void Configuration::shareResumption() {
    if (isResumptionUnsaved_) isResumptionUnsaved_ = !saveMeteringState();
}

/// The file is the whole site's and may be newer than our copy, so all else in it stays as it is.
bool Configuration::saveMeteringState() const {
    METER_CONFIG shared;
    ItemList cache;
    if (!LSCONFIGLOAD(path_.c_str(), &shared, &cache)) return false;
    shared.meteringEnabled = config_.meteringEnabled;
    shared.suspensionMinute = config_.suspensionMinute;
    return LSCONFIGSAVE(path_.c_str(), &shared, &cache);
}

}  // namespace tamrel::tanodew
