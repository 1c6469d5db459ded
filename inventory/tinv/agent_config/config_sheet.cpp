#include "agent_config/config_sheet.h"

#include "agent_config/pages.h"

namespace tamrel::tinv {

void editAgentConfig(HWND owner) {
    using namespace agent_config;
    AgentConfig config = loadAgentConfig();
    PropertySheet sheet("LAN Inventory Configuration", AppliesTo::kFrontPage);
    const std::unique_ptr<Page> pages[] = {makeGeneralPage(config),  makeTestsPage(config),
                                           makeSoftwarePage(config), makeTrackedFilesPage(config),
                                           makePromptsPage(config),  makePropertyTagsPage(config)};
    for (const std::unique_ptr<Page>& page : pages) {
        page->joinSheet(pages);
        sheet.add(*page);
    }
    sheet.run(owner);
}

}  // namespace tamrel::tinv
