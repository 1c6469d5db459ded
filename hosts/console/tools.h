#pragma once

#include <memory>
#include <vector>

#include "console_frame/console_frame.h"

namespace tamrel::console {

/// The libraries of the suite that the console opens itself.
std::vector<std::unique_ptr<ConsoleTool>> makeTools();

}  // namespace tamrel::console
