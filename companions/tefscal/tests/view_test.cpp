#include "tefscal/view.h"

#include "base/file_system.h"
#include "tefdb/table.h"
#include "tefscal_testing/book_table.h"
#include "testing/test.h"

namespace tamrel {
namespace {

constexpr const char* kPath = "S:\\data\\BOOKS.DB";
constexpr const char* kFieldFile = "S:\\console\\BOOKS.FLD";
const FieldName kTitle{"Title0", kBookTable};
const FieldName kCopies{"Copies0", kBookTable};

class ViewTest : public SiteTest {
protected:
    ViewTest() { createBooks(kPath, 200); }

    static std::unique_ptr<TSCAL> read(ViewDescription description) {
        std::unique_ptr<TSCAL> view = must(TSCAL::open(std::move(description)));
        must(view->readAll());
        return view;
    }

    using Cells = std::vector<std::string>;
};

TEST_F(ViewTest, RowsArriveInBatchesAndAnIdleViewHoldsNoFile) {
    const std::unique_ptr<TSCAL> view = must(TSCAL::open({.database = kPath}));
    ASSERT_OK(view->readMore(70));
    EXPECT_TRUE(view->isReading());
    EXPECT_EQ(view->row(69).cells, (Cells{"Title 70", "0"})) << "hidden fields are no columns";

    ASSERT_OK(view->readAll());
    EXPECT_EQ(view->rowCount(), 200u);
    EXPECT_EQ(view->row(70).cells[0], "Title 71");
    EXPECT_OK(deleteFile(kPath));
    EXPECT_EQ(view->row(199).cells, (Cells{"", ""}));
    view->restart();
    EXPECT_EQ(view->readAll().error(), Error::kFileNotFound);
}

TEST_F(ViewTest, FiltersAndSorts) {
    const Filter filter{"",
                        {makeCondition(kCopies, kQueryGreater, "7"),
                         makeCondition({"title", "Books"}, kQueryContains, "E 1")}};
    const std::unique_ptr<TSCAL> view = read({.database = kPath, .filter = filter});
    EXPECT_EQ(view->rowCount(), 22u);

    view->setSortOrder(SortOrder{*view->findField(kCopies), true});
    ASSERT_OK(view->readAll());
    EXPECT_EQ(view->row(0).cells[0], "Title 19");
    EXPECT_EQ(view->row(21).cells[0], "Title 198");

    const Status refused = view->setFilter({"", {makeCondition({"Author"}, kQueryEqual, "X")}});
    EXPECT_TRUE(contains(refused.message(), "Author"));
    EXPECT_EQ(view->rowCount(), 22u);
}

struct Login {
    FixedText<9> user;
    FixedText<33> password;   ///< Complemented.
    tdb::Blob<16> extraData;  ///< The connection method's, with a scrambled password in it.
};

TEST_F(ViewTest, ShowsNoByteOfAPasswordNorSortsByOne) {
    constexpr std::uint32_t kByUser = 1;
    constexpr tdb::Index kIndexes[] = {tdb::unique(kByUser)};
    const tdb::TableDefinition<Login> logins{
        {.number = kByUser, .name = "Logins", .label = "Logins", .indexes = kIndexes},
        {tdb::field(&Login::user, "User").index(kByUser).link(),
         tdb::field(&Login::password, "SiteServer_Password", "Password"),
         tdb::field(&Login::extraData, "SiteCfg_ExtraData", "Extra")}};
    constexpr const char* kLogins = "S:\\data\\LOGINS.DB";
    {
        tdb::Database database(kLogins);
        ASSERT_EQ(database.create({logins}), kTdbOk);
        tdb::Table table(database, logins);
        for (const auto& [user, password] : {std::pair{"ann", "\x9C\x9A"}, {"bob", ""}, {"cy", "\x8C"}}) {
            Login login;
            login.user.assignCut(user);
            login.password.assignCut(password);
            if (*password) {
                ASSERT_TRUE(login.extraData.assign(asBytes(std::string_view(password))));
            }
            ASSERT_EQ(table.add(login), kTdbOk);
        }
    }
    const std::unique_ptr<TSCAL> view = read({.database = kLogins});
    ASSERT_EQ(view->rowCount(), 3u);
    EXPECT_EQ(view->row(0).cells, (Cells{"ann", "********", "********"}));
    EXPECT_EQ(view->row(1).cells, (Cells{"bob", "", ""}));

    // Sorted by the password, the rows would tell its bytes' order.
    view->setSortOrder(SortOrder{*view->findField({"SiteServer_Password", "Logins"}), false});
    ASSERT_OK(view->readAll());
    EXPECT_EQ(view->row(0).cells[0], "bob");
    EXPECT_EQ(view->row(1).cells[0], "ann");
    EXPECT_EQ(view->row(2).cells[0], "cy");
}

TEST_F(ViewTest, PassesOverRecordsMarkedDeleted) {
    tdb::Database database(kPath);
    tdb::Table books(database, bookTable());
    ASSERT_EQ(books.first(kBookById), kTdbOk);
    database.setRawMode(true);
    books.row().stamp.status = kTdbStampDeleted;
    ASSERT_EQ(books.update(), kTdbOk);
    EXPECT_EQ(read({.database = kPath})->row(0).cells[0], "Title 2");
}

TEST_F(ViewTest, ColumnsComeFromTheFieldFileAndGoBackToIt) {
    ASSERT_OK(writeFile(kFieldFile, "damaged"));
    ASSERT_OK(writeFile("S:\\console\\BOOKS.TBV", "[TableView]\nDatabase=..\\data\\BOOKS.DB\n"));
    const ViewDescription description{
        .database = "S:\\console\\BOOKS.TBV", .fieldFile = kFieldFile, .defaultColumns = {kCopies}};
    const std::unique_ptr<TSCAL> view = read(description);
    EXPECT_EQ(view->databasePath(), kPath);
    EXPECT_EQ(view->row(0).cells, Cells{"1"});

    ASSERT_OK(view->setColumns({*view->findField(kCopies), *view->findField(kTitle)}));
    EXPECT_EQ(read(description)->row(0).cells, (Cells{"1", "Title 1"}));

    const Bytes image = must(readFile(kFieldFile));
    EXPECT_EQ(image.size(), 198u + 2 * 150);
    EXPECT_EQ(ByteReader(image).seek(128).text(4), "TFLD");
    EXPECT_EQ(ByteReader(image).seek(198 + 69).text(81), kBookTable);
}

}  // namespace
}  // namespace tamrel
