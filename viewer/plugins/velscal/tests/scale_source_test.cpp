/*
 * Drives VELSCAL7 through its window against tables that the tests create. A read goes on in the
 * background, so results are checked after finishReading() has moved the test clock on; read() and
 * command() include that step. The checks go by what a host sees, such as answers to messages,
 * cell and status texts and painted pixels, and one test calls the exported progress callback
 * directly.
 */
#include "base/ini_file.h"
#include "base/module.h"
#include "base/site.h"
#include "table_testing/table_test.h"
#include "tefdb/table.h"
#include "tefscal/dialogs.h"
#include "tefscal/table_calls.h"

namespace tamrel {
namespace {

using namespace std::chrono_literals;

class ScaleSourceTest : public TableTest {
protected:
    void open(const SCALVIEW& object = {}) { view("VELSCAL7.PRS", {.data = &object}); }
    void finishReading() { ui.advance(200ms); }
    void read(const SCALVIEW& object = {}) {
        open(object);
        finishReading();
    }
    void command(int id) {
        send(WM_COMMAND, id);
        finishReading();
    }
};

TEST_F(ScaleSourceTest, PaintsBeforeTheReadEnds) {
    createBooks(kPath, 40000);
    open();
    // Too short for 40000 rows, so the window is looked at with the read still going.
    ui.advance(2ms);
    EXPECT_EQ(send(SSM_ISREADY), 0);
    EXPECT_LT(send(SSM_GETROWCOUNT), 40000);
    EXPECT_EQ(user().pixel({2, at(5, -1).y}), GetSysColor(COLOR_BTNFACE));

    finishReading();
    EXPECT_EQ(send(SSM_ISREADY), 1);
    EXPECT_EQ(statusTexts[kCountText], "40000 recs");
    EXPECT_EQ(statusTexts[kQueryText], "Query: (None)");
    // So many rows are scrolled in steps of ten: the last row, 39999, gives 3999, and thumb
    // position 3000 shows row 30000.
    EXPECT_EQ(GetScrollRange(window, SB_VERT).maximum, 3999);
    send(WM_VSCROLL, SB_THUMBPOSITION, 3000);
    EXPECT_EQ(table().display.topLeft.row, 30000);
}

TEST_F(ScaleSourceTest, SortsByHeadingAndByDialogOnceTheReadIsOver) {
    createBooks(kPath, 50);
    open();
    ui.advance(1ms);
    ASSERT_EQ(send(SSM_ISREADY), 0);
    // The sort is asked for while rows still arrive and has to take effect without a second
    // request.
    user().doubleClickAt(at(-1, 1), MK_SHIFT);
    finishReading();
    EXPECT_EQ(textAt(0, 0), "Title 9");
    user().screenshot("table_sorted");

    ui.expectDialog("Sort", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.list(kChoiceList).selectedText(), "Copies");
        EXPECT_TRUE(dialog.isChecked(kDescendingCheck));
        dialog.screenshot("table_sort");
        dialog.select(kChoiceList, "(None)");
        dialog.click(IDOK);
    });
    command(kViewerSort);
    EXPECT_EQ(textAt(0, 0), "Title 1");
}

TEST_F(ScaleSourceTest, TheQueryOutlastsAChoiceOfFieldsAndCanBeDropped) {
    createBooks(kPath, 50);
    const QUERYCOND seven = makeCondition({"Copies0", kBookTable}, kQueryEqual, "7");
    read({.queryPath = "S:\\console\\SEVEN.FLT", .conditions = &seven, .conditionCount = 1});
    EXPECT_EQ(statusTexts[kQueryText], "Query: Seven");

    ui.expectDialog("Fields", [](WindowDriver dialog) {
        dialog.select(kChosenFieldsList, "Copies");
        dialog.click(kMoveFieldUpButton);
        dialog.click(IDOK);
    });
    command(kViewerFields);
    ui.expectDialog("", [](WindowDriver editor) { editor.press(VK_RETURN); });
    command(kViewerQuery);
    EXPECT_EQ(statusTexts[kCountText], "5 recs");
    // Row 1 is the second match, and its title is in column 1 because Copies was moved ahead of
    // it.
    EXPECT_EQ(textAt(1, 1), "Title 17");

    const VWRQUERY none;
    send(VWM_SETQUERY, 0, toParam(&none));
    finishReading();
    EXPECT_EQ(statusTexts[kCountText], "50 recs");
}

TEST_F(ScaleSourceTest, DeletingCountsTheRowsThatReallyWent) {
    createBooks(kPath, 5);
    read();
    // Rows 3 and 4 go before the run meets the end of the table, so the answer is a failure but 3
    // of the 5 rows are left. The later calls remove 1 and then 2 of them, which gives the final
    // 0.
    SSROWRUN tooLong{3, 4};
    EXPECT_EQ(send(SSM_DELETEROWS, 0, toParam(&tooLong)), kSourceCannotDelete);
    EXPECT_EQ(send(SSM_DELETEROW, 0, 0), 0);
    EXPECT_EQ(textAt(0, 0), "Title 2");
    SSROWRUN rest{0, 2};
    EXPECT_EQ(send(SSM_DELETEROWS, 0, toParam(&rest)), 0);
    EXPECT_EQ(statusTexts[kCountText], "0 recs");

    // An empty view keeps its headings.
    EXPECT_EQ(viewer::errorTextOf(window), "");
    EXPECT_EQ(user().pixel({at(-1, 1).x, at(-1, 1).y - 7}), GetSysColor(COLOR_BTNFACE));
    user().press(VK_END, MK_CONTROL);
    EXPECT_EQ(copied(), "");
}

TEST_F(ScaleSourceTest, KeepsItsStateOnlyWhereTheConsoleSaysSo) {
    createBooks(kPath, 20);
    // The setting 0 comes first, so that no state saved under 1 is there to be restored.
    for (const char* setting : {"0", "1"}) {
        ASSERT_OK(writeSetting(Site::consoleSettingsPath(), "Display", "SaveTableState", setting));
        read();
        send(VWM_SETSORT, 0, 1 | kSortDescending);
        read();
        EXPECT_EQ(textAt(0, 0), *setting == '1' ? "Title 9" : "Title 1");
    }
}

TEST_F(ScaleSourceTest, FollowsEveryKindOfProgress) {
    createBooks(kPath, 50);
    read({.queryPath = "OLD.FLT"});
    // Looked up by its exported name and given the table as its record, the way the scale layer
    // calls it.
    const auto callback =
        Module::findLoaded("VELSCAL7.PRS").value().find<std::remove_pointer_t<ReadCallback>>("SSREADSTATUS");
    const auto tell = [&](int code, LPARAM value, LPARAM flags = 0) {
        return callback(nullptr, static_cast<ReadProgress>(code), value, flags, &table());
    };
    // Each step starts from the row count that the one before it left. With 5 rows, code 15 for
    // row 2 changes nothing; row 39 brings 40 rows and repaints, but row 44 after that adds rows
    // out of sight. In the 50-row file, 10 rows from row 40 are accepted and 11 are not.
    const struct {
        int code;
        LPARAM value, flags;
        int answer, rows;
        bool repaints;
    } steps[] = {
        {0, 0, 0, 1, 50, false},    {2, 0, 0, 1, 50, false},   {0, 0, 1, 1, 0, true},
        {8, 4, 0, 1, 5, true},      {15, 2, 1, 1, 5, false},   {15, 6, 0, 1, 7, false},
        {15, 39, 1, 1, 40, true},   {15, 44, 1, 1, 45, false}, {16, 46, 0, 1, 47, false},
        {18, 30, 1, 1, 30, true},   {18, -1, 1, 0, 30, false}, {19, 40, 10, 1, 30, false},
        {19, 40, 11, 0, 30, false}, {99, 0, 0, 1, 30, false},  {3, 20, 0, 1, 20, true},
    };
    bool wasPainted = false;
    SubclassWindow(window, [&wasPainted](const MSG& message) -> std::optional<LRESULT> {
        wasPainted |= message.message == WM_PAINT;
        return {};
    });
    for (const auto& step : steps) {
        SCOPED_TRACE(formatText("code %d, value %d", step.code, step.value));
        wasPainted = false;
        EXPECT_EQ(tell(step.code, step.value, step.flags), step.answer);
        // Repaints come from posted messages, which have to be handled before wasPainted means
        // anything.
        ui.settle();
        EXPECT_EQ(send(SSM_GETROWCOUNT), step.rows);
        EXPECT_EQ(wasPainted, step.repaints);
    }

    QUERYCOND seven = makeCondition({"Copies0", kBookTable}, kQueryEqual, "7");
    const VWRQUERY query{nullptr, &seven, 1};
    // The new query also clears the path OLD.FLT, which leaves it untitled, and it takes effect at
    // the reload.
    tell(14, toParam(&query));
    send(SSM_RELOAD);
    finishReading();
    EXPECT_EQ(statusTexts[kQueryText], "Query: (Untitled)");
    EXPECT_EQ(statusTexts[kCountText], "5 recs");
    // The hook refers to the local wasPainted, so the window has to go before that does.
    DestroyWindow(window);
}

TEST_F(ScaleSourceTest, BothParsersShowBinaryFieldsInHexadecimalOrAsOemText) {
    struct Blob {
        FixedText<9> id;
        Le32 bytes;
    };
    static constexpr tdb::Index kIndexes[] = {tdb::unique(1)};
    const tdb::TableDefinition<Blob> blobs{
        {.number = 1, .name = "Blobs", .label = "Blobs", .indexes = kIndexes},
        {tdb::field(&Blob::id, "Id").index(1).link(), tdb::field(&Blob::bytes, "Bytes").as(kFieldVarBinary)}};
    {
        // The enclosing block closes the database before the viewer opens the file.
        tdb::Database database(kPath);
        ASSERT_EQ(database.create({blobs}), kTdbOk);
        // Stored low byte first, as 82 09 00 41. As OEM text 82 is an e with an acute accent,
        // which is E9 in the Windows character set, 09 shows as a dot and 00 ends the text, so 41
        // is not shown.
        Blob row{.bytes = 0x41000982};
        row.id.assignCut("a");
        ASSERT_EQ(tdb::Table(database, blobs).add(row), kTdbOk);
    }
    const auto expectBothForms = [&] {
        EXPECT_EQ(textAt(0, 1), "82 09 00 41");
        command(kViewerOemText);
        EXPECT_EQ(textAt(0, 1), "\xE9.");
        // Turns the option off again, so that the next parser starts with hexadecimal.
        command(kViewerOemText);
    };
    read();
    expectBothForms();
    viewFirstTable();
    expectBothForms();
}

TEST_F(ScaleSourceTest, RefusesAWrongObjectOrView) {
    createBooks(kPath, 0);
    // The accepted view comes last, because the heading checked after the loop belongs to it.
    const std::pair<SCALVIEW, ViewerStatus> cases[] = {
        {{.tag = {'S', 'C', 'A', 'M'}}, 0xC20A},
        {{.size = 6}, 0xC20A},
        {{.viewNumber = 9}, 0xC20A},
        {{.viewName = GlobalAddAtom("S:\\NONE.FLD")}, 0xC230},
        {{.viewName = GlobalAddAtom(kBookTable)}, 0},
    };
    for (const auto& [object, result] : cases) {
        read(object);
        EXPECT_EQ(table().loadResult, result);
    }
    EXPECT_EQ(textAt(kHeadingRow, 0), "Title");
}

}  // namespace
}  // namespace tamrel
