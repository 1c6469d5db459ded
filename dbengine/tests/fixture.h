// What the engine's tests share: a small table, and a way at a file's bytes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/text.h"
#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "testing/test.h"

namespace tamrel {

inline const std::string kPath = "C:\\TEST.DB";
constexpr DatabaseKind kKind{dbTag("TEST"), 0x0100, 32000};

constexpr std::uint64_t kCounterOffset = 194;
constexpr std::uint64_t kFormatOffset = 250;
constexpr std::uint64_t kMarkerOffset = 4082;
constexpr std::uint64_t nodeOffset(int node) {
    return 4096 + node * 1024;
}

/// A record with a unique name in index 1, a group in index 2 and a text.
struct Item {
    static constexpr int kByName = 1;
    static constexpr int kByGroup = 2;

    Item(std::string_view newName = "", std::string_view newText = "", std::string_view newGroup = "") {
        name.assignCut(newName);
        text.assignCut(newText);
        group.assignCut(newGroup);
    }
    Item(const Item&) = delete;
    operator DATALIST*() { return fields; }

    FixedText<64> name;
    FixedText<16> group;
    FixedText<2000> text;
    DATALIST fields[4] = {{kDbFieldString, kDbKeyString, kDbUnique, sizeof name, kByName, &name},
                          {kDbFieldString, kDbKeyString, kDbDuplicates, sizeof group, kByGroup, &group},
                          {kDbFieldString, kDbKeyNone, kDbNotIndexed, sizeof text, 0, &text},
                          {}};
};

/// Texts by name.
using Items = std::map<std::string, std::string>;

inline std::string nameOf(int number) {
    return formatText("item %05d", number);
}

inline Items itemsOf(Database& database) {
    Items items;
    Item item;
    for (bool found = database.skip(Item::kByName, kDbFirst); found;
         found = database.skip(Item::kByName, kDbNext))
        if (database.read(item)) items[item.name.str()] = item.text.str();
    return items;
}

inline void patchFile(std::uint64_t offset, ByteView bytes, const std::string& path = kPath) {
    must(must(File::open(path, {Access::kReadWrite})).writeAt(offset, bytes));
}

/// The bytes between the header and the marker are only ever locked, and a file server refuses a read or a
/// write over bytes that another open has locked. So the helpers below keep to either side of them.
constexpr std::uint64_t kLockAreaOffset = 512;
constexpr std::uint64_t kLockAreaEnd = 4043;

/// Reads bytes as they lie on the disk, whoever has the file open and however it is shared.
inline void readOnDisk(const std::string& path, std::uint64_t offset, ByteSpan bytes) {
    const int file = ::open(must(toHostPath(path)).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0) << path;
    EXPECT_EQ(pread(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)), std::ssize(bytes)) << path;
    close(file);
}

template <typename T>
T peekFile(std::uint64_t offset, const std::string& path = kPath) {
    Bytes bytes(sizeof(T));
    readOnDisk(path, offset, bytes);
    return ByteReader(bytes).read<T>();
}

/// A database as another user may read it while it is in use: with zeros for its lock area.
inline Bytes fileBytes(const std::string& path = kPath) {
    Bytes bytes(must(fileInfo(path)).size);
    const ByteSpan all(bytes);
    readOnDisk(path, 0, all.first(std::min<std::size_t>(kLockAreaOffset, all.size())));
    if (all.size() > kLockAreaEnd) readOnDisk(path, kLockAreaEnd, all.subspan(kLockAreaEnd));
    return bytes;
}

/// Puts the bytes of fileBytes() back in place, which works while the file is open too.
inline void restoreFile(const Bytes& bytes, const std::string& path = kPath) {
    File file = must(File::open(path, {Access::kReadWrite}));
    const ByteView all(bytes);
    must(file.writeAt(0, all.first(std::min<std::size_t>(kLockAreaOffset, all.size()))));
    if (all.size() > kLockAreaEnd) must(file.writeAt(kLockAreaEnd, all.subspan(kLockAreaEnd)));
    must(file.resize(bytes.size()));
}

/// What BCHECK finds in a closed file.
inline DBFINDING findingOf(const std::string& path = kPath, const INDEXLIST* indexes = nullptr) {
    Database database;
    if (BOPEN(database, path.c_str(), kDbReadOnly, indexes) != kDbOk) return {kDbCheckHeaderUnreadable};
    BCHECK(database);
    return database.psp()->finding;
}

class EngineTest : public SiteTest {
protected:
    void create(std::uint16_t flags = 0, const DatabaseKind& kind = kKind) {
        ASSERT_TRUE(db.create(session, kPath, flags, kind, "Test")) << db.status();
    }
    /// The status of an open of `db`.
    DbStatus open(std::uint16_t flags = 0, const DatabaseKind& kind = kKind) {
        return db.open(session, kPath, flags, kind) ? kDbOk : db.status();
    }
    /// Adds items whose names come in no order.
    Items fill(int count, std::size_t textLength = 100) {
        Items items;
        const FileLock lock(db);
        for (int i = 0; i < count; ++i) {
            const std::string name = nameOf(i * 7919 % 10007);
            items[name] = std::string(textLength, static_cast<char>('a' + i % 26));
            EXPECT_TRUE(db.add(Item(name, items[name]))) << db.status();
        }
        return items;
    }
    DbStatus rebuild() { return DBREBUILD(session.get(), kPath.c_str(), kKind.tag, kKind.version, {}); }

    DbSession session;
    Database db;
};

}  // namespace tamrel
