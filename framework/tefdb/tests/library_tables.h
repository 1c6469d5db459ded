// A small lending library, declared as every database of the suite is to be.
#pragma once

#include "tefdb/definition.h"

namespace tamrel::library {

// A table's number is that of its primary index.
enum LibraryIndex : std::uint32_t {
    kBookById = 10,
    kBookByTitle,
    kBookByStamp,
    kLoanById = 14,
    kLoanByBook,
    kLoanByTime,
    kLoanByReader,
};

enum class Binding : std::uint8_t { kPaper = 1, kCloth, kLeather };

struct Book {
    FixedText<9> id;
    FixedText<65> title;
    Binding binding = Binding::kPaper;
    LeInt16 shelf;
    Le32 priceInCents;
    tdb::Blob<6000> cover;
    TDBREPLICATE stamp;
};

/// What callers exchange. The table's row adds a column of its own.
struct Loan {
    Le32 id;
    FixedText<9> book;
    FixedText<33> reader;
    Timestamp lent;
    std::uint8_t renewals = 0;
};

struct LoanRow : Loan {
    Le16 urgency;
};

/// By reader, and the latest loan first: fields 1 and 0 of the loan table.
constexpr SCHMSEGFLDS kReaderSegments[] = {tdb::ascending(1, kIndexStringNoCase),
                                           tdb::descending(0, kIndexLong)};

constexpr tdb::Index kIndexes[] = {
    tdb::unique(kBookById),
    tdb::duplicates(kBookByTitle, kIndexStringNoCase),
    tdb::duplicates(kBookByStamp),
    tdb::unique(kLoanById, kIndexLong),
    tdb::duplicates(kLoanByBook),
    tdb::duplicates(kLoanByTime, kIndexBinary),
    tdb::unique(kLoanByReader, kReaderSegments),
};

constexpr tdb::NamedValue kBindingNames[] = {{1, "Paper"}, {2, "Cloth"}, {3, "Leather"}};
constexpr tdb::NamedValue kUrgencyNames[] = {{0, " "}, {1, "Due"}, {2, "Overdue"}};
constexpr tdb::ValueList kBindings{"QInfo_Bind", kQueryEquality | kQueryContains, kBindingNames};
constexpr tdb::ValueList kUrgencies{"QInfo_Urge", kQueryEquality, kUrgencyNames};

/// What the callback module is told about a custom field.
constexpr std::uint16_t kMoneyFormat = 7;
constexpr tdb::Callbacks kCallbacks{"booklook.tnl", "Book_FormatData", "Book_EvalQuery"};

using tdb::field;

// In a library these are `extern` in the header, and defined in a source file.

inline const tdb::TableDefinition<Book> kBooks{
    {.number = kBookById,
     .name = "Book_Table",
     .label = "Books",
     .indexes = kIndexes,
     .callbacks = kCallbacks,
     .group = 1},
    {
        field(&Book::stamp, "Stamp").index(kBookByStamp).hidden(),
        field(&Book::id, "Book_ID").index(kBookById).link().hidden(),
        field(&Book::title, "Title", "Book Title", tdb::kTextQuery)
            .index(kBookByTitle)
            .width(25)
            .sample("Emma"),
        field(&Book::binding, "Binding", "Kind of Binding", kBindings),
        field(&Book::shelf, "Shelf", "Shelf", tdb::kNumberQuery).signedNumber(),
        field(&Book::priceInCents, "Price", "Price", tdb::kNumberQuery).custom(kMoneyFormat),
        field(&Book::cover, "Cover").hidden(),
    }};

inline const tdb::TableDefinition<LoanRow> kLoans{
    {.number = kLoanById, .name = "Loan_Table", .label = "Loans", .indexes = kIndexes},
    {
        field(&Loan::id, "Loan_ID").index(kLoanById).hidden(),
        field(&Loan::reader, "Reader", "Reader", tdb::kLoginQuery),
        field(&Loan::book, "Book_ID", "Book").index(kLoanByBook),
        field(&Loan::lent, "Lent").index(kLoanByTime),
        field(&Loan::renewals, "Renewals"),
        field(&LoanRow::urgency, "Urgency", "Urgency", kUrgencies).as(kFieldColorEnumeration),
        tdb::segmentedKey("Reader_Key", kLoanByReader).hidden(),
    }};

}  // namespace tamrel::library
