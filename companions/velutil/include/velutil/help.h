// Help. The suite comes without help files, so a request for help is answered by saying so.
#pragma once

#include <cstdint>
#include <string>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

struct HelpTopic {
    HelpTopic() = default;
    HelpTopic(std::uint32_t topic, std::string helpFile = {}) : number(topic), file(std::move(helpFile)) {}

    std::uint32_t number = 0;  // 0: none in particular
    std::string file;          // empty: the program's own

    friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

TAMREL_API void Util_HelpShowTopic(HWND owner, const HelpTopic& topic);

// The topic of whatever the user works with at present, for a frame's help command to show.
TAMREL_API void Util_HelpSetContext(const HelpTopic& topic);
TAMREL_API HelpTopic Util_HelpGetContext();

}  // namespace tamrel
