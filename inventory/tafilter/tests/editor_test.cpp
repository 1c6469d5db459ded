/*
 * Drives the filter dialog through QUERYEDIT as a user would, with clicks, keys and selections.
 * Each test hands edit() a script that plays inside the dialog, then checks the return value and
 * the caller's conditions and name. These two live in the fixture, so a second edit() in the same
 * test starts from what the first one left.
 */
#include "base/file.h"
#include "base/text.h"
#include "filter_editor.h"
#include "tafilter/tafilter.h"
#include "testing/test.h"
#include "window/input.h"
#include "window_testing/driver.h"

namespace tamrel::tafilter {
namespace {

using Texts = std::vector<std::string>;

/// With single blanks.
Texts linesOf(WindowDriver dialog) {
    Texts lines;
    // Runs of blanks shrink to one, so the expected rows don't depend on how the list pads its
    // columns.
    for (const std::string& line : dialog.items(kConditionList)) lines.push_back(join(splitWords(line), " "));
    return lines;
}

class EditorTest : public SiteTest {
protected:
    // The script must be queued before QUERYEDIT is called, since the dialog opens and ends within
    // that call.
    int edit(UiDriver::Script script, std::string_view module = "CATALOG") {
        useFixtureModules();
        const Module catalog = must(Module::load(module));
        ui.expectDialog("Filter Definition", std::move(script));
        return QUERYEDIT(0, &catalog, &conditions, name, 77, 0x0100, 0);
    }

    UiDriver ui;
    QueryConditions conditions;
    // A known name to start with, so that a test can tell whether the dialog wrote a new one.
    char name[kQueryNameSize] = "MINE";
    const QueryConditions twoGrouped{
        {.opens = 1, .operation = kQueryLess, .field = "Memory", .value = "640", .category = "Hardware"},
        {.closes = 1,
         .connector = kQueryOr,
         .operation = kQueryMemberOf,
         .field = "User",
         .value = "STAFF",
         .category = "Network"}};
};

TEST_F(EditorTest, BuildsSavesAndLoadsAFilter) {
    const Texts lines{"Processor = \"80386\"", "and ( Memory >= \"8192\"", "or User contains \"ALICE\" )"};
    const auto build = [&](WindowDriver dialog) {
        EXPECT_FALSE(dialog.isEnabled(kSaveButton) || dialog.isEnabled(kOrButton));
        EXPECT_EQ(dialog.text(kPreviewText), "Processor = \"80386\"");
        // Enter adds the previewed condition, which becomes the first row.
        dialog.press(VK_RETURN);

        dialog.select(kFieldList, "Memory");
        EXPECT_EQ(dialog.text(kExampleText), "(e.g. 4096)");
        dialog.select(kOperatorCombo, ">=");
        dialog.type(kValueCombo, "8192");
        // The preview now begins with a connector, because the list is no longer empty.
        EXPECT_EQ(dialog.text(kPreviewText), "and Memory >= \"8192\"");
        dialog.click(kAddButton);

        dialog.select(kCategoryCombo, "Network");
        EXPECT_EQ(dialog.items(kOperatorCombo),
                  (Texts{"=", "<", ">", "<=", ">=", "<>", "contains", "member of", "not member of"}));
        dialog.select(kOperatorCombo, "contains");
        // No value is typed for User, yet the third row expects "ALICE": the dialog itself has to
        // supply it.
        NotifyParent(dialog.item(kValueCombo), CBN_DROPDOWN);
        dialog.click(kOrButton);
        dialog.click(kAddButton);

        dialog.select(kConditionList, 0);
        // Rows 0 and 2 are not neighbours, so they can't be grouped, and two selected rows can't
        // be replaced by one condition.
        dialog.select(kConditionList, 2, MK_CONTROL);
        EXPECT_FALSE(dialog.isEnabled(kGroupButton) || dialog.isEnabled(kReplaceButton));
        // A plain selection drops the earlier one, which leaves rows 1 and 2 to be grouped.
        dialog.select(kConditionList, 1);
        dialog.select(kConditionList, 2, MK_CONTROL);
        dialog.click(kGroupButton);
        EXPECT_EQ(linesOf(dialog), lines);
        look(dialog, "filter-editor");

        ui.chooseFile("C:\\big.flt");
        dialog.click(kSaveButton);
        EXPECT_EQ(dialog.title(), "Filter Definition - BIG");
        // Clearing after the save shows that the file keeps its three conditions while the caller
        // gets an empty filter, named "UNNAMED" and no longer "BIG".
        dialog.click(kClearButton);
        dialog.click(kOkButton);
    };
    ASSERT_EQ(edit(build), 0);
    EXPECT_STREQ(name, "UNNAMED");
    const std::string file = must(readTextFile("C:\\big.flt"));
    // The header's 198 bytes and three conditions of 229 bytes each: 198 + 687 = 885.
    EXPECT_EQ(file.size(), 885U);
    EXPECT_TRUE(file.starts_with("TADMIN Query Definition File\r\n"));
    // The tag follows the 128 bytes of text, then comes version 0x0200 with its low byte first.
    // The explicit length 6 is needed because the literal contains a zero byte.
    EXPECT_EQ(file.substr(128, 6), std::string("TQRY\0\2", 6));

    const auto load = [&](WindowDriver dialog) {
        ui.chooseFile("C:\\big.flt");
        // The first edit left no conditions, so loading asks for no confirmation here.
        dialog.click(kLoadButton);
        EXPECT_EQ(linesOf(dialog), lines);
        dialog.select(kFieldList, 0);
        // This time Enter accepts the dialog and adds nothing: the result is 0 and the count stays
        // 3.
        dialog.press(VK_RETURN);
    };
    ASSERT_EQ(edit(load), 0);
    EXPECT_STREQ(name, "BIG");
    ASSERT_EQ(conditions.size(), 3U);
    EXPECT_STREQ(conditions[2].category, "Network");
}

TEST_F(EditorTest, ReplacesAndDeletesButCancelKeepsTheCallersFilter) {
    conditions = twoGrouped;
    const auto change = [&](WindowDriver dialog) {
        dialog.select(kConditionList, 1);
        dialog.check(kShowCategoriesBox);
        EXPECT_EQ(dialog.text(kPreviewText), "or Network:User member of \"STAFF\"");
        dialog.type(kValueCombo, "GUESTS");
        dialog.click(kReplaceButton);
        // The closing parenthesis belongs to the row and survives the replacement, although the
        // preview doesn't show it.
        EXPECT_EQ(linesOf(dialog).at(1), "or Network:User member of \"GUESTS\" )");
        dialog.select(kConditionList, 0);
        dialog.press(VK_DELETE);
        // Removing the first row also takes the parenthesis that closed its group, and the row
        // that moves up to first place shows no "or".
        EXPECT_EQ(linesOf(dialog), Texts{"Network:User member of \"GUESTS\""});
        dialog.click(IDCANCEL);
    };
    EXPECT_EQ(edit(change), -1);
    EXPECT_EQ(conditions.size(), 2U);
    EXPECT_STREQ(name, "MINE");

    edit([](WindowDriver dialog) {
        // The tick outlasts the cancelled dialog. The script takes it off again before it leaves.
        EXPECT_TRUE(dialog.isChecked(kShowCategoriesBox));
        dialog.check(kShowCategoriesBox, false);
        dialog.click(IDCANCEL);
    });
}

TEST_F(EditorTest, LoadsOverConditionsOnlyWhenConfirmedAndReadable) {
    conditions = twoGrouped;
    edit([&](WindowDriver dialog) {
        // After a No the load ends at the question, so no file choice is queued for it.
        ui.answer(IDNO);
        dialog.click(kLoadButton);
        EXPECT_EQ(ui.takeMessage().text, "About to Load New Filter Definition, Are You Sure?");
        must(writeFile("C:\\JUNK.FLT", "junk"));
        ui.answer(IDYES);
        ui.chooseFile("C:\\JUNK.FLT");
        dialog.click(kLoadButton);
        // Message 0 is the question answered with Yes, and message 1 is the error about the file.
        EXPECT_EQ(ui.takeMessages().at(1).caption, "Fatal Error");
        // OK, not Cancel, hands back the dialog's own copy, so the checks below prove that the
        // failed load left that copy alone.
        dialog.click(kOkButton);
    });
    EXPECT_EQ(conditions.size(), 2U);
    EXPECT_STREQ(name, "MINE");
}

TEST_F(EditorTest, AModuleWithoutCatalogFunctionsOffersNothingToAdd) {
    edit(
        [&](WindowDriver dialog) {
            dialog.click(kAddButton);
            EXPECT_EQ(ui.beeps(), 1);
            EXPECT_EQ(linesOf(dialog), Texts{});
            dialog.click(IDCANCEL);
        },
        "TAFILTER");
    // Without a module the call fails at once, and no dialog is expected.
    EXPECT_EQ(QUERYEDIT(0, nullptr, &conditions, name, 0, 0, 0), -1);
}

}  // namespace
}  // namespace tamrel::tafilter
