/*
 * Writes small databases through the typed tables, loads them into the grid and checks what it
 * shows, copies, sorts and remembers. The helpers close the database before the test loads it,
 * except where a test changes records behind the view's back. Views are loaded either unattended,
 * which takes the first suitable table, or through the parser's module, which asks for one.
 * Loading again within a test goes through the saved state, so what an earlier step did to order
 * or widths carries over.
 */
#include "base/file.h"
#include "table_testing/table_test.h"
#include "tefcfg/tefcfg.h"
#include "tefdb/table.h"

namespace tamrel {
namespace {

struct Pair {
    FixedText<9> first;
    FixedText<9> second;
};

// It serves as the number of the table too, so the order without a chosen column is that of First.
constexpr std::uint32_t kByFirst = 1;
constexpr std::uint32_t kBySecond = 2;
constexpr tdb::Index kIndexes[] = {tdb::unique(kByFirst), tdb::duplicates(kBySecond)};
const tdb::TableDefinition<Pair> kPairs{
    {.number = kByFirst, .name = "Pairs", .label = "Pairs", .indexes = kIndexes},
    {tdb::field(&Pair::first, "First").index(kByFirst).link(),
     tdb::field(&Pair::second, "Second").index(kBySecond)}};

class DatabaseSourceTest : public TableTest {
protected:
    // A fatal assertion in here ends only this helper, and the test that called it goes on.
    static void createPairs(std::initializer_list<std::pair<const char*, const char*>> rows,
                            const tdb::TableDefinition<Pair>& definition = kPairs) {
        tdb::Database database(kPath);
        ASSERT_EQ(database.create({definition}), kTdbOk);
        tdb::Table pairs(database, definition);
        for (const auto& [first, second] : rows) {
            Pair row;
            row.first.assignCut(first);
            row.second.assignCut(second);
            ASSERT_EQ(pairs.add(row), kTdbOk);
        }
    }

    // Takes the first block that the parser has stored. A test may change it and write it back
    // under its id.
    static ConfigurationBlock savedState() {
        ConfigurationBlock block(TEFCFGSTART(1));
        block->appName = "VELTDB7";
        block->flags = kCfgFirst;
        EXPECT_EQ(TEFCFGGETCONFIGURATION(block.get()), kCfgOk);
        return block;
    }
};

TEST_F(DatabaseSourceTest, CopiesTwoByTwo) {
    createPairs({{"a", "b"}, {"c", "d"}});
    viewFirstTable();
    send(VWM_SELECTALL);
    // A tab follows each cell, the last one too, so a row is 6 characters with its line end, and
    // two rows make the 12 in the status text.
    EXPECT_EQ(copied(), "a\tb\t\r\nc\td\t\r\n");
    EXPECT_EQ(statusTexts[kPositionText], "12 character(s) copied to the clipboard.");
    EXPECT_EQ(send(SSM_DELETEROW), kSourceCannotDelete);
}

TEST_F(DatabaseSourceTest, SortsByMarkedKeysAndNeverDescending) {
    createPairs({{"a", "z"}, {"b", "x"}, {"c", "y"}});
    viewFirstTable();
    // Row -1 is the heading. While indexes are not marked, a double click there does not sort.
    user().doubleClickAt(at(-1, 1));
    EXPECT_EQ(textAt(0, 0), "a");

    send(VWM_SETVIEWFLAGS, 0, kViewMarkIndexes);
    EXPECT_EQ(textAt(kHeadingRow, 1), "*Second");
    // Shift would ask for the opposite order, yet the keys stay ascending: x, y, z are the rows b,
    // c, a. The rows are read as 0, 2, 1, which gives "bac".
    user().doubleClickAt(at(-1, 1), MK_SHIFT);
    EXPECT_EQ(textAt(0, 0) + textAt(2, 0) + textAt(1, 0), "bac");
    EXPECT_EQ(send(VWM_GETSORT), 1);

    viewFirstTable();
    // The order is told as an index number, whereas VWM_GETSORT above tells the column.
    EXPECT_EQ(send(SSM_GETORDER), kBySecond);
}

TEST_F(DatabaseSourceTest, RemembersWidthsAndPlaceAndDistrustsThem) {
    createBooks(kPath, 100);
    viewFirstTable();
    const LRESULT before = send(SSM_GETCOLUMNWIDTH, 0, 0);
    const Point edge{at(-1, 1).x - at(0, -1).x, at(-1, 1).y};
    // Pulling the edge 70 to the left must narrow column 0 by exactly that much.
    user().drag(edge, {edge.x - 70, edge.y});
    send(WM_VSCROLL, SB_THUMBPOSITION, 60);
    viewFirstTable();
    EXPECT_EQ(send(SSM_GETCOLUMNWIDTH, 0, 0), before - 70);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 60);

    // The unload makes the source store its state, which is then read back and spoiled.
    send(VWM_VIEWFILE);
    const ConfigurationBlock state = savedState();
    EXPECT_TRUE(state->alternateKey.ends_with("_BOOKS.DB_Book_Table"));
    ASSERT_EQ(state->appBin.size(), 30U + 2 * 2);
    // The block keeps its length, so only the values are absurd. The view has to bring the place
    // back to the last row, 99, and to show the table in its own order.
    std::fill(state->appBin.begin() + 8, state->appBin.begin() + 24, 0xEE);
    state->flags = kCfgUpdate | kCfgById;
    ASSERT_EQ(TEFCFGSETCONFIGURATION(state.get()), kCfgOk);
    viewFirstTable();
    EXPECT_EQ(current(), (CellAddress{99, 1}));
    EXPECT_EQ(textAt(0, 0), "Title 1");
}

TEST_F(DatabaseSourceTest, WalksOnAfterGoingBackAndEndsWhereTheTableHasShrunk) {
    createBooks(kPath, 100);
    {
        // A second handle removes the last ten records after the load, so the view still counts
        // 100 rows.
        tdb::Database database(kPath, 0);
        viewFirstTable();
        database.setRawMode(true);
        tdb::Table books(database, bookTable());
        for (int count = 0; count < 10; ++count) {
            ASSERT_EQ(books.last(kBookById), kTdbOk);
            ASSERT_EQ(books.remove(), kTdbOk);
        }
    }
    // Row 50 walks the index that far, and row 3 comes from the remembered positions. Row 51 then
    // shows that the walk goes on behind 50 and not behind 3.
    for (const int row : {50, 3, 51, 70}) EXPECT_EQ(textAt(row, 0), formatText("Title %d", row + 1));
    // The jump aims at row 99, but the walk ends after 90 records, and the count and the current
    // row follow.
    user().press(VK_END, MK_CONTROL);
    EXPECT_EQ(statusTexts[kCountText], "90 recs");
    EXPECT_EQ(copied(), "Title 90\t\r\n");
}

TEST_F(DatabaseSourceTest, ATableThatHidesEveryFieldShowsThemAll) {
    const tdb::TableDefinition<Pair> hidden{
        {.number = kByFirst, .name = "Pairs", .label = "Pairs", .indexes = kIndexes, .allHidden = true},
        {tdb::field(&Pair::first, "First").index(kByFirst).link(),
         tdb::field(&Pair::second, "Second").index(kBySecond)}};
    createPairs({{"a", "b"}}, hidden);
    viewFirstTable();
    EXPECT_EQ(textAt(0, 1), "b");
}

// Three kinds of secret fields, a text, a number and a binary one, since each would be shown in
// its own way.
struct Login {
    FixedText<9> user;
    FixedText<33> password;  ///< Complemented.
    Le32 consolePassword;
    tdb::Blob<16> extraData;  ///< The connection method's, with a scrambled password in it.
};

TEST_F(DatabaseSourceTest, ShowsNoByteOfAPassword) {
    const tdb::TableDefinition<Login> logins{
        {.number = kByFirst, .name = "Logins", .label = "Logins", .indexes = kIndexes},
        {tdb::field(&Login::user, "User").index(kByFirst).link(),
         tdb::field(&Login::password, "SiteServer_Password", "Password"),
         tdb::field(&Login::consolePassword, "Site_Password", "Console"),
         tdb::field(&Login::extraData, "SiteCfg_ExtraData", "Extra")}};
    {
        tdb::Database database(kPath);
        ASSERT_EQ(database.create({logins}), kTdbOk);
        tdb::Table table(database, logins);
        Login ann;
        ann.user.assignCut("ann");
        ann.password.assignCut("\x8C\x9A\x9C");
        ann.consolePassword = 0x1234;
        // The length is given because the bytes contain a zero, at which a plain literal would
        // end.
        ASSERT_TRUE(ann.extraData.assign(asBytes(std::string_view("ann\0\x8C\x9A\x9C", 7))));
        ASSERT_EQ(table.add(ann), kTdbOk);
        // Only the user is set, so that the empty secrets can be compared with the filled ones.
        Login bob;
        bob.user.assignCut("bob");
        ASSERT_EQ(table.add(bob), kTdbOk);
    }
    viewFirstTable();
    send(VWM_SELECTALL);
    // Eight asterisks stand for a secret of any length, so three bytes look like thirty. An empty
    // one shows nothing.
    EXPECT_EQ(copied(), "ann\t********\t********\t********\t\r\nbob\t\t\t\t\r\n");
}

TEST_F(DatabaseSourceTest, RefusesWhatItCannotShow) {
    const auto expectRefusal = [&] {
        EXPECT_EQ(table().loadResult, 0xC20A);
        EXPECT_EQ(viewer::errorTextOf(window),
                  "Unable to load BOOKS.DB. Unable to open the file S:\\data\\BOOKS.DB.");
        EXPECT_EQ(send(VWM_GETCAPS), 0);
    };
    // Without records there is no filled table to pick, which ends like the cancelled selection
    // below.
    createPairs({});
    viewFirstTable();
    expectRefusal();

    ui.expectDialog("", [](WindowDriver dialog) { dialog.click(IDCANCEL); });
    view("VELTDB7.PRS");
    expectRefusal();

    // This is no schema file at all, so it is refused before any table is asked for, and with
    // another message.
    ASSERT_OK(writeFile(kPath, std::string(500, 'x')));
    view("VELTDB7.PRS");
    EXPECT_EQ(viewer::errorTextOf(window),
              "Unable to load BOOKS.DB. Nothing to display or invalid file format.");
    EXPECT_EQ(send(VWM_GETCAPS), 0);
}

}  // namespace
}  // namespace tamrel
