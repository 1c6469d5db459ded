#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "openview/openview.h"

namespace tamrel::openview {

/// A message for the callback, and what is selected while it is sent.
struct Step {
    UINT message = 0;
    WPARAM wParam = 0;
    std::optional<OvObject> selection{};
};

struct Script {
    std::deque<Step> steps;
    bool refusesMenus = false;
};

/// The error names the first line that is wrong.
Result<Script> parseScript(std::string_view text);

}  // namespace tamrel::openview
