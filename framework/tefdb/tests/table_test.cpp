/*
 * Runs the typed table layer against a database that starts with three books and no loans,
 * comparing rows, statuses and stored bytes. The books and loans tables each fill a row of their
 * own and leave a record current for next(), update() or remove(). Some tests reach below them,
 * through the C handle or straight through the engine, to check that the levels agree. Several
 * results depend on titles sorting without regard to case: dracula, Dune, Emma.
 */
#include "base/faults.h"
#include "library_test.h"
#include "tefdb/engine_record.h"

namespace tamrel::library {
namespace {

using Texts = std::vector<std::string>;
using TableTest = LibraryTest;

TEST_F(TableTest, FindsAndStepsInTheOrderOfAnIndex) {
    // Folds status and title into one text, so a failed call shows its number, such as 10 for no
    // exact match or 11 past the last record, and not the title still in the row.
    const auto title = [&](TdbStatus status) {
        return status == kTdbOk ? books.row().title.str() : std::to_string(status);
    };
    EXPECT_EQ(title(books.find(kBookByTitle, "DUNE")), "Dune");
    EXPECT_EQ(title(books.next()), "Emma");
    EXPECT_EQ(title(books.next()), "11");
    EXPECT_EQ(title(books.find(kBookByTitle, "Du")), "10");
    EXPECT_EQ(title(books.findAtOrAfter(kBookByTitle, "Du")), "Dune");
    EXPECT_EQ(title(books.findAfter(kBookByTitle, "Dune")), "Emma");
    EXPECT_EQ(title(books.findBefore(kBookByTitle, "Dune")), "dracula");
    EXPECT_EQ(title(books.findAtOrBefore(kBookByTitle, "Dune")), "Dune");
    // By ID the order is Emma, dracula, Dune, so these two steps show that previous() follows the
    // index used last; by title the last would be Emma.
    EXPECT_EQ(title(books.last(kBookById)), "Dune");
    EXPECT_EQ(title(books.previous()), "dracula");
    EXPECT_EQ(books.count(), 3U);
    EXPECT_EQ(loans.count(), 0U);
}

TEST_F(TableTest, KeepsTheLengthOfABlobFromEmptyToFull) {
    const std::string full(sizeof(Book::cover.data), 'x');
    ASSERT_EQ(books.add(makeBook("B4", "Full", full)), kTdbOk);
    // The longest cover is read first, so bytes or a length left over from it would show in the
    // empty and three-byte covers that follow.
    for (const auto& [id, cover] : {std::pair{"B4", full}, {"B2", ""}, {"B1", "red"}}) {
        ASSERT_EQ(books.find(kBookById, id), kTdbOk);
        EXPECT_EQ(asText(books.row().cover.bytes()), cover);
    }
    books.row().cover.size = 6001;
    EXPECT_EQ(books.update(), kTdbBadRecordBuffer);
}

TEST_F(TableTest, ANumberNarrowerThanItsTypeLeavesItsNeighbourAlone) {
    LoanRow loan = makeLoan(1, "B1", "Ann");
    // 200 fits one byte but would be shown as -56 if that byte were taken as signed. Both bytes of
    // urgency are nonzero, so a write running over into either would show.
    loan.renewals = 200;
    loan.urgency = 0x0102;
    ASSERT_EQ(loans.add(loan), kTdbOk);
    ASSERT_EQ(loans.find(kLoanById, loan.id), kTdbOk);
    EXPECT_EQ(toBytes(bytesOf(loans.row())), toBytes(bytesOf(loan)));
    EXPECT_EQ(shown(loans.handle(), detailsOf(loans.handle(), 3).field), "200");
}

#pragma pack(push, 1)
struct PackedHead {
    char id[3] = "P1";
    std::uint32_t count = 0;
};
struct PackedTail {
    std::uint8_t flag = 0;
    tdb::Blob<9> note;
};
#pragma pack(pop)
// Declared outside the packing, yet its bases keep theirs: the three bytes of id put count at
// offset 3, where it is not aligned.
struct PackedRow : PackedHead, PackedTail {
    std::string notStored;
};

TEST_F(TableTest, ARowMayBePackedAndHaveSeveralBases) {
    static constexpr tdb::Index kPackedIndexes[] = {tdb::unique(1)};
    // The fields are listed in another order than their members, and flag and notStored are left
    // out, so a member's place cannot be taken from the list order.
    const tdb::TableDefinition<PackedRow> definition{
        {.number = 1, .name = "Packed", .indexes = kPackedIndexes, .allHidden = true},
        {field(&PackedRow::note, "Note"), field(&PackedRow::id, "ID").index(1),
         field(&PackedRow::count, "Count")}};
    tdb::Database other("C:\\PACKED.DAT");
    ASSERT_EQ(other.add(definition), kTdbOk);
    ASSERT_EQ(
        tdb::Table(other, definition).add({{.count = 70000}, {.flag = 1, .note = {2, {'h', 'i'}}}, "x"}),
        kTdbOk);

    // A second table starts with a fresh row, so its contents must come from the file: flag was
    // added as 1 but is not a field, and reads as its default 0.
    tdb::Table table(other, definition);
    ASSERT_EQ(table.first(1), kTdbOk);
    const PackedRow& row = table.row();
    EXPECT_EQ(std::to_string(+row.count) + std::string(asText(row.note.bytes())) + std::to_string(row.flag),
              "70000hi0");
    SCHMFIELDDETAILS details;
    EXPECT_EQ(SCHMGETFIELDINFO(table.handle(), 0, &details, details.kSize), kTdbBadFieldNumber);
}

TEST_F(TableTest, FindsByBinaryAndSegmentedKeys) {
    for (const LoanRow& loan : {makeLoan(1, "B1", "bob"), makeLoan(2, "B2", "Ann"), makeLoan(3, "B1", "Bob")})
        ASSERT_EQ(loans.add(loan), kTdbOk);
    EXPECT_EQ(loans.add(makeLoan(2, "B3", "Cy")), kTdbAddFailed);

    std::vector<std::uint32_t> ids;
    ASSERT_EQ(loans.forEach(kLoanByReader, [&](const Loan& loan) { ids.push_back(loan.id); }), kTdbOk);
    // Readers ascend without regard to case, and the loans of one reader descend by ID: Ann's 2,
    // then 3 and 1 for Bob and bob. A key with the reader alone therefore finds 3.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 3, 1}));
    ASSERT_EQ(loans.find(kLoanByReader, tdb::Key::segments("BOB", 1)), kTdbOk);
    EXPECT_EQ(loans.row().id, 1U);
    ASSERT_EQ(loans.find(kLoanByReader, tdb::Key::segments("BOB")), kTdbOk);
    EXPECT_EQ(loans.row().id, 3U);
    ASSERT_EQ(loans.find(kLoanByTime, bytesOf(Timestamp{96, 7, 2, 12, 0, 0})), kTdbOk);
    EXPECT_EQ(loans.row().id, 2U);
}

TEST_F(TableTest, AWalkMayChangeAndRemoveRecordsWhileUsingOtherTables) {
    // Loan 4 belongs to B11, which begins with B1 but is not equal to it, so the walk must leave
    // its renewals at 0.
    for (std::uint32_t id = 1; id <= 4; ++id)
        ASSERT_EQ(loans.add(makeLoan(id, id == 4 ? "B11" : "B1", "Ann")), kTdbOk);
    // The walk must keep its place through each change: loans 1 and 3 end with exactly one
    // renewal, so neither is skipped or visited twice, and removing 2 does not hide 3.
    const auto visit = [&](LoanRow& loan) {
        EXPECT_EQ(books.find(kBookById, loan.book), kTdbOk);
        ++loan.renewals;
        EXPECT_EQ(loan.id == 2U ? loans.remove() : loans.update(), kTdbOk);
    };
    ASSERT_EQ(loans.forEachEqual(kLoanByBook, "B1", visit), kTdbOk);

    Texts left;
    const auto note = [&](const Loan& loan) {
        left.push_back(loan.book.str() + ':' + std::to_string(loan.renewals));
    };
    ASSERT_EQ(loans.forEach(kLoanById, note), kTdbOk);
    EXPECT_EQ(left, (Texts{"B1:1", "B1:1", "B11:0"}));
    EXPECT_EQ(books.count(), 3U);
}

TEST_F(TableTest, AWalkKeepsToItsPrefixAndStopsWhenTold) {
    for (const bool goOn : {true, false}) {
        Texts titles;
        const auto note = [&](const Book& book) {
            titles.push_back(book.title.str());
            return goOn;
        };
        ASSERT_EQ(books.forEachWithPrefix(kBookByTitle, "D", note), kTdbOk);
        EXPECT_EQ(titles, (goOn ? Texts{"dracula", "Dune"} : Texts{"dracula"}));
    }
}

TEST_F(TableTest, PassesOverDeletedRecordsUnlessRaw) {
    ASSERT_EQ(books.find(kBookById, "B2"), kTdbOk);
    const std::int32_t position = books.position();
    markDeleted(books, "B2");
    EXPECT_EQ(books.find(kBookById, "B2"), kTdbNotFound);
    EXPECT_EQ(books.update(), 61) << "no record is current after a failed find";
    ASSERT_EQ(books.first(kBookById), kTdbOk);
    ASSERT_EQ(books.next(), kTdbOk);
    EXPECT_EQ(books.row().id.view(), "B3");
    // The status tells of the deletion, but the record is read all the same: the row changes from
    // Dune to dracula.
    EXPECT_EQ(books.readAt(position), kTdbRecordDeleted);
    EXPECT_EQ(books.row().title.view(), "dracula");

    EXPECT_FALSE(database.setRawMode(true));
    EXPECT_EQ(books.find(kBookById, "B2"), kTdbOk);
    EXPECT_EQ(books.row().stamp.status, kTdbStampDeleted);
}

TEST_F(TableTest, APositionBecomesCurrentOnlyWhereARecordIs) {
    ASSERT_EQ(books.find(kBookById, "B1"), kTdbOk);
    const std::int32_t gone = books.position();
    ASSERT_EQ(books.find(kBookById, "B2"), kTdbOk);
    const std::int32_t marked = books.position();
    markDeleted(books, "B2");
    ASSERT_FALSE(database.setRawMode(true));
    ASSERT_EQ(books.find(kBookById, "B1"), kTdbOk);
    // Removed in raw mode, B1 leaves no record at its position, whereas B2 is only marked and its
    // position can still be set.
    ASSERT_EQ(books.remove(), kTdbOk);
    ASSERT_TRUE(database.setRawMode(false));
    ASSERT_EQ(books.find(kBookById, "B3"), kTdbOk);

    TEFDB* handle = books.handle();
    const Book before = books.row();
    for (const auto& [position, status] : {std::pair{books.position(), kTdbOk},
                                           {marked, kTdbOk},
                                           {kDbNoRecord, kTdbOk},
                                           {gone, kTdbNotFound},
                                           {gone + 1000, kTdbNotFound}}) {
        EXPECT_EQ(TDBRECORDSET(handle, position), status) << position;
        // A failed set does not fall back to the former position: no record is current afterwards.
        // Setting kDbNoRecord reaches the same state with kTdbOk.
        EXPECT_EQ(TDBRECORDGET(handle), status == kTdbOk ? position : kDbNoRecord);
    }
    EXPECT_EQ(toBytes(bytesOf(books.row())), toBytes(bytesOf(before)))
        << "setting reads nothing into the row";
}

TEST_F(TableTest, ATextReadHasNothingOfTheRecordReadBefore) {
    ASSERT_EQ(books.find(kBookByTitle, "dracula"), kTdbOk);
    // Reading Dune over dracula would leave the letters "la" behind the terminator if the rest
    // were not cleared, so the whole field is compared with a fresh one.
    ASSERT_EQ(books.find(kBookByTitle, "Dune"), kTdbOk);
    const FixedText<65> dune{"Dune"};
    EXPECT_EQ(toBytes(bytesOf(books.row().title)), toBytes(bytesOf(dune)));
}

TEST_F(TableTest, TheEngineAndTheLayerReadWhatTheOtherWrote) {
    const DbSession session;
    Database file;
    ASSERT_TRUE(file.open(session, kPath, 0, tdb::EngineIndexes(kIndexes).kind()));
    Book book;
    tdb::EngineRecord bookRecord(kBooks, book);
    ASSERT_TRUE(bookRecord.find(file, kBookByTitle, "du", kDbGreaterOrEqual));
    EXPECT_EQ(file.status(), kDbGreaterKey);
    EXPECT_EQ(asText(book.cover.bytes()), "sand");
    ASSERT_TRUE(bookRecord.skip(file, kBookByTitle, kDbPrevious));
    EXPECT_EQ(book.cover.size, 0U);

    LoanRow loan = makeLoan(9, "B1", "Ann");
    ASSERT_TRUE(tdb::EngineRecord(kLoans, loan).add(file));
    ASSERT_EQ(loans.find(kLoanByReader, tdb::Key::segments("ann", 9)), kTdbOk);
    EXPECT_EQ(loans.row().book.view(), "B1");
    EXPECT_EQ(tdb::EngineIndexes::storedIn(file)->list()[6].segments[1].keyType, kDbKeyLong);
}

TEST_F(TableTest, ATableThatTheFileDefinesOtherwiseDoesNotOpen) {
    // Has the same head as kBooks but only one field. The mismatch is found on construction, and
    // later calls on the table return that same status.
    const tdb::TableDefinition<Book> shorter{kBooks.head, {field(&Book::id, "Book_ID").index(kBookById)}};
    tdb::Table table(database, shorter);
    EXPECT_EQ(table.status(), kTdbInvalidFields);
    EXPECT_EQ(table.first(kBookById), kTdbInvalidFields);
    EXPECT_EQ(table.add(), kTdbInvalidFields);

    tdb::Database missing("C:\\NONE.DAT");
    EXPECT_EQ(tdb::Table(missing, kBooks).status(), kTdbCannotOpenForUpdate);
}

TEST_F(TableTest, ATableFailsCleanlyOnceItsDatabaseIsClosed) {
    // books still refers to this database object, so the assignment takes the open file away from
    // under it.
    database = tdb::Database("C:\\NONE.DAT");
    EXPECT_NE(books.first(kBookById), kTdbOk);
    EXPECT_NE(books.add(), kTdbOk);
}

TEST_F(TableTest, ReleasingTheFileLockReportsAFailedWrite) {
    tdb::FileLock lock(database);
    ASSERT_TRUE(lock);
    ASSERT_EQ(books.add(makeBook("B9", "Lost")), kTdbOk);
    // Injected after add() has succeeded under the lock, so the write that fails is one put off
    // until release().
    injectFault(Fault::kDiskFull, 1);
    EXPECT_NE(lock.release(), kTdbOk);
    EXPECT_TRUE(clearFault());
}

}  // namespace
}  // namespace tamrel::library
