// Choosing users, groups, workstations and servers, and showing them in lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "velnet/object.h"
#include "window/controls.h"

namespace tamrel {

// The kinds of objects on offer, ORed.
constexpr unsigned kSelectUsers = 0x01;
constexpr unsigned kSelectGroups = 0x02;
constexpr unsigned kSelectWorkstations = 0x04;
constexpr unsigned kSelectServers = 0x08;
constexpr unsigned kSelectAnything = kSelectUsers | kSelectGroups | kSelectWorkstations | kSelectServers;

struct NETSELECTOBJECTS {
    HWND owner = 0;
    std::string title{};
    unsigned kinds = kSelectAnything;
    // Exactly one object is wanted; `selection` and `mayHold` then play no part.
    bool single = false;
    // What is selected at first. Objects that stay selected come back as they were given, in this order.
    std::vector<TSO_OBJECT> selection{};
    // Whose users and groups are shown first; empty for the primary server.
    std::string server{};
    // Asked, with the number of objects that would then be selected, before any are added. It says why when
    // it refuses.
    std::function<bool(HWND dialog, std::size_t count)> mayHold{};
    std::uint32_t helpContext = 0;
};

// Runs the selection dialog, inside a network session of its own (Net_BeginSession to Net_EndSession). Gives
// the whole new selection, or nothing when the dialog is cancelled.
TAMREL_API std::optional<std::vector<TSO_OBJECT>> Net_SelectObjects(const NETSELECTOBJECTS& request);

// The dialog's controls.
enum NetSelectControl {
    kNetKindCombo = 100,
    kNetServerCombo,
    kNetAvailableList,
    kNetNameEdit,
    kNetAddButton,
    kNetRemoveButton,
    kNetSelectedList,
    kNetInventoryPlace,
    kNetInventoryTable,
};

// Adds an object to an ordinary list, with the icon of its kind and the text of Net_ObjectToText, and gives
// its index. So a list of objects needs no owner drawing (Net_DrawObject, Net_DrawListItem).
TAMREL_API int Net_AddListItem(const ListControl& list, const TSO_OBJECT& object, LPARAM data = 0);

}  // namespace tamrel
