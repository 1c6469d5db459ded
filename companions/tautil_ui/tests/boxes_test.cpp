#include "tautil/message.h"
#include "tautil/progress.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "velgui/range_controls.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

class BoxesTest : public SiteTest {
protected:
    TestClock clock;
    UiDriver ui;
};

TEST_F(BoxesTest, MessagesAreFormattedAndOnlyYesAgrees) {
    TaUtil_ShowMessage("LAN Inventory", "Unable to delete %s", "C:\\100%.INV");
    EXPECT_EQ(ui.takeMessage().text, "Unable to delete C:\\100%.INV");
    ui.answer(IDYES);
    ui.answer(IDNO);
    EXPECT_TRUE(TaUtil_AskYesNo("LAN Inventory", "Delete?"));
    EXPECT_FALSE(TaUtil_AskYesNo("LAN Inventory", "Delete?"));
}

TEST_F(BoxesTest, ProgressShowsItsStateAndStaysUntilCancelledWorkHasStopped) {
    std::optional<ProgressBox> progress;
    progress.emplace(
        0, ProgressOptions{"Merge", "Merging inventory information from c:\\tadmin\\annex.inv", 200});
    const WindowDriver box = ui.window("Merge");
    EXPECT_TRUE(progress->update(90, "88 records merged"));
    EXPECT_EQ(RangeControl(box.item(ProgressBox::kBar)).value(), 45);
    EXPECT_EQ(box.text(ProgressBox::kDetail), "88 records merged");
    box.screenshot("progress");

    box.press(VK_ESCAPE);
    EXPECT_FALSE(progress->update(91));
    EXPECT_TRUE(box.isOpen());
    progress.reset();
    EXPECT_FALSE(box.isOpen());
}

TEST_F(BoxesTest, ALateBoxAppearsOnlyForSlowWorkAndMayForbidCancelling) {
    ProgressBox progress(0, {.caption = "Loading", .total = 10, .cancellable = false, .appearsLate = true});
    progress.update(5);
    EXPECT_EQ(FindWindow({}, "Loading"), 0);

    clock.advanceSeconds(1);
    progress.update(6);
    ui.window("Loading").close();
    EXPECT_TRUE(progress.update(7));
    EXPECT_TRUE(ui.window("Loading").isOpen());
}

}  // namespace
}  // namespace tamrel
