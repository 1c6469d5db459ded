#include "tautil/agent_settings.h"

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"

namespace tamrel {
namespace {

constexpr std::string_view kSection = "Options";

std::optional<IniFile> loadSettings(std::string_view programDirectory) {
    const std::string path = joinPath(programDirectory, kAgentSettingsFile);
    Result<IniFile> file = IniFile::load(path);
    if (!file || !fileExists(path)) return std::nullopt;
    return *std::move(file);
}

}  // namespace

std::optional<std::string> TaUtil_LocateDataDir(std::string_view programDirectory) {
    const auto settings = loadSettings(programDirectory);
    if (!settings) return std::nullopt;
    const std::string directory = settings->get(kSection, "DataDir");
    if (directory.empty()) return Site::dataDirectory();
    return normalizePath(isFullPath(directory) ? directory : joinPath(programDirectory, directory));
}

std::optional<std::string> TaUtil_GetSiteID(std::string_view programDirectory) {
    const auto settings = loadSettings(programDirectory);
    const auto id = settings ? settings->find(kSection, "SITEID") : std::nullopt;
    return id && id->size() == Site::kIdLength ? id : std::nullopt;
}

bool TaUtil_CheckUpgrade(std::string_view programDirectory) {
    const auto settings = loadSettings(programDirectory);
    return !settings || settings->getInt(kSection, "Upgrade") == 0;
}

}  // namespace tamrel
