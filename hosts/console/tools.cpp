#include "tools.h"

namespace tamrel::console {

std::vector<std::unique_ptr<ConsoleTool>> makeTools() {
    std::vector<std::unique_ptr<ConsoleTool>> tools;
    return tools;
}

}  // namespace tamrel::console
