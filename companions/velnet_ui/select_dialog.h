#pragma once

#include <optional>
#include <vector>

#include "inventory_list.h"
#include "velnet/select_objects.h"
#include "window/dialog.h"

namespace tamrel::velnet_ui {

// Offers the objects of one kind and server at a time. An object that is not on offer, such as a workstation
// that the inventory lacks, is typed by name.
class SelectDialog : public Dialog {
public:
    explicit SelectDialog(const NETSELECTOBJECTS& request);

    const std::vector<TSO_OBJECT>& selection() const { return selected_; }

private:
    void onInit() override;
    bool onCommand(int id, int code) override;
    void onChange(int id) override;
    void onClick(int id) override;
    void onDoubleClick(int id) override;
    void onOk() override;
    void onHelp() override;

    NetObjectType shownType() const;
    bool showsInventory() const;
    void fillServers();
    void showAvailable();
    void showSelected();
    void enableButtons();
    std::optional<std::vector<TSO_OBJECT>> marked();
    bool addMarked();
    void removeMarked();

    const NETSELECTOBJECTS& request_;
    std::vector<TSO_OBJECT> available_;
    std::vector<TSO_OBJECT> selected_;
    std::optional<InventoryList> inventory_;  // from when it is first shown
};

}  // namespace tamrel::velnet_ui
