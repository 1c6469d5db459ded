#include "tablewnd/table_window.h"

#include <gmock/gmock.h>

#include "tefdb/table.h"
#include "tefscal/dialogs.h"
#include "tefscal_testing/book_table.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr const char* kPath = "S:\\data\\BOOKS.DB";
constexpr int kTableId = 100;
constexpr int kButtonId = 103;

class Parent : public Window {
public:
    std::vector<std::pair<int, int>> commands;

private:
    bool onCommand(int id, int code) override {
        commands.emplace_back(id, code);
        return true;
    }
};

class TableWindowTest : public SiteTest {
protected:
    TableWindowTest() {
        createBooks(kPath, 1500);
        parent.create({.text = "Books", .style = WS_VISIBLE, .rect = {0, 0, 500, 400}});
        table = TableWindow(Gui_TableWndCreate(parent.handle(), kTableId, {{kButtonId, "Delete"}}));
        must(Gui_TableWndFill(table.handle(), {.database = kPath}));
    }

    WindowDriver driver() const { return WindowDriver(table.handle()); }
    Point place(std::optional<std::size_t> row, std::size_t column = 0) const {
        const Rect cell = table.cellRect(row, column);
        return {cell.left + cell.width() / 2, cell.top + cell.height() / 2};
    }
    void waitForRows() const {
        ui.waitUntil([&] { return !table.isReading(); });
    }
    std::string title(std::size_t row) const { return must(table.view()->text(row, {"Title"})); }

    UiDriver ui;
    Parent parent;
    TableWindow table{0};
};

TEST_F(TableWindowTest, ShowsTheFirstRowsAtOnceAndReadsOnWhenIdle) {
    EXPECT_TRUE(table.isReading());
    EXPECT_GT(table.rowCount(), 0u);
    EXPECT_EQ(table.selection(), (RowRange{0, 1}));
    waitForRows();
    EXPECT_EQ(table.rowCount(), 1500u);
    EXPECT_THAT(parent.commands, Contains(Pair(kTableId, kTableRowsRead)));
}

TEST_F(TableWindowTest, TheSelectionIsAlwaysOneRange) {
    waitForRows();
    driver().clickAt(place(2));
    driver().clickAt(place(6), MK_SHIFT);
    EXPECT_EQ(table.selection(), (RowRange{2, 5}));
    EXPECT_EQ(table.selectedRecords().size(), 5u);
    driver().screenshot("table-window");

    // Callers delete from the first selected row to the last, so a gap would cost a row that shows
    // unselected.
    driver().clickAt(place(4), MK_CONTROL);
    EXPECT_EQ(table.selection().count, 1u);
    driver().press(VK_DOWN, MK_CONTROL);
    driver().press(VK_DOWN, MK_CONTROL);
    driver().press(VK_SPACE, MK_CONTROL);
    EXPECT_EQ(table.selection().count, 1u);
}

TEST_F(TableWindowTest, ButtonsThatDoNotFitGoOnInAFurtherRow) {
    Parent narrow;
    narrow.create({.text = "Narrow", .style = WS_VISIBLE, .rect = {0, 0, 300, 400}});
    const HWND window = Gui_TableWndCreate(narrow.handle(), kTableId,
                                           {{11, "Add"}, {12, "Modify"}, {13, "Refresh"}, {14, "Summary"}});
    const auto placeOf = [&](int id) { return GetWindowRect(GetDlgItem(window, id)); };
    ui.waitUntil([&] { return placeOf(12).top == placeOf(11).top; });
    EXPECT_GE(placeOf(14).top, placeOf(11).bottom);
    EXPECT_EQ(placeOf(14).width(), GetWindowRect(GetDlgItem(table.handle(), kButtonId)).width());
}

TEST_F(TableWindowTest, TellsItsParentOfButtonsAndOpenedRows) {
    waitForRows();
    parent.commands.clear();
    driver().press(VK_RETURN);
    driver().click(kButtonId);
    EXPECT_THAT(parent.commands, ElementsAre(Pair(kTableId, kTableRowOpened), Pair(kButtonId, BN_CLICKED)));

    driver().doubleClickAt(place(3));
    EXPECT_THAT(parent.commands.back(), Pair(kTableId, kTableRowOpened));
    EXPECT_EQ(table.currentRow(), 3u);
}

TEST_F(TableWindowTest, AHeadingSortsAndTheSelectionFollowsItsRecord) {
    waitForRows();
    table.select({1, 1});
    driver().clickAt(place(std::nullopt));
    waitForRows();
    EXPECT_EQ(title(1), "Title 10");
    EXPECT_EQ(title(*table.currentRow()), "Title 2");

    driver().clickAt(place(std::nullopt));
    waitForRows();
    EXPECT_EQ(title(0), "Title 999");
}

TEST_F(TableWindowTest, AfterADeletionTheSelectionKeepsItsPlace) {
    waitForRows();
    table.select({700, 1});
    tdb::Database database(kPath);
    tdb::Table books(database, bookTable());
    ASSERT_EQ(books.readAt(*table.currentRecord()), kTdbOk);
    ASSERT_EQ(books.remove(), kTdbOk);

    table.reload();
    waitForRows();
    EXPECT_EQ(table.rowCount(), 1499u);
    EXPECT_EQ(title(*table.currentRow()), "Title 702");
}

TEST_F(TableWindowTest, TheUserChoosesAndOrdersTheColumns) {
    ui.expectDialog("Fields", [](WindowDriver dialog) {
        dialog.click(kRemoveFieldButton);
        dialog.click(kRemoveFieldButton);
        EXPECT_FALSE(dialog.isEnabled(IDOK));
        dialog.click(kAddFieldButton);
        dialog.doubleClick(kAvailableFieldsList, 0);
        dialog.click(kMoveFieldUpButton);
        EXPECT_THAT(dialog.items(kChosenFieldsList), ElementsAre("Copies", "Title"));
        look(dialog, "fields");
        dialog.click(IDOK);
    });
    table.chooseFields();
    EXPECT_THAT(table.view()->row(0).cells, ElementsAre("1", "Title 1"));
}

}  // namespace
}  // namespace tamrel
