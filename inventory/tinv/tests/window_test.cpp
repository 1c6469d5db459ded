/*
 * Tests the inventory window as the console and its user see it: rows and titles, sorting and
 * filtering, queries, selection lists for other dialogs, deletion and waiting for a locked file.
 * The window is asked through messages and its table through the view behind it. Several tests
 * change the file from another connection or process to show how the window copes with records
 * that vanish or cannot be reached. Rows are read in the background, so reading has to be finished
 * before rows are counted in a newly opened table.
 */
#include "inventory_test.h"
#include "testing/child_process.h"
#include "velnet/select_objects.h"
#include "window/atoms.h"

namespace tamrel::tinv {
namespace {

std::string titleOf(HWND window) {
    char title[kTnlTitleSize];
    SendMessage(window, TNL_WM_GETTITLE, 0, toParam(title));
    return title;
}

TEST_F(InventoryTest, TheWindowListsTheDefaultColumns) {
    openWithSamples(30);
    frame().screenshot("inventory-window");
    EXPECT_EQ(SendMessage(window(), TNL_WM_GETROWCOUNT), 30);
    // Rows count from 0, so this is sample 1.
    EXPECT_THAT(table().view()->row(1).cells, ElementsAre("ABC", "BOB", "02005A000125", "Pentium", "90 MHz",
                                                          "PCI", "Alder Systems", "DeskLine 590"));
    EXPECT_EQ(titleOf(window()), "TADMIN.INV - (None)");

    TSO_OBJECT object;
    EXPECT_EQ(SendMessage(window(), TNL_WM_GETROWOBJECT, 1, toParam(&object)), 163);
    // Three fields are joined to be compared at once: the address, the name BOB and the server
    // MAIN.
    EXPECT_EQ(Net_ObjectToText(object) + object.name.str() + object.server.str(),
              "0000002A:02005A000125BOBMAIN");
    // The rows run from 0 to 29, so 30 is the first one past the end.
    EXPECT_EQ(SendMessage(window(), TNL_WM_GETROWOBJECT, 30, toParam(&object)), 0);

    EXPECT_EQ(SendMessage(window(), TNL_WM_GETSTATE, kTnlEditState), 12);
    table().select({0, 2});
    EXPECT_EQ(SendMessage(window(), TNL_WM_GETSTATE, kTnlEditState), 8);
    // Detail shows one workstation, so it is disabled while two are selected.
    EXPECT_FALSE(WindowDriver(table().handle()).isEnabled(kInvDetail));
}

TEST_F(InventoryTest, TheWindowFormatsARowForAHostThatNamesTheFields) {
    openWithSamples(2);
    const ItemList workstation = DtInv_GetRecord(window(), 1).value();
    INV_ROWREQUEST request{&workstation};
    // Without the property the window does not know which fields are wanted and answers 0.
    EXPECT_EQ(SendMessage(window(), INV_WM_FORMATROW, 0, toParam(&request)), 0);

    const std::vector<FieldName> fields{{"Clock_Speed", "CPU"}, {"Last_Login_Name", "Administrative"}};
    // The property holds just the address, so the vector has to outlive the requests that use it.
    SetProp(window(), kInvFieldDataProperty, toParam(&fields));
    EXPECT_EQ(SendMessage(window(), INV_WM_FORMATROW, 0, toParam(&request)), 1);
    EXPECT_EQ(request.cells, (std::vector<std::string>{"90 MHz", "BOB"}));
}

TEST_F(InventoryTest, NumbersSortAndFilterAsNumbers) {
    openWithSamples(7);
    TSCAL& view = *table().view();
    // The true asks for descending order. Compared as text, "90 MHz" would come before "133 MHz";
    // as numbers, 133 is first.
    view.setSortOrder(SortOrder{*view.findField({"Clock_Speed"}), true});
    must(view.readAll());
    EXPECT_EQ(must(view.text(0, {"Clock_Speed"})), "133 MHz");

    // The text holds date and time. The filter below gets the part before the space, so a date
    // alone must match.
    const std::string taken = must(view.text(0, {"Last_Inventory"}));
    const struct {
        const char* field;
        QueryOperator operation;
        std::string value;
        std::size_t rows;
    } cases[] = {
        {"Clock_Speed", kQueryGreater, "66", 3},
        {"CPU", kQueryContains, "486", 4},
        {"Bus_Type", kQueryEqual, "pci", 2},
        {"Drive", kQueryEqual, "D:", 2},
        {"Drive", kQueryNotEqual, "D:", 5},
        {"Environment", kQueryContains, "user=bob", 1},
        {"Change_Records", kQueryLess, "5", 3},
        {"Notes", kQueryEqual, "", 5},
        {"Last_Inventory", kQueryEqual, taken.substr(0, taken.find(' ')), 1},
    };
    for (const auto& each : cases) {
        must(view.setFilter({.conditions = {makeCondition({each.field}, each.operation, each.value)}}));
        must(view.readAll());
        EXPECT_EQ(view.rowCount(), each.rows) << each.field;
    }
}

TEST_F(InventoryTest, AQueryOpensASecondWindow) {
    // The editor's control ids. The names without a value count on from 108, so kOperator is 109,
    // kValue 110 and kField 111.
    enum { kOk = 100, kCategory = 108, kOperator, kValue, kField, kAdd = 115 };
    openWithSamples(7);
    ui.expectDialog("", [](WindowDriver editor) {
        editor.select(kCategory, "CPU");
        editor.select(kField, "CPU");
        editor.type(kValue, "Pentium");
        editor.click(kAdd);
        editor.screenshot("inventory-query");
        editor.click(kOk);
    });
    press(kInvQuery);
    EXPECT_EQ(TCon_GetViews().size(), 2U);
    // The new window is the active one and lists the 2 Pentiums of the 7 samples. The first window
    // stays open.
    EXPECT_EQ(SendMessage(window(), TNL_WM_GETROWCOUNT), 2);
    EXPECT_EQ(titleOf(window()), "TADMIN.INV - UNNAMED");
}

TEST_F(InventoryTest, ASelectionDialogGetsTheFilteredWorkstationsOfItsSite) {
    must(addSampleWorkstations(kDefault, 7, "XYZ"));
    openWithSamples(2);
    QUERYCOND second = makeCondition({"Bus_Type"}, kQueryEqual, "VESA");
    // Joins this condition to the one before it, so a workstation matches with a Pentium or with a
    // VESA bus.
    second.connector = kQueryOr;
    must(table().view()->setFilter({.conditions = {makeCondition({"CPU"}, kQueryEqual, "Pentium"), second}}));

    Dialog dialog({"Select", ui::Column{ui::Panel{7}.lines(8)}});
    dialog.open(console.handle());
    const auto rowsOffered = [&] {
        const TableWindow list(
            SendMessage(window(), TNL_WM_CREATESELECTLIST, dialog.handle(), MAKELONG(7, 8)));
        list.finishReading();
        return list.rowCount();
    };
    EXPECT_EQ(rowsOffered(), 3U);
    // An atom is a number that stands for a string, so it fits into a window property. With it
    // set, the 3 filtered workstations shrink to the one of site ABC.
    SetProp(dialog.handle(), "TSODialogSiteString", GlobalAddAtom("ABC"));
    EXPECT_EQ(rowsOffered(), 1U);
}

TEST_F(InventoryTest, TheNetworkSelectionDialogOffersTheInventorysWorkstations) {
    openWithSamples(5);
    TSO_OBJECT last;
    // Fetched while there is still a window to ask. The window is then closed, to show that the
    // selection dialog needs none.
    SendMessage(window(), TNL_WM_GETROWOBJECT, 4, toParam(&last));
    frame().chooseMenu(kConsoleClose);

    ui.expectDialog("Choose", [](WindowDriver dialog) {
        dialog.select(kNetKindCombo, "Workstations in the inventory");
        const TableWindow list(GetDlgItem(dialog.item(kNetInventoryPlace), kNetInventoryTable));
        // Sorted by descending address, the last sample comes first. The first object chosen below
        // must therefore be the one fetched above.
        list.view()->setSortOrder(SortOrder{*list.view()->findField({"Station_Address"}), true});
        list.reload();
        list.select({});
        EXPECT_FALSE(dialog.isEnabled(kNetAddButton));
        list.select({0, 2});
        dialog.click(kNetAddButton);
        dialog.screenshot("select_from_inventory");
        dialog.click(IDOK);
    });
    const auto chosen = Net_SelectObjects({.owner = console.handle(), .title = "Choose"}).value();
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_EQ(Net_ObjectToText(chosen[0]), Net_ObjectToText(last));
    EXPECT_THAT(TCon_GetViews(), IsEmpty());
}

TEST_F(InventoryTest, DeletingAsksAndRemovesTheSelectionOnly) {
    openWithSamples(5);
    table().select({1, 1});
    ui.answer(IDNO);
    press(kInvDelete);
    EXPECT_EQ(ui.takeMessage().text, "Do you really wish to delete the entry for this workstation?");
    EXPECT_EQ(table().rowCount(), 5U);

    // The pair is the first row and the number of rows, so this takes rows 1, 2 and 3.
    table().select({1, 3});
    // Sample 2 disappears before the user confirms. A record that is already gone counts as
    // deleted, so no error is shown and 5 - 3 = 2 rows remain.
    ASSERT_TRUE(Inspected().store.removeWorkstation(sampleKey(2)));
    ui.answer(IDYES);
    press(kInvDelete);
    EXPECT_EQ(ui.takeMessage().text, "Do you really wish to delete the entries for these workstations?");
    EXPECT_THAT(ui.takeMessages(), IsEmpty());
    EXPECT_EQ(table().rowCount(), 2U);
    EXPECT_EQ(keyOf(*DtInv_GetRecord(window(), 1)), sampleKey(4));
    EXPECT_EQ(Inspected().workstationCount(), 2U);
}

TEST_F(InventoryTest, AChangeShowsInEveryWindowOnTheDatabase) {
    openWithSamples(5);
    const HWND first = window();
    // Accepts the query without a condition, which gives a second window with all 5 workstations.
    ui.expectDialog("", [](WindowDriver editor) { editor.click(100); });
    press(kInvQuery);
    ASSERT_NE(window(), first);
    table().finishReading();
    ASSERT_EQ(SendMessage(window(), TNL_WM_GETROWCOUNT), 5);
    table().select({0, 1});
    ui.answer(IDYES);
    press(kInvDelete);
    ui.takeMessage();
    EXPECT_EQ(SendMessage(first, TNL_WM_GETROWCOUNT), 4);

    // Another workstation deletes one: Detail says so, and the row goes.
    ASSERT_TRUE(Inspected().store.removeWorkstation(sampleKey(2)));
    // Sample 0 is gone, so the rows are samples 1, 2, 3 and 4, and row 1 is the one just removed.
    // When it has gone too, row 1 is sample 3.
    table().select({1, 1});
    press(kInvDetail);
    EXPECT_TRUE(contains(ui.takeMessage().text, "It may have been deleted."));
    EXPECT_EQ(table().rowCount(), 3U);
    EXPECT_EQ(SendMessage(first, TNL_WM_GETROWCOUNT), 3);
    EXPECT_EQ(keyOf(*DtInv_GetRecord(window(), 1)), sampleKey(3));
}

TEST_F(InventoryTest, AnotherWorkstationsLockIsWaitedForInViewAndMayBeGivenUp) {
    constexpr const char* kInUse =
        "Another workstation is using the LAN Inventory Database. Try again later.";
    addSamples(kDefault, 3);
    const auto holdTheFile = [] {
        // The lock has to belong to another process, as it would on another workstation. The child
        // pauses while session and file are still in scope, and so keeps it until resumed.
        return ChildProcess([] {
            const DbSession session;
            Database file;
            // If the lock is not obtained the child ends without pausing, and waitUntilPaused
            // fails the test.
            if (file.open(session, kDefault, invdb::kSharedOpenFlags, invdb::kInventoryFile) &&
                DBFILELOCK(file.psp()))
                ChildProcess::pause();
            return 0;
        });
    };
    std::optional<ChildProcess> other;
    std::function<void(HWND)> user;  // What the user does when the box shows.
    SubclassWindow(console.handle(), [&](const MSG& message) -> std::optional<LRESULT> {
        const HWND box = FindWindow("", "LAN Inventory");
        // The action is cleared before it runs, so it happens once even if the box is activated
        // again. An empty user afterwards proves that the box has shown.
        if (box && message.message == WM_ACTIVATE && user) std::exchange(user, nullptr)(box);
        return std::nullopt;
    });
    const auto giveUp = [](HWND box) { PostMessage(box, WM_COMMAND, IDCANCEL); };

    other.emplace(holdTheFile());
    ASSERT_TRUE(other->waitUntilPaused());
    const std::int64_t start = realMicroseconds();
    user = [](HWND box) {
        WindowDriver(box).screenshot("inventory-waiting");
        // Posted and not sent, so that the box takes the cancel after its activation is complete.
        PostMessage(box, WM_COMMAND, IDCANCEL);
    };
    frame().chooseMenu(console.commandOf("LAN &Inventory"));
    EXPECT_FALSE(user) << "the box showed";
    EXPECT_EQ(ui.takeMessage().text, kInUse);
    EXPECT_EQ(window(), HWND{0});
    EXPECT_LT(realMicroseconds() - start, 20'000'000);

    // The other workstation lets go while the box shows.
    user = [&](HWND) { other->resume(); };
    frame().chooseMenu(console.commandOf("LAN &Inventory"));
    EXPECT_FALSE(user);
    ASSERT_NE(window(), HWND{0});
    table().finishReading();
    EXPECT_EQ(table().rowCount(), 3U);

    other.emplace(holdTheFile());
    ASSERT_TRUE(other->waitUntilPaused());
    table().select({0, 1});
    // No answer is queued for the delete question: the first message must be the one about the
    // lock.
    user = giveUp;
    press(kInvDelete);
    EXPECT_EQ(ui.takeMessage().text, kInUse);
    other->resume();
    // The lock is certain to be gone only when the child has ended.
    other->wait();
    ui.answer(IDYES);
    press(kInvDelete);
    ui.takeMessage();
    EXPECT_EQ(table().rowCount(), 2U);
}

}  // namespace
}  // namespace tamrel::tinv
