#pragma once

#include <string_view>

#include "velnet/select_objects.h"
#include "window/icon.h"

namespace tamrel::velnet_ui {

struct ObjectKind {
    NetObjectType type;
    unsigned selectBit;
    std::string_view plural;
    Icon icon;
};

inline constexpr ObjectKind kObjectKinds[] = {
    {kNetObjectUser, kSelectUsers, "Users", Icon::User},
    {kNetObjectGroup, kSelectGroups, "Groups", Icon::Group},
    {kNetObjectAddress, kSelectWorkstations, "Workstations", Icon::Workstation},
    {kNetObjectServer, kSelectServers, "Servers", Icon::Server},
};

constexpr Icon iconOf(const TSO_OBJECT& object) {
    for (const ObjectKind& kind : kObjectKinds)
        if (kind.type == object.type) return kind.icon;
    return Icon::Network;
}

constexpr bool belongsToServer(std::uint16_t type) {
    return type == kNetObjectUser || type == kNetObjectGroup;
}

}  // namespace tamrel::velnet_ui
