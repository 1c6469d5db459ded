/*
 * Drives the range controls, the path field and the button face both as a user and as the program
 * would. The fixture opens its dialog on construction, and RecordingDialog collects the ids of
 * changed and clicked controls, so that a test can tell notified changes from silent ones.
 */
#include "recording_dialog.h"
#include "testing/test.h"
#include "velgui/browse_edit.h"
#include "velgui/button_face.h"
#include "velgui/range_controls.h"

namespace tamrel {
namespace {

using namespace ui;

enum { kSpin = 100, kColumn, kSlider, kBar, kPath };

class ControlsTest : public SiteTest {
protected:
    RangeControl range(int id) const { return RangeControl(dialog.item(id)); }

    UiDriver ui;
    // The driver below takes its window from this dialog, so the order of the members matters. The
    // column and the bar are given no range and get 0 to 100.
    RecordingDialog dialog{Form{{"Max. File &Size:", Spin{kSpin}.range(512, 16384, 512)},
                                {"&Column:", Spin{kColumn}},
                                {"&Priority:", Slider{kSlider}.range(-5, 50)},
                                {"Progress:", FillBar{kBar}},
                                {"&Database:", BrowseEdit{kPath}.limit(20)}}};
    WindowDriver user = dialog.driver();
};

TEST_F(ControlsTest, ValuesStayInRangeAndTheProgramsChangesAreNotNotified) {
    for (const int id : {kSpin, kSlider, kBar}) range(id).setValue(100000);
    EXPECT_EQ(range(kSpin).value(), 16384);
    EXPECT_EQ(range(kSlider).value(), 50);
    EXPECT_EQ(range(kBar).value(), 100);
    range(kSlider).setValue(-9);
    EXPECT_EQ(range(kSlider).value(), -5);
    // The value, 16384 by now, has to follow the new maximum down.
    range(kSpin).setRange(1, 9999);
    EXPECT_EQ(range(kSpin).value(), 9999);
    dialog.setText(kPath, "c:\\tadmin\\tadmin.lic");
    range(kBar).setValue(40);
    // Gives a late notification the chance to arrive before the list is checked.
    ui.settle();
    EXPECT_TRUE(dialog.changes.empty());
    user.screenshot("controls");

    const RangeControl stale = range(kSpin);
    dialog.destroy();
    stale.setValue(3);
    EXPECT_EQ(stale.value(), 0);
}

TEST_F(ControlsTest, KeysStepAndAHalfTypedNumberIsBroughtIntoRange) {
    // The spin button starts at its minimum, 512, and goes up by 512.
    user.control(kSpin).press(VK_UP);
    user.control(kSlider).press(VK_END);
    EXPECT_EQ(range(kSpin).value(), 1024);
    EXPECT_EQ(range(kSlider).value(), 50);
    EXPECT_EQ(dialog.changes, (std::vector<int>{kSpin, kSlider}));

    // The x is refused and 7 lies below 512, so reading gives the minimum.
    user.type(kSpin, "7x");
    EXPECT_EQ(range(kSpin).value(), 512);
}

TEST_F(ControlsTest, SpinStepsThroughTexts) {
    range(kColumn).setTexts({"A", "B", "AA"});
    EXPECT_EQ(user.text(kColumn), "A");
    user.control(kColumn).press(VK_UP);
    EXPECT_EQ(user.text(kColumn), "B");
    // Case does not matter and the z is refused, which leaves AA, index 2.
    user.type(kColumn, "aaz");
    EXPECT_EQ(range(kColumn).value(), 2);
}

TEST_F(ControlsTest, BrowseEditIsAnEditFieldWithAButton) {
    // The limit of 20 characters cuts off ".old".
    user.type(kPath, "c:\\tadmin\\tadmin.lic.old");
    EXPECT_EQ(dialog.text(kPath), "c:\\tadmin\\tadmin.lic");
    EXPECT_FALSE(dialog.changes.empty());
    EXPECT_TRUE(dialog.clicks.empty());

    user.press(VK_F4);
    const Rect area = GetClientRect(user.item(kPath));
    // Five pixels from the right edge lies the button. Like F4, it is recorded as a click with the
    // field's own id.
    user.control(kPath).clickAt({area.right - 5, area.height() / 2});
    EXPECT_EQ(dialog.clicks, (std::vector<int>{kPath, kPath}));
}

TEST_F(ControlsTest, ButtonFaceHasAnEdgeAndLooksDifferentWhenPressed) {
    const HWND window = CreateWindow({.style = WS_VISIBLE, .rect = Rect::at(0, 0, 100, 40)});
    ui.settle();
    Canvas canvas(window);
    Gui_DrawButtonFace(canvas, Rect::at(0, 0, 40, 20));
    Gui_DrawButtonFace(canvas, Rect::at(40, 0, 40, 20), true);
    const WindowDriver seen(window);
    EXPECT_EQ(seen.pixel({10, 10}), GetSysColor(COLOR_BTNFACE));
    // Column 39 is the last of the first face and so its edge; column 50 lies inside the second,
    // pressed face.
    EXPECT_NE(seen.pixel({39, 10}), seen.pixel({10, 10}));
    EXPECT_NE(seen.pixel({50, 10}), seen.pixel({10, 10}));
}

}  // namespace
}  // namespace tamrel
