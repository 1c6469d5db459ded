#pragma once

#include <vector>

#include "tablewnd/table_window.h"
#include "velnet/object.h"

namespace tamrel::velnet_ui {

// The workstations of the site's inventory, as a table that the console's inventory module builds in a
// dialog.
class InventoryList {
public:
    // Whether the module is loaded and the site has an inventory.
    static bool isAvailable();

    // If the module cannot open the inventory, it says so and the list stays empty.
    InventoryList(HWND dialog, int placeId, int tableId);
    InventoryList(const InventoryList&) = delete;
    ~InventoryList();

    const TableWindow& table() const { return table_; }
    std::vector<TSO_OBJECT> selectedObjects() const;

private:
    HWND document_;  // hidden
    TableWindow table_;
};

}  // namespace tamrel::velnet_ui
