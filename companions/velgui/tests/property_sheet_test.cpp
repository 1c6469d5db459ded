/*
 * Runs property sheets with scripted users and checks when pages are asked, saved and entered
 * again. The two pages share one Settings by reference but differ in when they write to it: the
 * general page on leaving and on OK, the timing page on OK alone. SiteSheet replaces the plain
 * frame with one in which a tree chooses what the pages edit. Each script is registered before the
 * sheet runs, since the run does not return until the sheet has closed.
 */
#include "velgui/property_sheet.h"

#include "testing/test.h"
#include "velgui/browse_edit.h"
#include "velgui/range_controls.h"
#include "velgui/toolbar_page.h"
#include "velgui/tree.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using namespace ui;

enum { kName = 100, kPath, kInterval, kPriority, kSites, kApply };

struct Settings {
    std::string name = "Head Office";
    int interval = 10;
};

// clang-format off
const DialogTemplate kGeneralPage{"General Configuration",
    Form{{"&Name:", Edit{kName}.limit(32)},
         {"&Data Path:", BrowseEdit{kPath}.limit(128)}},
    Icon::Site};

const DialogTemplate kTimingPage{"Timing Configuration",
    Form{{"Cleanup &Interval:", Row{Spin{kInterval}.range(5, 45, 5), Label{"minutes"}}},
         {"&Priority:", Slider{kPriority}.range(1, 50)}},
    Icon::Schedule};

// A frame of one's own needs a PageArea, or PropertySheet::onInit ends the sheet with kFailed.
const DialogTemplate kSiteSheet{"Sites", Column{
    Row{Column{Label{"&Sites:"}, Tree{kSites}}, PageArea{}},
    Buttons{Ok{}, Cancel{}, Button{kApply, "&Apply"}, Help{}}}};
// clang-format on

// Saves when it is left, as well as on OK.
class GeneralPage : public PropertyPage {
public:
    explicit GeneralPage(Settings& settings) : PropertyPage("General", kGeneralPage), settings_(settings) {}

private:
    // Also runs on reload, so whatever was typed and not saved gives way to the setting.
    void onEnter() override { setText(kName, settings_.name); }
    bool onLeave() override { return onApply(); }

    bool onApply() override {
        // The false keeps the page in front, when the user turns away as well as on OK.
        if (text(kName).empty()) {
            refuse(kName, "A name is needed.");
            return false;
        }
        settings_.name = text(kName);
        return true;
    }

    void onHelp() override { MessageBox(handle(), "General help", "Help"); }

    Settings& settings_;
};

// Keeps its edits until OK.
class TimingPage : public PropertyPage {
public:
    explicit TimingPage(Settings& settings) : PropertyPage("Timing", kTimingPage), settings_(settings) {}

private:
    // Set here and not in onEnter, so that an edit survives turning to another page and back.
    void onInit() override { RangeControl(item(kInterval)).setValue(settings_.interval); }

    bool onApply() override {
        const int interval = RangeControl(item(kInterval)).value();
        // The spin button limits typed numbers to 5 to 45 but not to its steps, so 12 gets this
        // far.
        if (interval % 5 != 0) {
            refuse(kInterval, "The interval must be a multiple of 5.");
            return false;
        }
        settings_.interval = interval;
        return true;
    }

    Settings& settings_;
};

class PropertySheetTest : public SiteTest {
protected:
    int run(AppliesTo scope, UiDriver::Script script) {
        ui.expectDialog("Settings", std::move(script));
        return Gui_PropSheetRun(0, "Settings", {&general, &timing}, scope);
    }

    UiDriver ui;
    Settings settings;
    // The pages keep a reference to the settings, which are therefore declared first.
    GeneralPage general{settings};
    TimingPage timing{settings};
};

TEST_F(PropertySheetTest, OkReachesEveryVisitedPageAndShowsTheOneThatRefuses) {
    const int result = run(AppliesTo::kVisitedPages, [&](WindowDriver sheet) {
        look(sheet, "sheet-general");
        sheet.selectTab("Timing");
        // The 12 stays in its field while General is in front. OK then asks General, which agrees,
        // and Timing, which is brought to the front, refuses and gets the focus.
        sheet.type(kInterval, "12");
        sheet.selectTab("General");
        sheet.click(IDOK);
        EXPECT_EQ(ui.takeMessage().text, "The interval must be a multiple of 5.");
        EXPECT_TRUE(sheet.hasFocus(kInterval));
        sheet.screenshot("sheet-timing");

        sheet.type(kInterval, "15");
        sheet.press(VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.interval, 15);
}

TEST_F(PropertySheetTest, OkCanBeForTheFrontPageAlone) {
    run(AppliesTo::kFrontPage, [&](WindowDriver sheet) {
        sheet.selectTab("Timing");
        // Timing is no longer in front at OK, so it is not asked and the interval stays 10.
        sheet.type(kInterval, "20");
        sheet.selectTab("General");
        sheet.type(kName, "Annex");
        sheet.click(IDOK);
    });
    EXPECT_EQ(settings.name, "Annex");
    EXPECT_EQ(settings.interval, 10);
}

TEST_F(PropertySheetTest, APageCanRefuseToBeLeftButNotToBeCancelled) {
    const int result = run(AppliesTo::kVisitedPages, [&](WindowDriver sheet) {
        sheet.type(kName, "");
        sheet.selectTab("Timing");
        EXPECT_EQ(ui.takeMessage().text, "A name is needed.");
        EXPECT_TRUE(sheet.isVisible(kName));
        EXPECT_FALSE(sheet.isVisible(kInterval));

        sheet.press(VK_F1);
        EXPECT_EQ(ui.takeMessage().text, "General help");
        // Cancelling goes through neither onLeave nor onApply, so the empty name cannot hold the
        // sheet open.
        sheet.press(VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.name, "Head Office");
}

TEST_F(PropertySheetTest, TheKeyboardAloneReachesEveryPageAndButton) {
    run(AppliesTo::kVisitedPages, [&](WindowDriver sheet) {
        sheet.press('D', MK_ALT);
        EXPECT_TRUE(sheet.hasFocus(kPath));
        sheet.press(VK_TAB, MK_SHIFT);
        EXPECT_TRUE(sheet.hasFocus(kName));
        // Turns to the timing page, with the focus on its first field. From there Tab passes the
        // page's fields, the buttons and at last the tabs.
        sheet.press(VK_TAB, MK_CONTROL);
        for (const int id :
             std::initializer_list<int>{kInterval, kPriority, IDOK, IDCANCEL, IDHELP, kPageAreaId}) {
            EXPECT_TRUE(sheet.hasFocus(id)) << id;
            sheet.press(VK_TAB);
        }
        sheet.press(VK_ESCAPE);
    });
}

TEST_F(PropertySheetTest, ASheetWithoutPagesFails) {
    EXPECT_EQ(Gui_PropSheetRun(0, "Settings", {}), Dialog::kFailed);
}

// A tree beside the pages chooses what they edit.
class SiteSheet : public PropertySheet {
public:
    explicit SiteSheet(Settings& settings)
        : PropertySheet(kSiteSheet, AppliesTo::kFrontPage), settings_(settings) {}

private:
    void onInit() override {
        const TreeControl tree(item(kSites));
        tree.add({}, "HQ", "Head Office", Icon::CentralSite);
        tree.add("HQ", "NY", "New York", Icon::Site);
        tree.select("HQ");
        // The page in front is asked, and may save, before another site is selected; then reload
        // makes it show the new one. The order matters, since the general page and the selection
        // both write the name.
        tree.setHandlers({.mayChange = [this] { return mayLeave(); },
                          .selected =
                              [this, tree](const std::string& key) {
                                  settings_.name = tree.text(key);
                                  reload();
                              }});
        // Embeds the pages and enters the front one; without it the page area would stay empty.
        PropertySheet::onInit();
    }

    void onClick(int id) override {
        // Unlike OK, this leaves the sheet open.
        if (id == kApply) apply();
    }

    Settings& settings_;
};

TEST_F(PropertySheetTest, AFrameOfItsOwnReplacesWhatThePagesEdit) {
    SiteSheet sites(settings);
    sites.add(general);
    sites.add(timing);
    ui.expectDialog("Sites", [&](WindowDriver sheet) {
        sheet.screenshot("sheet-frame");
        sheet.type(kName, "");
        // The refusal leaves Head Office selected, so the next Down still leads to New York.
        sheet.control(kSites).press(VK_DOWN);
        EXPECT_EQ(ui.takeMessage().text, "A name is needed.");

        sheet.type(kName, "Main");
        sheet.click(kApply);
        EXPECT_EQ(settings.name, "Main");
        sheet.control(kSites).press(VK_DOWN);
        EXPECT_EQ(sheet.text(kName), "New York");
        sheet.close();
    });
    EXPECT_EQ(sites.run(0), IDCANCEL);
}

TEST_F(PropertySheetTest, ToolbarPageKeepsTheStyleWhileThereIsNoToolbar) {
    // Position 7 has no name, so the page shows Top.
    ToolbarPage page({.style = ToolbarStyle::kIcon, .position = ToolbarPosition{7}});
    ui.expectDialog("Customize", [&](WindowDriver sheet) {
        look(sheet, "sheet-toolbar");
        EXPECT_TRUE(sheet.isChecked(ToolbarPage::kTop));
        sheet.click(ToolbarPage::kLeft);
        // This disables the positions, but the choice of Left remains and is confirmed together
        // with the style.
        sheet.click(ToolbarPage::kNoToolbar);
        EXPECT_FALSE(sheet.isEnabled(ToolbarPage::kLeft));
        sheet.click(IDOK);
    });
    Gui_PropSheetRun(0, "Customize", {&page});
    EXPECT_EQ(page.confirmed(), (ToolbarOptions{false, ToolbarStyle::kIcon, ToolbarPosition::kLeft, true}));
}

}  // namespace
}  // namespace tamrel
