// The suite's icons. They are drawn in code, so they are sharp at every size, and they stand for all icon
// and bitmap resources. To add one, add its name here and its shapes to drawing/icon_art.cpp.
#pragma once

#include <cstdint>

namespace tamrel {

enum class Icon : std::uint16_t {
    None,
    // Things.
    Console,
    Inventory,
    Workstation,
    Server,
    Network,
    Site,
    CentralSite,
    User,
    Group,
    Metering,
    License,
    Application,
    Suite,
    Package,
    Log,
    Summary,
    Database,
    Table,
    Document,
    Folder,
    Viewer,
    Printer,
    // Pages of property sheets.
    Settings,
    Security,
    Connect,
    Schedule,
    Checklist,
    Prompt,
    Tag,
    Toolbar,
    // Commands.
    New,
    Open,
    Save,
    Copy,
    Add,
    Edit,
    Delete,
    Search,
    Filter,
    Sort,
    Columns,
    Refresh,
    Help,
    // States.
    Information,
    Warning,
    Error,

    Count
};

// The side of an icon in a list or a tree, in logical pixels.
constexpr int kSmallIconSize = 16;

}  // namespace tamrel
