/*
 * Drives the viewer's commands through its window and checks what reaches the display, the
 * settings record and the ini file. The fake display passes the engine's messages on, so a test
 * reads them in told and can set answer to reply in the display's place. Dialogs, menus and
 * message boxes are scripted through ui before the command that opens them. Several tests build on
 * state that their earlier steps left, so the order of the steps matters.
 */
#include <cstring>

#include "base/ini_file.h"
#include "base/module.h"
#include "base/process.h"
#include "testing/test_clock.h"
#include "velgui/toolbar_page.h"
#include "velkrnl/settings.h"
#include "viewer/settings.h"
#include "viewer/table_exchange.h"
#include "viewer_test.h"

namespace tamrel::viewer {
namespace {

using CommandsTest = ViewerTest;

// The commands of a menu, a disabled one negative.
std::vector<int> commandsOf(const std::vector<MenuItem>& items) {
    std::vector<int> commands;
    // Items without a command are left out. A disabled 1003 becomes -1003, so one comparison
    // covers order and state.
    for (const MenuItem& item : items)
        if (item.command != 0) commands.push_back(item.enabled ? item.command : -item.command);
    return commands;
}

TEST_F(CommandsTest, DraftModeIsStoredOverARecordOfAnotherVersion) {
    // The record has the right length, but its version byte reads 0xFF instead of 3, so none of
    // its contents may survive.
    Bytes record(184, 0xFF);
    ASSERT_OK(Krnl_SettingsWrite(3008, record));
    viewFake();
    command(kViewerDraft);

    EXPECT_EQ(SendMessage(window, VWM_GETVIEWFLAGS), kViewDraft);
    EXPECT_EQ(told.back(), VWM_SETVIEWFLAGS);
    // The size 0xB8 is 184, the whole record. Apart from the size, version and tag, only the draft
    // bit 0x40 in byte 182 is set.
    Bytes expected = ByteWriter().u16(0xB8).u8(3).text("VWR!MSTSM").padTo(182).u8(0x40).u8(0).take();
    ASSERT_OK(Krnl_SettingsRead(3008, record));
    EXPECT_EQ(record, expected);

    VWRSETTINGS settings;
    settings.table.value[0] = 1;
    settings.text.value[0] = 2;
    // The mask selects only the table's value, so the 2 in the text's value must not reach the
    // record.
    EXPECT_EQ(VWRCONFIGSET(&settings, 0, kStoreTableValue), kOk);
    // Byte 116 is the first one of the table's value.
    expected[116] = 1;
    expected.resize(200);
    // The buffer is 16 bytes longer than the record and filled with 0xFF, which shows that the
    // reader clears the tail as well.
    record.assign(200, 0xFF);
    EXPECT_EQ(VWRCONFIGGET(record.data(), 200), kOk);
    EXPECT_EQ(record, expected);
}

TEST_F(CommandsTest, ThePopUpMenuFollowsCapabilitiesAndFlags) {
    viewFake();
    // The last two cases differ only in the flag kViewOffersFrameToImage, which puts 1021 in
    // front.
    const struct {
        std::uint16_t capabilities;
        std::uint32_t flags;
        std::vector<int> commands;
    } cases[] = {
        {0x1C61, kViewFormatted, {-1003, 1009, -1010, -1011, -1014, 1016, 1004, 1007}},
        {0x987F,
         kViewTable | kViewOffersQuery | kViewNoViewerChoice,
         {1003, 1009, 1010, 1011, 1012, 1014, 1025, 1027, 1028}},
        {0x6000, 0, {1020, 1007}},
        {0x6000, kViewOffersFrameToImage, {1021, 1020, 1007}},
    };
    const Point point;
    for (const auto& each : cases) {
        answer = [&](const MSG& asked) { return asked.message == VWM_GETCAPS ? each.capabilities : 0; };
        SendMessage(window, VWM_SETVIEWFLAGS, 0, each.flags);
        // Zero stands for closing the menu without a choice, so that no command runs between the
        // cases.
        ui.choosePopup(0);
        VWRPOPUPMENU(window, window, &point);
        EXPECT_EQ(commandsOf(ui.lastPopup()), each.commands);
    }
    // The capabilities and flags of the last case still hold, so the menu offers this command.
    ui.choosePopup(kViewerFrameToImage);
    VWRPOPUPMENU(window, window, &point);
    ui.settle();
    EXPECT_EQ(told.back(), VWM_FRAMETOIMAGE);

    // A view that forbids the menu answers with a single beep.
    SendMessage(window, VWM_SETVIEWFLAGS, 0, kViewNoPopupMenu);
    VWRPOPUPMENU(window, window, &point);
    EXPECT_EQ(ui.beeps(), 1);
}

TEST_F(CommandsTest, AFixedPitchDisplayRefusesOtherFonts) {
    viewFake();
    answer = [](const MSG& asked) { return asked.message == VWM_GETFONTFLAGS ? kFontFixedPitchOnly : 0; };
    Font wanted = Font::ofPoints("Wanted", 12);
    Font current;
    // This font is not marked as fixed pitch, so the display's flag makes the engine keep its own.
    SendMessage(window, VWM_SETFONT, 0, toParam(&wanted));
    ui.cancelChooser();
    // Without a font the message opens the chooser, and cancelling that gives -1.
    EXPECT_EQ(SendMessage(window, VWM_SETFONT), -1);
    // The message returns the display's font flags and fills in the font, which is still Courier.
    EXPECT_EQ(SendMessage(window, VWM_GETFONT, 0, toParam(&current)), kFontFixedPitchOnly);
    EXPECT_EQ(current.face(), "Courier");

    // The same face now passes, because it is the pitch that counts and not the name.
    wanted.pitchAndFamily = FIXED_PITCH;
    SendMessage(window, VWM_SETFONT, 0, toParam(&wanted));
    EXPECT_EQ(told.back(), VWM_SETFONT);
    SendMessage(window, VWM_GETFONT, 0, toParam(&current));
    EXPECT_EQ(current, wanted);
}

TEST_F(CommandsTest, TheUserChoosesTheCurrentViewer) {
    // Nothing has been viewed yet, so the click brings up the message about the ini file.
    SendMessage(window, WM_RBUTTONDOWN);
    ui.settle();
    EXPECT_TRUE(contains(ui.takeMessage().text, "The [Viewer-FileMap] section of your VELVWR7.INI file"));

    viewFake();
    ui.expectDialog("Set Current Viewer", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(VWRPARSERSEL::kList), (std::vector<std::string>{"First", "Second"}));
        look(dialog, "viewer_current");
        // Confirming the viewer already in use must not reload the file, hence no VWM_UNLOAD.
        dialog.click(IDOK);
    });
    command(kViewerSetCurrent);
    EXPECT_EQ(std::ranges::count(told, VWM_UNLOAD), 0);

    ui.expectDialog("Set Current Viewer",
                    [](WindowDriver dialog) { dialog.doubleClick(VWRPARSERSEL::kList, 1); });
    command(kViewerSetCurrent);
    EXPECT_EQ(parser(), "B.PRS");
    EXPECT_EQ(told.back(), VWM_VIEWFILE);
}

TEST_F(CommandsTest, CustomizeStoresTheDefaultViewerAndTheToolbar) {
    viewFake();
    ui.expectDialog("Customize", [&](WindowDriver sheet) {
        // The display hears of the request before the dialog opens, so it is already the last
        // message told.
        EXPECT_EQ(told.back(), VWM_CUSTOMIZE);
        sheet.select(VWRPARSERSEL::kList, "Second");
        sheet.screenshot("viewer_customize");
        sheet.selectTab("Toolbar");
        sheet.click(ToolbarPage::kLeft);
        sheet.check(ToolbarPage::kStatusBar, false);
        sheet.click(IDOK);
    });
    EXPECT_EQ(
        VWRCUSTOMIZE(host, window, kCustomizeToolbar | kCustomizeDefaultViewer | kCustomizeCurrentViewer),
        kOk);
    // The shift binds tighter than the or, so the value is 24 | 3, or 27.
    EXPECT_EQ(storedSettings().flags, 3 << 3 | 3);
    // The bit means hidden, so clearing the check box sets it.
    EXPECT_EQ(storedSettings().moreFlags, VWRSETTINGS::kStatusBarHidden);
    EXPECT_EQ(readSetting(kIniPath, "Defaults", "DefaultViewer"), "B.PRS");
    // No parser accepts this content, so the stored default decides.
    viewNew("C:\\FILE.ANY", "- fake7.dsp");
    EXPECT_EQ(parser(), "B.PRS");
}

TEST_F(CommandsTest, TableCommandsUseTheScaleLayerOnceItIsLoaded) {
    viewFake();
    VWRTABLEINFO table{.fieldList = "old", .columnCount = 3};
    std::string fields;
    std::string query = "saved";
    LPARAM sort = 1;
    // Plays the display: it records what each command sets, answers VWM_GETTABLEINFO with the
    // table and all else with the current sort. Adopting the atom releases it, as a real receiver
    // must.
    answer = [&](const MSG& asked) -> LRESULT {
        if (asked.message == VWM_SETFIELDS) fields = Atom::adopt(asked.wParam).text();
        if (asked.message == VWM_GETQUERY)
            std::strcpy(fromParam<VWRQUERY>(asked.lParam)->text, query.c_str());
        if (asked.message == VWM_SETQUERY) query = fromParam<VWRQUERY>(asked.lParam)->text;
        if (asked.message == VWM_SETSORT) sort = asked.lParam;
        return asked.message == VWM_GETTABLEINFO ? toParam(&table) : sort;
    };
    // The layer is not loaded yet, so the command has no dialog to open and the sort stays 1.
    command(kViewerSort);
    EXPECT_EQ(sort, 1);

    addModuleDirectory(installationRoot() / "fixtures/viewer");
    ASSERT_OK(Module::load("TEFSCAL7"));
    // A table that another parser shows is none of the scale layer's, whatever its display answers.
    for (const int each : {kViewerFields, kViewerQuery, kViewerSort}) command(each);
    EXPECT_EQ(std::tuple(fields, query, sort), std::tuple("", "saved", 1));

    // These flags mark the table as the scale layer's own; without them the loop above changed
    // nothing.
    SendMessage(window, VWM_SETVIEWFLAGS, 0, kViewTable | kViewOffersFields | kViewOffersQuery);
    command(kViewerFields);
    // The table has no field list flag yet, so "old" is not offered. The command sets the flag,
    // and the second run starts from "old".
    EXPECT_EQ(fields, "+field");
    command(kViewerFields);
    EXPECT_EQ(fields, "old+field");
    command(kViewerQuery);
    EXPECT_EQ(query, "saved+query");
    command(kViewerSort);
    // The dialog moves column 1 to 2 and turns the direction round.
    EXPECT_EQ(sort, 2 | kSortDescending);
    command(kViewerSort);
    // Now 2 becomes 3, which equals the column count and so means no column, and the direction
    // flips back to ascending.
    EXPECT_EQ(sort, kSortNoColumn);
}

TEST_F(CommandsTest, IdleSlotsTickWhenTheirIntervalHasPassed) {
    const TestClock clock;
    viewFake();
    VWRIDLESLOT slot{.window = window, .task = currentProcessId(), .interval = 100};
    const auto send = [&](UINT message) { return SendMessage(window, message, 0, toParam(&slot)); };
    // Gives the total of ticks so far, not those of this call. The display's messages are never
    // cleared in between.
    const auto ticksAfter = [&](int milliseconds) {
        Clock::advance(milliseconds);
        const MSG last{.time = static_cast<std::uint32_t>(Clock::ticks())};
        VWRBACKGROUND(&last);
        return std::ranges::count(told, VWM_IDLETICK);
    };
    EXPECT_EQ(send(VWM_IDLEADD), 1);
    // Exactly 100 is not enough: the interval has to be exceeded.
    EXPECT_EQ(ticksAfter(100), 0);
    PostMessage(window, WM_NULL);
    // At 101 the slot is due, but the posted message is still waiting and idle work gives way to
    // it.
    EXPECT_EQ(ticksAfter(1), 0);
    ui.settle();
    EXPECT_EQ(ticksAfter(0), 1);

    slot.oneShot = true;
    // Adding the same window and task again replaces the repeating slot. The total rises by one to
    // 2 and then stays, since a one-shot slot goes after its tick.
    EXPECT_EQ(send(VWM_IDLEADD), 1);
    EXPECT_EQ(ticksAfter(101), 2);
    EXPECT_EQ(ticksAfter(101), 2);
    EXPECT_EQ(send(VWM_IDLEQUERY), 0);

    // Twenty slots fit, and the twenty-first is refused with 0.
    for (slot.task = 1; slot.task <= 21; ++slot.task) EXPECT_EQ(send(VWM_IDLEADD), slot.task <= 20);
    slot.task = 1;
    EXPECT_EQ(send(VWM_IDLEREMOVE), 1);
    EXPECT_EQ(send(VWM_IDLEREMOVE), 0);
}

}  // namespace
}  // namespace tamrel::viewer
