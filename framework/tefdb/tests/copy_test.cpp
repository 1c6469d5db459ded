/*
 * Checks what TDBCOPYDATABASE leaves in the target file and which status it returns. The fixture's
 * request is complete from the start, with the three books of LibraryTest as its source, so a test
 * changes only the members it is about. Most results are compared as lines of text that
 * copiedBooks reads back from the target.
 */
#include "base/faults.h"
#include "base/file_system.h"
#include "base/format.h"
#include "library_test.h"

namespace tamrel::library {
namespace {

using Texts = std::vector<std::string>;
constexpr const char* kCopyPath = "C:\\COPY.DAT";

class CopyTest : public LibraryTest {
protected:
    /// Deleted ones too.
    static Texts copiedBooks() {
        // Raw stamps let the walk read deleted records, which a plain handle reports as deleted.
        tdb::Database copy(kCopyPath, kDbRawStamps);
        Texts found;
        // One line holds id, title, cover, then status and site together. An empty cover leaves
        // two spaces, as in "B2 dracula  DXYZ".
        const auto note = [&](const Book& book) {
            found.push_back(formatText("%s %s %s %c%s", book.id.view(), book.title.view(),
                                       asText(book.cover.bytes()), book.stamp.status,
                                       book.stamp.site.view()));
        };
        EXPECT_EQ(tdb::Table(copy, kBooks).forEach(kBookById, note), kTdbOk);
        return found;
    }

    TDBCOPYREQUEST request{.sourcePath = kPath, .targetPath = kCopyPath, .siteId = {"XYZ"}};
};

TEST_F(CopyTest, StampsLiveRecordsAndKeepsDeletedOnesDeleted) {
    markDeleted(books, "B2");
    ASSERT_EQ(loans.add(makeLoan(1, "B1", "Ann")), kTdbOk);
    ASSERT_EQ(TDBCOPYDATABASE(&request), kTdbOk);
    EXPECT_EQ(copiedBooks(), (Texts{"B1 Emma red ZXYZ", "B2 dracula  DXYZ", "B3 Dune sand ZXYZ"}));

    tdb::Database copy(kCopyPath);
    tdb::Table copiedLoans(copy, kLoans);
    EXPECT_EQ(copiedLoans.count(), 0U) << "a table without a stamp arrives empty";
    // Adding a loan shows that the table's definition and indexes came across although its records
    // did not.
    EXPECT_EQ(copiedLoans.add(makeLoan(1, "B1", "Ann")), kTdbOk);
}

TEST_F(CopyTest, MergesIntoTheTablesThatTheTargetHasAndAddsTheOthers) {
    {
        tdb::Database target(kCopyPath);
        ASSERT_EQ(target.add(kBooks), kTdbOk);
        tdb::Table old(target, kBooks);
        for (const char* id : {"B0", "B1", "B3"}) ASSERT_EQ(old.add(makeBook(id, "Old", "grey")), kTdbOk);
        markDeleted(old, "B3");
    }
    ASSERT_EQ(TDBCOPYDATABASE(&request), kTdbOk);
    // B0 exists only in the target and keeps its status and empty site. B1 and the deleted B3 are
    // replaced from the source, and B2 is new.
    EXPECT_EQ(copiedBooks(),
              (Texts{"B0 Old grey R", "B1 Emma red ZXYZ", "B2 dracula  ZXYZ", "B3 Dune sand ZXYZ"}));
    // The target had no loan table, so it can be selected only if the copy added it.
    EXPECT_EQ(SCHMSETCURRENTTBL(tdb::Database(kCopyPath).handle(), kLoanById, nullptr), kTdbOk);
}

TEST_F(CopyTest, KeepsAValueThatIsLongerThanItsDeclaredSize) {
    auto undersized = kBooks;
    // The last field is the cover: "scarlet" takes 7 bytes against a declared 2.
    undersized.fields.back().declaredSize = 2;
    tdb::Database source("C:\\SHORT.DAT");
    ASSERT_EQ(source.add(undersized), kTdbOk);
    ASSERT_EQ(tdb::Table(source, undersized).add(makeBook("B1", "Emma", "scarlet")), kTdbOk);
    request.sourcePath = "C:\\SHORT.DAT";
    ASSERT_EQ(TDBCOPYDATABASE(&request), kTdbOk);
    EXPECT_EQ(copiedBooks(), Texts{"B1 Emma scarlet ZXYZ"});
}

TEST_F(CopyTest, StopsAfterTheRecordAtWhichProgressSaysNo) {
    int recordsLeft = 2;
    request.userData = &recordsLeft;
    // The answer is the count after the decrement: 1 goes on after the first record, 0 stops after
    // the second, which is kept.
    request.progress = [](TDBCOPYREQUEST* asking) { return --*static_cast<int*>(asking->userData); };
    EXPECT_EQ(TDBCOPYDATABASE(&request), kTdbOk);
    EXPECT_EQ(copiedBooks().size(), 2U);
}

TEST_F(CopyTest, SaysWhatIsWrongWithARequest) {
    // The last case names the source itself in other letter case, which must not pass as a
    // different file.
    const std::pair<TDBCOPYREQUEST, TdbStatus> cases[] = {
        {{.wSize = 56, .sourcePath = kPath, .targetPath = kCopyPath}, kTdbBadCopyRequest},
        {{.sourcePath = kPath}, kTdbBadCopyRequest},
        {{.sourcePath = "C:\\NONE.DAT", .targetPath = kCopyPath}, kTdbBadCopySource},
        {{.sourcePath = kPath, .targetPath = "C:\\NOWHERE\\COPY.DAT"}, kTdbBadCopyTarget},
        {{.sourcePath = kPath, .targetPath = "c:\\books.dat"}, kTdbBadCopyTarget},
    };
    for (auto [bad, expected] : cases) EXPECT_EQ(TDBCOPYDATABASE(&bad), expected);
    EXPECT_FALSE(fileExists(kCopyPath));
}

TEST_F(CopyTest, NeverReportsAFailedWriteAsSuccess) {
    bool struck = true;
    // Fails one write later in each round, until a round ends without the fault being met. That
    // round must succeed, and any round that reports success must have all three books.
    for (std::uint64_t nth = 1; struck; ++nth) {
        deleteFile(kCopyPath).ignore();
        injectFault(Fault::kDiskFull, nth);
        const TdbStatus status = TDBCOPYDATABASE(&request);
        struck = clearFault();
        ASSERT_TRUE(struck || status == kTdbOk);
        if (status == kTdbOk) {
            EXPECT_EQ(copiedBooks().size(), 3U) << nth;
        }
    }
}

}  // namespace
}  // namespace tamrel::library
