/*
 * Builds a new set of the console's own tools on each call, in a fixed order, and passes their
 * ownership to the caller.
 */
#include "tools.h"

#include "framework_tools.h"
#include "sites_tool.h"

namespace tamrel::console {

std::vector<std::unique_ptr<ConsoleTool>> makeTools() {
    std::vector<std::unique_ptr<ConsoleTool>> tools;
    tools.push_back(std::make_unique<SitesTool>());
    tools.push_back(std::make_unique<ActivityLogTool>());
    tools.push_back(std::make_unique<ConfigurationTool>());
    return tools;
}

}  // namespace tamrel::console
