/*
 * Looks up the site's directories, id and settings anew on each call and uses no console state, so
 * it works before one is registered. All reading and writing of settings goes to the file that
 * Site names.
 */
#include "base/drives.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "base/site.h"
#include "tconapi/console.h"

namespace tamrel {

std::string TCon_GetDataDir() {
    return Site::dataDirectory();
}

std::string TCon_GetProgramDir() {
    return Site::programDirectory();
}

std::string TCon_GetTemplateDir() {
    // An installation directory without a DOS path gives an empty string, which callers have to
    // expect.
    return toDosPath(installationRoot() / "share").valueOr("");
}

std::string TCon_GetSiteID() {
    return Site::id();
}

std::int32_t TCon_GetProfileInt(std::string_view section, std::string_view key, std::int32_t fallback) {
    return readIntSetting(Site::consoleSettingsPath(), section, key, fallback);
}

Status TCon_WriteProfileInt(std::string_view section, std::string_view key, std::int32_t value) {
    return TCon_WriteProfileString(section, key, std::to_string(value));
}

Status TCon_WriteProfileString(std::string_view section, std::string_view key, std::string_view text) {
    return writeSetting(Site::consoleSettingsPath(), section, key, text);
}

bool TCon_UseUNCPaths() {
    // A missing key counts as 1, so only a stored 0 turns this off.
    return TCon_GetProfileInt("Console", "UseUNCPaths", 1) != 0;
}

std::string TCon_PathToStore(std::string_view path) {
    // A path without a UNC form is returned unchanged, not reported as an error.
    return TCon_UseUNCPaths() ? toUncPath(path).valueOr(std::string(path)) : std::string(path);
}

}  // namespace tamrel
