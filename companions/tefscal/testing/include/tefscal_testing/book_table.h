#pragma once

// A table for the tests and the benchmark of views, table windows and the console.

#include <string_view>

#include "tefdb/definition.h"

namespace tamrel {

struct Book {
    FixedText<9> id;
    FixedText<41> title;
    Le32 copies;
    TDBREPLICATE stamp;
};

constexpr std::uint32_t kBookById = 1;
constexpr const char* kBookTable = "Book_Table";
const tdb::TableDefinition<Book>& bookTable();

/// A new database in which book N, counted from 1, is titled "Title N" and has N % 10 copies.
void createBooks(std::string_view path, int count);

}  // namespace tamrel
