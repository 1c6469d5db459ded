// The same table in the engine and in SQLite: 200-byte records with a unique and a duplicate key.
#pragma once

#include <memory>
#include <string>

#include "base/format.h"
#include "base/text.h"
#include "bench/bench.h"

namespace tamrel::bench {

constexpr int kCacheKilobytes = 2048;

struct Row {
    /// The keys come in no order; about a hundred rows of 100,000 share a group.
    void setKeys(int number) {
        std::uint32_t mixed = static_cast<std::uint32_t>(number) * 2654435761u;
        for (int i = 0; i < 3; ++i, number /= 10) group.chars[i] = static_cast<char>('0' + number % 10);
        for (int i = 7; i >= 0; --i, mixed >>= 4) id.chars[i] = "0123456789abcdef"[mixed & 15];
    }

    FixedText<9> id;
    FixedText<4> group;
    char payload[187] = {1};
};
static_assert(sizeof(Row) == 200);

class Store {
public:
    virtual ~Store() = default;

    /// Between these two the other calls take no lock of their own.
    virtual void lock() = 0;
    virtual void unlock() = 0;

    virtual void add(int number) = 0;
    virtual void findAndRead(int number) = 0;
    /// Reads all rows in the order of the unique key, or of the group, and counts them.
    virtual int scan() = 0;
    virtual int scanByGroup() = 0;
};

/// What a change survives, which the two stores promise alike.
enum class Durability {
    kProgramDeath,  ///< Nothing is synced: the engine at level 1, SQLite with synchronous=OFF.
    kPowerCut,      ///< The engine at level 4, its default; SQLite with synchronous=FULL.
};

/// Both create the file if it is missing. The engine keeps the cache that the product has.
using OpenStore = std::unique_ptr<Store> (*)(const std::string& path, Durability durability);
std::unique_ptr<Store> openEngine(const std::string& path, Durability durability);
/// With the rollback journal, which is SQLite's mode for a file on a server.
std::unique_ptr<Store> openSqlite(const std::string& path, Durability durability);
/// With the write-ahead log, which works only where every user is on one machine.
std::unique_ptr<Store> openSqliteWal(const std::string& path, Durability durability);

/// The system calls of the engine's read bracket, made bare on the engine's file: test the write byte by
/// locking and unlocking it, lock the own read byte, read the header and the marker word, unlock. Answers the
/// seconds for `count`.
double timeLockFloor(const std::string& path, int count);

}  // namespace tamrel::bench
