#pragma once

#include <string>
#include <vector>

#include "tablewnd/table_window.h"
#include "tinv/tinv.h"

namespace tamrel::tinv {

void loadDocumentMenu();
void freeDocumentMenu();

/// The inventory window that a window works for: the one that holds it, or from which the detail dialog was
/// opened. Otherwise a window without a table.
HWND documentOf(HWND window);
/// Empty, and with no handle, if that has none.
TableWindow tableOf(HWND window);
std::string databaseOf(HWND window);
/// Whether the workstation has been deleted. One whose items are damaged has not, and can still be deleted.
bool hasGone(HWND window, RecordAddress record);
/// After a change: reloads every inventory window on the database of the window, and the window itself.
void refreshWindowsOn(HWND window);
/// Every row of the window, also those that had not arrived yet.
std::vector<RecordAddress> allRecordsOf(HWND window);

/// Answers TNL_WM_CREATESELECTLIST.
HWND createSelectList(const TSCAL& view, HWND dialog, int placeId, int tableId);

}  // namespace tamrel::tinv
