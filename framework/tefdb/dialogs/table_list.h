// What the table chooser and the record browser share.
#pragma once

#include <string>
#include <string_view>

#include "base/format.h"
#include "base/path.h"
#include "tefdb/types.h"
#include "window/controls.h"
#include "window/window.h"

namespace tamrel::tefdb {

inline std::string tablesTitle(std::string_view databasePath) {
    return formatText("Tables in %s", fileNameOf(databasePath));
}

/// Adds the table that an enumeration is at, with its number as the item's data, and says to go on.
inline int addTableTo(HWND dialog, int listId, const TEFDB* handle) {
    if (handle) ListControl(GetDlgItem(dialog, listId)).add(handle->lpszInternalTblName, handle->dwPrimIdx);
    return handle != nullptr;
}

}  // namespace tamrel::tefdb
