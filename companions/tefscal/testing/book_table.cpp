#include "tefscal_testing/book_table.h"

#include "base/format.h"
#include "tefdb/table.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

constexpr std::uint32_t kBookByStamp = 2;
constexpr tdb::Index kIndexes[] = {tdb::unique(kBookById), tdb::duplicates(kBookByStamp)};

void mustWork(TdbStatus status) {
    if (status != kTdbOk) must({Error::kWriteFault, formatText("Status %d from the schema layer", status)});
}

}  // namespace

const tdb::TableDefinition<Book>& bookTable() {
    using tdb::field;
    static const tdb::TableDefinition<Book> table{
        {.number = kBookById, .name = kBookTable, .label = "Books", .indexes = kIndexes},
        {field(&Book::id, "Book_ID").index(kBookById).link().hidden(),
         field(&Book::title, "Title0", "Title", tdb::kTextQuery).width(25),
         field(&Book::copies, "Copies0", "Copies", tdb::kNumberQuery),
         field(&Book::stamp, "Stamp").index(kBookByStamp).hidden()}};
    return table;
}

void createBooks(std::string_view path, int count) {
    tdb::Database database(path);
    mustWork(database.create({bookTable()}, {tdb::kTextQuery, tdb::kNumberQuery}));
    tdb::Table books(database, bookTable());
    tdb::FileLock lock(database);
    for (int number = 1; number <= count; ++number) {
        Book book{.copies = number % 10, .stamp = {kTdbStampPresent}};
        book.id.assignCut(formatText("%08d", number));
        book.title.assignCut(formatText("Title %d", number));
        mustWork(books.add(book));
    }
    mustWork(lock.release());
}

}  // namespace tamrel
