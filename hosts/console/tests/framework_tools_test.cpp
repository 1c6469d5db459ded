#include "../framework_tools.h"

#include "tconapi/table_document.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window_testing/driver.h"

namespace tamrel::console {
namespace {

using FrameworkToolsTest = SiteTest;

TEST_F(FrameworkToolsTest, OpenFromTheMenuAndPurgeOnTheTimer) {
    const TestClock clock;
    UiDriver ui;
    for (const char* type : {"old", "new"}) {
        clock.advanceSeconds(2 * kSecondsPerDay);
        ASSERT_EQ(JRNL().DBEVENTADD("", type, "", LEVEL::Other, 0, "", ""), kJournalOk);
    }
    JRNL().DBSETPURGETIME(1);

    std::vector<std::unique_ptr<ConsoleTool>> tools;
    tools.push_back(std::make_unique<ActivityLogTool>());
    tools.push_back(std::make_unique<ConfigurationTool>());
    ConsoleFrame console({}, std::move(tools));
    const WindowDriver frame(console.handle());

    ui.advance(ConsoleFrame::kTimerInterval);
    frame.chooseMenu(console.commandOf("&Activity Log"));
    EXPECT_EQ(Window::of<TableDocument>(console.activeDocument())->table().rowCount(), 1u);
    frame.screenshot("console-tools");

    ui.expectDialog("Configure Applications", [](WindowDriver dialog) { dialog.press(VK_ESCAPE); });
    frame.chooseMenu(console.commandOf("&Configure Applications..."));
}

}  // namespace
}  // namespace tamrel::console
