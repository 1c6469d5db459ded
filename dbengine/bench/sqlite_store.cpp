/*
 * Runs the benchmark's table on SQLite through one connection and three prepared statements, which
 * are reused from call to call. A call binds what it needs from row_, steps its statement and
 * resets it, and rows that are read are copied back into row_. Outside lock and unlock each
 * statement is a transaction of its own.
 */
#include <sqlite3.h>

#include <cstring>

#include "store.h"
#include "testing/test_site.h"

namespace tamrel::bench {
namespace {

/// With the rollback journal, which is its mode for files on a server.
class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, Durability durability) {
        require(sqlite3_open(must(toHostPath(path)).c_str(), &database_) == SQLITE_OK, "open");
        // A writer that finds the file locked keeps trying for up to 60 seconds instead of failing
        // at once, which processes adding side by side need.
        sqlite3_busy_timeout(database_, 60'000);
        // A negative cache_size counts kilobytes, not pages, so -2048 means 2 MB whatever the page
        // size.
        execute(formatText("PRAGMA journal_mode=DELETE; PRAGMA synchronous=%s; PRAGMA cache_size=-%d;",
                           durability == Durability::kPowerCut ? "FULL" : "OFF", kCacheKilobytes));
        execute(
            "CREATE TABLE IF NOT EXISTS t(id TEXT UNIQUE, grp TEXT, payload BLOB);"
            "CREATE INDEX IF NOT EXISTS by_group ON t(grp);");
        add_ = prepare("INSERT INTO t VALUES(?, ?, ?)");
        find_ = prepare("SELECT id, grp, payload FROM t WHERE id = ?");
        scan_ = prepare("SELECT id, grp, payload FROM t ORDER BY id");
    }

    ~SqliteStore() override {
        // sqlite3_close refuses while statements are still open, so they are finalized first.
        for (sqlite3_stmt* statement : {add_, find_, scan_}) sqlite3_finalize(statement);
        sqlite3_close(database_);
    }

    // IMMEDIATE takes the write lock here and not at the first insert.
    void lock() override { execute("BEGIN IMMEDIATE"); }
    void unlock() override { execute("COMMIT"); }

    void add(int number) override {
        row_.setKeys(number);
        // SQLITE_STATIC lets SQLite read from row_ itself, so row_ must not change before the step
        // is done.
        sqlite3_bind_text(add_, 1, row_.id.chars, -1, SQLITE_STATIC);
        sqlite3_bind_text(add_, 2, row_.group.chars, -1, SQLITE_STATIC);
        sqlite3_bind_blob(add_, 3, row_.payload, sizeof row_.payload, SQLITE_STATIC);
        require(sqlite3_step(add_) == SQLITE_DONE, sqlite3_errmsg(database_));
        // Without the reset the next bind on this statement would fail.
        sqlite3_reset(add_);
    }

    void findAndRead(int number) override {
        row_.setKeys(number);
        sqlite3_bind_text(find_, 1, row_.id.chars, -1, SQLITE_STATIC);
        require(readRow(find_), "find");
        sqlite3_reset(find_);
    }

    int scan() override {
        int rows = 0;
        while (readRow(scan_)) ++rows;
        sqlite3_reset(scan_);
        return rows;
    }

private:
    void execute(const std::string& sql) {
        require(sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        require(sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        return statement;
    }

    bool readRow(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_ROW) return false;
        // The sizes are fixed, 8 characters and the closing null for the id, which fits because
        // add writes each row in just these sizes.
        std::memcpy(row_.id.chars, sqlite3_column_text(statement, 0), sizeof row_.id);
        std::memcpy(row_.group.chars, sqlite3_column_text(statement, 1), sizeof row_.group);
        std::memcpy(row_.payload, sqlite3_column_blob(statement, 2), sizeof row_.payload);
        return true;
    }

    sqlite3* database_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
    Row row_;
};

}  // namespace

std::unique_ptr<Store> openSqlite(const std::string& path, Durability durability) {
    return std::make_unique<SqliteStore>(path, durability);
}

}  // namespace tamrel::bench
