/*
 * Drives two of the console's tools through its window: each test puts one tool in a frame,
 * chooses its menu command and examines what opens. The first test depends on the simulated time
 * that passes before the log is shown, the second on the module file names handed to the frame.
 */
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
    // The clock moves before each entry, so "old" is two days older than "new" when the purge time
    // is set.
    for (const char* type : {"old", "new"}) {
        clock.advanceSeconds(2 * kSecondsPerDay);
        ASSERT_EQ(JRNL().DBEVENTADD("", type, "", LEVEL::Other, 0, "", ""), kJournalOk);
    }
    JRNL().DBSETPURGETIME(1);

    std::vector<std::unique_ptr<ConsoleTool>> tools;
    tools.push_back(std::make_unique<ActivityLogTool>());
    ConsoleFrame console({}, std::move(tools));
    const WindowDriver frame(console.handle());

    // One timer interval passes before the log opens; the single row expected below is what the
    // purge leaves of the two entries.
    ui.advance(ConsoleFrame::kTimerInterval);
    frame.chooseMenu(console.commandOf("&Activity Log"));
    EXPECT_EQ(Window::of<TableDocument>(console.activeDocument())->table().rowCount(), 1u);
    frame.screenshot("console-tools");
}

TEST_F(FrameworkToolsTest, TheInstalledModulesAreConfiguredInTheOldStyle) {
    enum { kModuleCombo = 101, kModifyButton = 105 };
    const std::string inventory = "Old style configuration: TINV.TNL - [LAN Inventory...]";
    const std::string metering = "Old style configuration: TMET.TNL - [License Metering...]";
    UiDriver ui;
    std::vector<std::unique_ptr<ConsoleTool>> tools;
    tools.push_back(std::make_unique<ConfigurationTool>());
    ConsoleFrame console({"tinv.tnl", "tmet.tnl", "wansetup.tnl"}, std::move(tools));
    const WindowDriver frame(console.handle());

    // The handler must be in place before the menu command opens the dialog, and the nested one
    // before the click that opens the sheet.
    ui.expectDialog("Configure Applications", [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(kModuleCombo), (std::vector{inventory, metering}));
        for (const auto& [module, title] :
             {std::pair{inventory, "LAN Inventory Configuration"}, {metering, "Metering"}}) {
            dialog.select(kModuleCombo, module);
            ui.expectDialog(title, [](WindowDriver sheet) { sheet.press(VK_ESCAPE); });
            dialog.click(kModifyButton);
        }
        dialog.screenshot("configure-installed");
        dialog.press(VK_ESCAPE);
    });
    frame.chooseMenu(console.commandOf("&Configure Applications..."));
}

}  // namespace
}  // namespace tamrel::console
