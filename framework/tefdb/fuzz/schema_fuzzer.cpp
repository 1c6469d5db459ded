// Damages the stored schema of a sound database through the engine, so that every checksum holds and the
// damage reaches this layer, and then uses the file as a viewer would. An input is a series of changes, each
// an item's number, a 16-bit length and the item's new value.
#include <cassert>
#include <string>
#include <vector>

#include "../tests/library_tables.h"
#include "../tests/system_record.h"
#include "base/file_system.h"
#include "tefdb/table.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

using namespace library;

constexpr const char* kPath = "C:\\FUZZ.DAT";
constexpr const char* kCopyPath = "C:\\COPY.DAT";
constexpr std::uint16_t kRemoveItem = 0xFFFF;

struct SoundDatabase {
    Bytes image;
    std::vector<std::pair<std::string, Bytes>> items;
};

SoundDatabase makeSoundDatabase() {
    {
        // Closed before it is read whole, as a file server keeps others from the bytes that an open locks.
        tdb::Database database("C:\\SOUND.DAT");
        [[maybe_unused]] TdbStatus status = database.create({kBooks, kLoans}, {kBindings, kUrgencies});
        status |=
            tdb::Table(database, kBooks).add({.id = {"B1"}, .title = {"Emma"}, .cover = {3, {1, 2, 3}}});
        status |= tdb::Table(database, kLoans)
                      .add({{.id = 1, .book = {"B1"}, .reader = {"Ann"}, .lent = {96, 7, 4}}});
        assert(status == kTdbOk);
    }
    SoundDatabase sound{must(readFile("C:\\SOUND.DAT"))};
    SystemRecord item("C:\\SOUND.DAT");
    for (bool more = item.skip(kDbFirst); more; more = item.skip(kDbNext))
        sound.items.emplace_back(item.key(), toBytes(item.value()));
    return sound;
}

const SoundDatabase& soundDatabase() {
    static const SoundDatabase sound = makeSoundDatabase();
    return sound;
}

void damage(ByteView changes) {
    const auto& items = soundDatabase().items;
    SystemRecord item(kPath);
    for (ByteReader reader(changes); !reader.atEnd();) {
        const std::string& key = items[reader.u8() % items.size()].first;
        const std::uint16_t length = reader.u16();
        const ByteView value =
            reader.bytes(length == kRemoveItem ? 0 : std::min<std::size_t>(length, reader.remaining()));
        if (item.find(key)) length == kRemoveItem ? item.remove() : item.setValue(value);
    }
}

void useField(TEFDB* handle, const SCHMFIELDDETAILS& details) {
    char text[40];
    std::uint16_t result = 0;
    SCHMQUERYINFO list;
    TDBCONVERTTOSORT(handle, details.field, text, sizeof text);
    TDBCONVERTTOASCII(handle, details.field, text, sizeof text);
    TDBEVALUATE(handle, details.field, details.sample, 1, kQueryContains, &result);
    TDBCONVERTFROMASCII(handle, details.field, details.externalName, text, sizeof text);
    SCHMGETQUERYINFO(handle, details.valueListName, 2, &list, list.kSize);
}

int useTable(HWND, TEFDB* handle, void*) {
    if (SCHMSETCURRENTTBL(handle, handle->dwPrimIdx, nullptr) != kTdbOk) return true;
    TDBVALIDATETEFDB(handle);
    TDBRECORDSKIPEX(handle, handle->dwPrimIdx, kDbFirst);
    TDBRECORDREAD(handle);
    SCHMFIELDDETAILS details;
    for (std::uint16_t number = 0;
         SCHMGETFIELDINFOEX(handle, number, &details, details.kSize, true) == kTdbOk; ++number)
        useField(handle, details);
    TDBRECORDUPDATE(handle);
    TDBRECORDADD(handle);
    return true;
}

}  // namespace

/// Each stores one kind of item unchanged: descriptors, numbers, value lists, names.
std::vector<Bytes> fuzzSeeds() {
    const auto& items = soundDatabase().items;
    std::vector<Bytes> seeds;
    for (const std::string_view properties : {"lpS", "dw", "lpQ", "lpsz"}) {
        ByteWriter changes;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (const auto& [key, value] = items[i]; key.find(properties) != std::string::npos)
                changes.u8(i).u16(value.size()).bytes(value);
        seeds.push_back(changes.take());
    }
    return seeds;
}

void fuzzOne(ByteView input) {
    must(writeFile(kPath, soundDatabase().image));
    damage(input);
    {
        tdb::Database database(kPath);
        SCHMENUMTBLS(0, database.handle(), useTable, nullptr);
        (void)tdb::Table(database, kBooks).forEachWithPrefix(kBookByTitle, "E", [](const Book&) {});
        (void)tdb::Table(database, kLoans).add({{.id = 2}});
    }
    TDBCOPYREQUEST request{.sourcePath = kPath, .targetPath = kCopyPath};
    TDBCOPYDATABASE(&request);
    deleteFile(kCopyPath).ignore();
}

}  // namespace tamrel
