// What the layer adds to a scan: the same records, read through it and straight through the engine.
#include <cassert>
#include <functional>

#include "base/format.h"
#include "bench/bench.h"
#include "tefdb/engine_record.h"
#include "tefdb/table.h"

namespace tamrel {
namespace {

constexpr const char* kPath = "C:\\EVENTS.DAT";
constexpr std::uint32_t kEventCount = 20'000;
constexpr int kRounds = 9;

// The field list in kEvents and the hand-written description in runBenchmarks both mirror this
// layout, so a field added here has to be added to both.
struct Event {
    FixedText<12> id;
    FixedText<201> user;
    FixedText<129> comment;
    Timestamp time;
    std::uint8_t address[26] = {};
    Le32 status;
    Le16 seats;
};

enum : std::uint8_t { kById = 1, kByUser };
constexpr tdb::Index kIndexes[] = {tdb::unique(kById), tdb::duplicates(kByUser)};

using tdb::field;
const tdb::TableDefinition<Event> kEvents{
    {.number = kById, .name = "Events", .indexes = kIndexes},
    {field(&Event::id, "ID").index(kById), field(&Event::user, "User").index(kByUser),
     field(&Event::comment, "Comment"), field(&Event::time, "Time"), field(&Event::address, "Address"),
     field(&Event::status, "Status"), field(&Event::seats, "Seats")}};

void fill(tdb::Database& database) {
    [[maybe_unused]] TdbStatus status = database.add(kEvents);
    tdb::Table events(database, kEvents);
    // One lock spans all the adds, so that they need not each take their own.
    const tdb::FileLock lock(database);
    Event event{.comment = {"f:\\apps\\office\\writer.exe"}, .time = {96, 7, 4}, .status = 1, .seats = 25};
    for (std::uint32_t i = 0; i < kEventCount; ++i) {
        // Makes 11 characters, which leaves room for a terminator in the 12 of the field. The
        // fixed width keeps index order equal to the order of adding: 19,999 becomes ABC00004E1F.
        storeTextCut(event.id.chars, formatText("ABC%08lX", i));
        // 500 users share the 20,000 events, so each key of this index occurs 40 times.
        storeTextCut(event.user.chars, formatText("USER%u", i % 500));
        // Success is zero, so or-ing the codes keeps a trace of any failure until the single check
        // after the loop.
        status |= events.add(event);
    }
    assert(status == kTdbOk);
}

/// `readNext` steps in the given direction and reads; false at the end.
double timeScan(const std::function<bool(DbSkip)>& readNext) {
    return bench::timeOf([&] {
        std::uint32_t count = 0;
        while (readNext(count == 0 ? kDbFirst : kDbNext)) ++count;
        assert(count == kEventCount);
    });
}

}  // namespace

void runBenchmarks(const TestSite&) {
    tdb::Database database(kPath);
    fill(database);
    tdb::Table events(database, kEvents);

    // Opens the same file a second time, directly in the engine. This has to come after fill,
    // which creates the file and its records.
    const DbSession session;
    Database file;
    [[maybe_unused]] const bool opened = file.open(session, kPath, 0, tdb::EngineIndexes(kIndexes).kind());
    assert(opened);
    // By hand, so that the yardstick runs none of the layer's code.
    Event event;
    // Follows kEvents field by field: 'U' for the unique id, 'D' for the user with its duplicates,
    // 'N' for fields without a key. The empty entry ends the list.
    DATALIST description[] = {{'S', kDbKeyString, 'U', sizeof event.id, kById, &event.id},
                              {'S', kDbKeyString, 'D', sizeof event.user, kByUser, &event.user},
                              {'S', kDbKeyNone, 'N', sizeof event.comment, 0, &event.comment},
                              {'B', kDbKeyNone, 'N', sizeof event.time, 0, &event.time},
                              {'B', kDbKeyNone, 'N', sizeof event.address, 0, &event.address},
                              {'L', kDbKeyNone, 'N', sizeof event.status, 0, &event.status},
                              {'H', kDbKeyNone, 'N', sizeof event.seats, 0, &event.seats},
                              {}};

    // Under a read lock, since taking one for each call would hide everything else.
    const auto throughEngine = [&] {
        const ReadLock lock(file);
        return timeScan(
            [&](DbSkip to) { return DBRECORDSKIP(file, kById, to) && DBRECORDREAD(file, description); });
    };
    // Two calls for each record, a skip and then a read into the table's buffers. Any status but
    // kTdbOk ends the scan, and the count then shows whether that was too early.
    const auto throughExports = [&] {
        TEFDB* handle = events.handle();
        const tdb::ReadLock lock(database);
        return timeScan([&](DbSkip to) {
            return TDBRECORDSKIP(handle, kById, to) == kTdbOk && TDBRECORDREAD(handle) == kTdbOk;
        });
    };
    // Here first and next do the step and the read in one call.
    const auto throughTable = [&] {
        const tdb::ReadLock lock(database);
        return timeScan(
            [&](DbSkip to) { return (to == kDbFirst ? events.first(kById) : events.next()) == kTdbOk; });
    };
    // The layer may take up to one and a half times as long as the engine: 15 ms against 10 ms
    // still meets the target.
    bench::report("schema.read", bench::compare(kRounds, throughExports, throughEngine), bench::atMost(1.5),
                  "a scan of 20,000 records through the exports, over the same through the engine");
    // Reported for information, with no target to meet.
    bench::report("schema.table", bench::compare(kRounds, throughTable, throughEngine), bench::noTarget(),
                  "the same through tdb::Table");
}

}  // namespace tamrel
