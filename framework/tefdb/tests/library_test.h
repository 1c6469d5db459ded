/*
 * Gives the tests of this folder a library file with three books, and helpers to build, delete and
 * show records. LibraryTest creates the file and opens both tables while it is being constructed,
 * and SetUp adds the books only after checking that the creation succeeded.
 */
#pragma once

#include <string>
#include <vector>

#include "library_tables.h"
#include "tefdb/table.h"
#include "testing/test.h"

namespace tamrel::library {

constexpr const char* kPath = "C:\\BOOKS.DAT";

inline Book makeBook(std::string_view id, std::string_view title, std::string_view cover = "") {
    Book book;
    EXPECT_TRUE(book.id.assign(id) && book.title.assign(title) && book.cover.assign(asBytes(cover)));
    return book;
}

// The low byte of the id also goes into the time, so loans with small ids are ordered by time as
// they are by id.
inline LoanRow makeLoan(std::uint32_t id, std::string_view book, std::string_view reader) {
    LoanRow loan{{.id = id, .lent = {96, 7, static_cast<std::uint8_t>(id), 12, 0, 0}}};
    EXPECT_TRUE(loan.book.assign(book) && loan.reader.assign(reader));
    return loan;
}

inline TdbStatus createLibrary(tdb::Database& database) {
    return database.create({kBooks, kLoans}, {kBindings, kUrgencies, tdb::kTextQuery});
}

/// Only a record that has been replicated is kept as a mark when it is deleted.
inline void markDeleted(tdb::Table<Book>& books, std::string_view id) {
    ASSERT_EQ(books.find(kBookById, id), kTdbOk);
    books.row().stamp.status = kTdbStampCopied;
    ASSERT_EQ(books.remove(), kTdbOk);
}

// Counts visible fields only: for a book, 0 is the title, because the stamp and the id before it
// are hidden.
inline SCHMFIELDDETAILS detailsOf(TEFDB* handle, std::uint16_t visibleField) {
    SCHMFIELDDETAILS details;
    EXPECT_EQ(SCHMGETFIELDINFO(handle, visibleField, &details, details.kSize), kTdbOk);
    return details;
}

inline std::string shown(TEFDB* handle, const SCHMFLDINFO* field,
                         decltype(&TDBCONVERTTOASCII) convert = TDBCONVERTTOASCII) {
    // The old text exposes a conversion that reports success without writing anything.
    char text[80] = "stale";
    EXPECT_EQ(convert(handle, field, text, sizeof text), kTdbOk);
    return text;
}

/// A new library with three books and no loans.
class LibraryTest : public SiteTest {
protected:
    void SetUp() override {
        ASSERT_EQ(created, kTdbOk);
        for (const Book& book :
             {makeBook("B1", "Emma", "red"), makeBook("B2", "dracula"), makeBook("B3", "Dune", "sand")})
            ASSERT_EQ(books.add(book), kTdbOk);
    }

    // Members are initialised in this order: the file must exist before the tables are opened on
    // it.
    tdb::Database database{kPath};
    TdbStatus created = createLibrary(database);
    tdb::Table<Book> books{database, kBooks};
    tdb::Table<LoanRow> loans{database, kLoans};
};

}  // namespace tamrel::library
