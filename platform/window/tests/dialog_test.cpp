/*
 * Checks the dialogs from both sides: the driver acts as the user, while calls on the dialog
 * object act as the program. Probe keeps a log of handler calls, and take() hands it over and
 * empties it, so each expectation covers what happened since the last take(). Many tests rest on
 * that difference, since changes by the user must be reported and those by the program must not.
 * The fixture's driver also fails a test whose planned dialogs or answers are left unused.
 */
#include "window/dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "testing/test.h"
#include "window/drawing.h"
#include "window/icon.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using namespace ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes which handlers are called.
class Probe : public Dialog {
public:
    explicit Probe(Node content) : Dialog({"Probe", std::move(content)}) {}

    // Opens the dialog without an owner and returns at once, so the test can work on it step by
    // step.
    WindowDriver opened() { return WindowDriver(open(0)); }
    std::vector<std::string> take() { return std::exchange(calls_, {}); }

private:
    // The handlers for OK and Cancel just note the call and end nothing, so the dialog stays open
    // for the next stroke.
    void onOk() override { calls_.emplace_back("ok"); }
    void onCancel() override { calls_.emplace_back("cancel"); }
    void onHelp() override { calls_.emplace_back("help"); }
    void onClick(int id) override { note("click", id); }
    void onChange(int id) override { note("change", id); }
    void onDoubleClick(int id) override { note("open", id); }
    void onDeleteItem(int /*list*/, LPARAM data) override { note("delete", data); }
    int onCompareItems(int /*list*/, LPARAM first, LPARAM second) override {
        // Positive if the second item has the larger number, so larger numbers come first.
        return static_cast<int>(second - first);
    }
    int onMeasureItem(int /*list*/) override { return 30; }
    void onDrawItem(const DRAWITEMSTRUCT& item) override {
        // The item's number becomes its shade of red, so a single pixel tells which item was drawn
        // there. Numbers must stay within 0 to 255.
        item.hDC->fill(item.rcItem, {static_cast<std::uint8_t>(item.itemData), 0, 0});
    }

    // The inner parentheses matter: what + ' ' would move the pointer by the character's code
    // instead of joining text.
    void note(const char* what, LPARAM number) { calls_.push_back(what + (' ' + std::to_string(number))); }

    std::vector<std::string> calls_;
};

class DialogTest : public ::testing::Test {
protected:
    // Outlives the local variables of a test, so its final checks run after the test's dialogs are
    // gone.
    UiDriver ui;
};

TEST_F(DialogTest, KeyboardAloneWorksIt) {
    Probe probe(Column{Form{{"&Name:", Edit{10, "old"}}, {"&City:", Edit{11}}}, CheckBox{12, "&Active"},
                       Buttons{Ok{127}, Cancel{156}, Help{117}}});
    const WindowDriver dialog = probe.opened();
    // Nothing was clicked, so this also shows that the first field opens with the focus and its
    // old text selected: "n" replaces "old".
    dialog.typeText("n");
    EXPECT_EQ(dialog.text(10), "n");
    probe.take();
    dialog.press(VK_TAB);
    EXPECT_TRUE(dialog.hasFocus(11));
    // The mnemonic belongs to the label but moves the focus to the field beside it.
    dialog.press('N', MK_ALT);
    EXPECT_TRUE(dialog.hasFocus(10));

    dialog.press('A', MK_ALT);
    dialog.press(VK_RETURN);
    dialog.press(VK_F1);
    dialog.press(VK_ESCAPE);
    dialog.close();
    // The mnemonic of the check box gives both a click and a change. The second "cancel" comes
    // from closing the window, which counts like Escape.
    EXPECT_THAT(probe.take(), ElementsAre("click 12", "change 12", "ok", "help", "cancel", "cancel"));

    // With their buttons disabled, Enter and Escape must not reach the handlers either.
    probe.enable({127, 156}, false);
    dialog.press(VK_RETURN);
    dialog.press(VK_ESCAPE);
    EXPECT_THAT(probe.take(), IsEmpty());
}

TEST_F(DialogTest, AButtonsMnemonicLeavesEnterToTheDefaultButton) {
    Probe probe(Column{Edit{10}, Button{13, "&Go"}, Buttons{Ok{127}, Cancel{156}}});
    const WindowDriver dialog = probe.opened();
    probe.take();
    // The button is clicked but does not take the focus; if it did, the Enter that follows could
    // press it again instead of OK.
    dialog.press('G', MK_ALT);
    EXPECT_TRUE(dialog.hasFocus(10));
    dialog.press(VK_RETURN);
    EXPECT_THAT(probe.take(), ElementsAre("click 13", "ok"));
}

TEST_F(DialogTest, EditFieldsLimitTheUserButNotTheProgram) {
    Probe probe(Column{Edit{10}.limit(3).upperCase(), Edit{11}.lines(3).limit(6)});
    const WindowDriver dialog = probe.opened();
    // Eight characters in a field limited to three: the limit binds typing, not setText.
    probe.setText(10, "TOO LONG");
    probe.setText(11, "one\r\ntwo\r\nthree");
    // A line end counts as two characters, so "one" and its end take up 0 to 4, and "two" runs
    // from 5 to 8.
    probe.edit(11).select(5, 8);
    EXPECT_EQ(probe.text(10), "TOO LONG");
    EXPECT_EQ(probe.edit(11).selectedText(), "two");
    EXPECT_EQ(probe.edit(11).caret(), 8);
    EXPECT_THAT(probe.take(), IsEmpty());

    dialog.type(10, "abcd");
    dialog.type(11, "ab\ncdef");
    EXPECT_EQ(probe.text(10), "ABC");
    // The two characters of the line end count towards the limit of 6, so "ab", the line end and
    // "cd" fill the field and "ef" is refused.
    EXPECT_EQ(probe.text(11), "ab\r\ncd");
    EXPECT_EQ(probe.number(10), std::nullopt);
}

TEST_F(DialogTest, RadioButtonsExcludeEachOtherWithinTheirSet) {
    // Three sets: 10 and 11 belong together although one sits in a row, 12 starts a new set, and
    // 13 is alone in its group.
    Probe probe(Column{RadioButton{10, "A"}.checked(), Row{RadioButton{11, "B"}, Edit{20}},
                       RadioButton{12, "C"}.startsGroup().checked(),
                       Group{"Inner", RadioButton{13, "D"}.checked()}});
    probe.opened().click(11);
    EXPECT_EQ(probe.checkedOf({10, 11}), 11);
    EXPECT_TRUE(probe.isChecked(12) && probe.isChecked(13));
    probe.setChecked(11, false);
    // With no button of the set checked, the answer is 0.
    EXPECT_EQ(probe.checkedOf({10, 11}), 0);
}

TEST_F(DialogTest, ListKeepsOrderDataAndSelection) {
    Probe probe(ListBox{10}.sorted().multiple().columns({"Name", "Size"}));
    const WindowDriver dialog = probe.opened();
    const ListControl list = probe.list(10);
    list.add("pear\t3", 3);
    list.add("Apple\t1", 1);
    // The result is the place after sorting: "mango" goes between "Apple" and "pear".
    EXPECT_EQ(list.add("mango\t2", 2), 1);
    EXPECT_EQ(list.findPrefix("A", 1), 0);
    list.selectData(2);
    EXPECT_THAT(probe.take(), IsEmpty());

    // Ctrl keeps item 1, selected by its data above, and adds item 2.
    dialog.select(10, 2, MK_CONTROL);
    EXPECT_THAT(list.selections(), ElementsAre(1, 2));
    list.remove(0);
    // Removing the first item moves the others up by one, and the selection moves with them.
    EXPECT_THAT(list.selections(), ElementsAre(0, 1));
    dialog.doubleClick(10, 0);
    // In order: the Ctrl+click, the removal of the item with data 1, then the double click, which
    // first changes the selection and then opens.
    EXPECT_THAT(probe.take(), ElementsAre("change 10", "delete 1", "change 10", "open 10"));

    // Items still in the list are reported as deleted when the dialog goes, so an owner can
    // release their data.
    probe.destroy();
    EXPECT_THAT(probe.take(), ElementsAre("delete 2", "delete 3"));
}

TEST_F(DialogTest, ComboBoxSelectsNothingByItself) {
    Probe probe(
        Column{ComboBox{10}.items({"One", "Two"}), ComboBox{11}.editable().items({"Red"}), Buttons{Ok{}}});
    const WindowDriver dialog = probe.opened();
    EXPECT_EQ(probe.list(10).selection(), ListControl::kNone);
    dialog.select(10, "Two");
    // Nothing was taken before, so this also shows that opening the dialog reported no change.
    EXPECT_THAT(probe.take(), ElementsAre("change 10"));
    // Moves "Two" from place 1 to place 2, and the selection has to follow it. Removing place 2
    // then leaves nothing selected, and no neighbour takes over.
    probe.list(10).insert(0, "Zero");
    EXPECT_EQ(probe.text(10), "Two");
    probe.list(10).remove(2);
    EXPECT_EQ(probe.list(10).selection(), ListControl::kNone);

    dialog.select(11, 0);
    dialog.type(11, "Blue");
    // Adding an item must not disturb typed text that matches none of the items.
    probe.list(11).add("Green");
    EXPECT_EQ(probe.text(11), "Blue");
    EXPECT_EQ(probe.list(11).selection(), ListControl::kNone);
}

TEST_F(DialogTest, OwnerSortsMeasuresAndDrawsItems) {
    Probe probe(Column{ListBox{10}.ownerDrawn().sorted(), ComboBox{11}.ownerDrawn()});
    const WindowDriver dialog = probe.opened();
    // Sorted by the owner's comparison these stand as 200, 150, 100.
    for (const LPARAM red : {100, 200, 150}) probe.list(10).add({}, red);
    probe.list(11).select(probe.list(11).add({}, 50));
    probe.focus(11);

    // Items are 30 high, so y = 25 falls in the first and y = 55 in the second.
    EXPECT_EQ(dialog.control(10).pixel({20, 25}), (Color{200, 0, 0}));
    EXPECT_EQ(dialog.control(10).pixel({20, 55}), (Color{150, 0, 0}));
    EXPECT_EQ(dialog.control(11).pixel({20, 10}), (Color{50, 0, 0}));
}

TEST_F(DialogTest, FilterTakesTypedCharactersFromAList) {
    Probe probe(ListBox{10}.items({"a", "m", "z"}));
    const WindowDriver dialog = probe.opened();
    // Returning a value for "z" keeps the list from searching for it; an empty result lets every
    // other message take its usual way, as "m" shows.
    SubclassWindow(probe.item(10), [](const MSG& message) {
        return message.message == WM_CHARTOITEM && message.wParam == 'z' ? std::optional(kCharHandled)
                                                                         : std::nullopt;
    });
    dialog.control(10).typeText("z");
    EXPECT_EQ(probe.list(10).selection(), ListControl::kNone);
    dialog.control(10).typeText("m");
    EXPECT_EQ(probe.list(10).selectedText(), "m");
}

TEST_F(DialogTest, PageLeavesKeysAndEndingToTheDialogAroundIt) {
    Dialog sheet({"Sheet", Column{Panel{5}, Buttons{Ok{}, Cancel{}}}});
    Probe page(Form{{"&Name:", Edit{10}}});
    // Has to be planned before run(), which returns only when the dialog has ended.
    ui.expectDialog("Sheet", [&](WindowDriver dialog) {
        page.embed(sheet.item(5));
        dialog.type(10, "x");
        // The page has no buttons of its own; Enter must find the OK button of the sheet. Its log
        // therefore shows the change but no "ok".
        dialog.press(VK_RETURN);
    });
    EXPECT_EQ(sheet.run(0), IDOK);
    EXPECT_THAT(page.take(), ElementsAre("change 10"));

    ui.expectDialog("Sheet", [&](WindowDriver) {
        page.embed(sheet.item(5));
        // Ending the embedded page ends the sheet, whose run() returns the page's result, and the
        // page's window is gone afterwards.
        page.end(9);
    });
    EXPECT_EQ(sheet.run(0), 9);
    EXPECT_EQ(page.handle(), 0);
}

TEST_F(DialogTest, ModalDialogEndsEarlyOrFails) {
    struct Brief : Dialog {
        Brief() : Dialog({"Brief", Label{"Never seen"}}) {}
        void onInit() override { end(7); }
    };
    // No dialog was announced to the driver, so the test would also fail if this one came up.
    EXPECT_EQ(Brief().run(0), 7);
    EXPECT_EQ(Dialog({"Broken", Custom{"NoSuchClass", 10}}).run(0), Dialog::kFailed);

    const HWND owner = CreateWindow({.style = WS_VISIBLE});
    // With its owner destroyed, the dialog must still return from run(), and it does so as if
    // cancelled.
    ui.expectDialog("Owned", [&](WindowDriver) { DestroyWindow(owner); });
    EXPECT_EQ(Dialog({"Owned", Buttons{Ok{}}}).run(owner), IDCANCEL);
}

TEST_F(DialogTest, ModelessDialogMayBeDeletedByItsOwnButton) {
    struct Deleted : Dialog {
        explicit Deleted(std::unique_ptr<Deleted>& owner)
            : Dialog({"Deleted", CheckBox{10, "Go"}}), owner_(owner) {}
        // Destroys the object while its own handler is running, so nothing after this may touch a
        // member.
        void onClick(int /*id*/) override { owner_.reset(); }
        std::unique_ptr<Deleted>& owner_;
    };
    std::unique_ptr<Deleted> dialog;
    // Made in a second step, since the dialog keeps a reference to the pointer that owns it.
    dialog = std::make_unique<Deleted>(dialog);
    dialog->open(0);
    ui.window("Deleted").click(10);
    EXPECT_EQ(dialog, nullptr);
}

TEST_F(DialogTest, DriverAnswersBoxesAndChoosersAndObjectsToWhatNoUserCouldDo) {
    const WaitCursor hourglass;
    ui.answer(IDNO);
    EXPECT_EQ(MessageBox(0, "Sure?", "Log", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ui.takeMessage().caption, "Log");
    // The wait cursor must be back once the box has closed.
    EXPECT_EQ(GetCursor(), IDC_WAIT);
    // Both plans go into one queue: choosing the directory takes the first, and saving the file
    // takes the cancel.
    ui.chooseFile("C:\\DATA");
    ui.cancelChooser();
    EXPECT_EQ(ChooseDirectory(0, "Data"), "C:\\DATA");
    EXPECT_FALSE(GetSaveFileName(0, {}));

    Probe probe(Column{Button{10, "&Add"}.disabled(), Button{11, "&Apply"}});
    const WindowDriver dialog = probe.opened();
    // The failure is what is wanted here: the macro passes if the driver reports one containing
    // this text.
    EXPECT_NONFATAL_FAILURE(dialog.click(10), "is disabled");
    // Two buttons and no planned answer, so the driver has to object.
    EXPECT_NONFATAL_FAILURE(MessageBox(0, "Well?", "", MB_YESNO), "did not expect");
    EXPECT_THAT(dialog.layoutFaults(), ElementsAre("\"&Apply\" has the mnemonic of \"&Add\""));
}

TEST_F(DialogTest, ListsTakeSpareRoomAndNothingIsClipped) {
    // clang-format off
    Probe probe(Column{
        Row{Picture{Icon::License}, Text{"A licence limits how many workstations may run a product at the same time. "
                                         "Users who are not listed here are refused."}},
        Group{"Product", Form{{"&Publisher:", Edit{10, "Brontel"}.limit(32)},
                              {"&Version:", Edit{11, "2.0"}.limit(12)},
                              {"&File:", Row{Edit{12}.limit(128), Button{13, "&Browse..."}}},
                              {"Database:", Value{14, "S:\\DATA\\R&D\\TADMIN.LIC"}}}},
        Label{"Authorized &users:"},
        Row{ListBox{20}.columns({"Name", "Server"}).items({"EVERYONE\tMAIN", "ADMINISTRATORS\tBRANCH"}).lines(5),
            Buttons{Button{21, "&Add..."}, Button{22, "&Delete"}.disabled()}},
        Row{Group{"Policy", Column{RadioButton{30, "&Concurrent"}.checked(), RadioButton{31, "Per &machine"},
                                   RadioButton{32, "&Site"}}},
            Group{"Options", Form{{CheckBox{33, "&Reserve licences"}},
                                  {"Hold &time:", Row{Edit{34, "10"}.limit(2), Label{"minutes"}}}}}},
        Form{{"&Notes:", Edit{40}.lines(3)}, {"Pass&word:", Edit{41, "secret"}.password().disabled()}},
        Separator{},
        Buttons{Ok{}, Cancel{}, Help{}}});
    // clang-format on
    const WindowDriver dialog = probe.opened();
    EXPECT_THAT(dialog.layoutFaults(), IsEmpty());
    dialog.screenshot("layout");
    const auto height = [&](int id) { return GetWindowRect(probe.item(id)).height(); };
    const int list = height(20);
    const int edit = height(10);

    const Rect before = GetClientRect(probe.handle());
    // Of the 150 extra pixels in height the list must take more than 30, while the one-line field
    // keeps its height.
    dialog.resize({before.width() + 150, before.height() + 150});

    dialog.screenshot("layout-enlarged");
    EXPECT_GT(height(20), list + 30);
    EXPECT_EQ(height(10), edit);
}

TEST_F(DialogTest, FixedDialogFollowsWhatItShows) {
    Probe probe(Column{Edit{10}, Group{11, "Options", CheckBox{12, "More"}}.hidden()});
    probe.opened();
    // The hidden group must take up no room yet; this height is the measure for both checks below.
    const int collapsed = GetClientRect(probe.handle()).height();
    probe.show(11);
    // Lets pending layout work finish before the new height is read.
    ui.settle();
    EXPECT_GT(GetClientRect(probe.handle()).height(), collapsed);
    probe.show(11, false);
    ui.settle();
    EXPECT_EQ(GetClientRect(probe.handle()).height(), collapsed);
}

}  // namespace
}  // namespace tamrel
