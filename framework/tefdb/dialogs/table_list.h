// What the table chooser and the record browser share.
#pragma once

#include <string>
#include <string_view>

#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "diagnostics.h"
#include "tefdb/types.h"
#include "window/controls.h"
#include "window/window.h"

namespace tamrel::tefdb {

/// The file name that a dialog keeps for its next start, in a section of its own.
struct LastFile {
    std::string_view section;
    std::string_view initial;

    std::string recall() const { return readSetting(settingsPath(), section, kKey, initial); }
    /// Only a convenience, so a failure is not reported.
    void keep(std::string_view path) const { writeSetting(settingsPath(), section, kKey, path).ignore(); }

private:
    static constexpr std::string_view kKey = "LastFile";

    static std::string settingsPath() {
        return joinPath(Workstation::windowsDirectory(), withExtension(kModuleName, "ini"));
    }
};

inline std::string tablesTitle(std::string_view databasePath) {
    return formatText("Tables in %s", fileNameOf(databasePath));
}

/// Adds the table that an enumeration is at, with its number as the item's data, and says to go on.
inline int addTableTo(HWND dialog, int listId, const TEFDB* handle) {
    if (handle) ListControl(GetDlgItem(dialog, listId)).add(handle->lpszInternalTblName, handle->dwPrimIdx);
    return handle != nullptr;
}

}  // namespace tamrel::tefdb
