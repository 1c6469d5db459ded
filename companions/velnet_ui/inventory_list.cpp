#include "inventory_list.h"

#include "base/file_system.h"
#include "base/path.h"
#include "tconapi/console.h"
#include "tconapi/table_document.h"

namespace tamrel::velnet_ui {

bool InventoryList::isAvailable() {
    return TCon_FindModule(kInventoryModuleId) != 0 && fileExists(joinPath(TCon_GetDataDir(), "TADMIN.INV"));
}

InventoryList::InventoryList(HWND dialog, int placeId, int tableId)
    : document_(static_cast<HWND>(
          TCon_SendModuleCommand(TCon_FindModule(kInventoryModuleId), TNL_CMD_OPENDEFAULT))),
      table_(static_cast<HWND>(
          SendMessage(document_, TNL_WM_CREATESELECTLIST, dialog, MAKELONG(placeId, tableId)))) {}

InventoryList::~InventoryList() {
    DestroyWindow(document_);
}

// The document describes its own rows, and the user may have sorted the dialog's table otherwise.
std::vector<TSO_OBJECT> InventoryList::selectedObjects() const {
    const TableDocument* const document = Window::of<TableDocument>(document_);
    if (document == nullptr) return {};
    document->table().finishReading();
    std::vector<TSO_OBJECT> objects;
    for (const RecordAddress record : table_.selectedRecords()) {
        const std::optional<std::size_t> row = document->table().view()->rowOf(record);
        TSO_OBJECT object;
        if (row && SendMessage(document_, TNL_WM_GETROWOBJECT, *row, toParam(&object)))
            objects.push_back(object);
    }
    return objects;
}

}  // namespace tamrel::velnet_ui
