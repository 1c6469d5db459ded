// Help for a module that keeps its help file and the topics of its dialogs in one record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

struct HelpTableEntry {
    std::uint16_t dialog;
    std::uint32_t topic;
};

struct HelpData {
    std::string_view file{};  // such as "SITEMGR.HLP"
    HWND window = 0;          // owns what is shown
    std::span<const HelpTableEntry> table{};
    std::uint16_t context = 0;  // a dialog of the table for the first three commands, a topic for the others
};

enum class HelpCommand : std::uint16_t {
    kSetDialog = 9,
    kShowDialog = 12,
    kShowPage = 13,
    kSetContext = 17,
    kShowContext = 21,
};

// Shows the topic, or makes it the current one (see velutil/help.h). A dialog that the table lacks stands
// for the help file as a whole.
TAMREL_API void THelp_Command(const HelpData& help, HelpCommand command);

}  // namespace tamrel
