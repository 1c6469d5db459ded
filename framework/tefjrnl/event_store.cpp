/*
 * Carries out the journal's database work under the engine's file lock and folds the engine's
 * status codes into the journal's smaller set. A removal returns the lock's status if it could not
 * be taken, then a failure on the way, and otherwise the result of releasing the lock.
 */
#include "event_store.h"

#include "dbengine/types.h"

namespace tamrel::tefjrnl {
namespace {

/// An error of the engine, as the schema layer numbers it.
constexpr TdbStatus kEngineAccessFailure = 47;

}  // namespace

JournalStatus toJournalStatus(TdbStatus status) {
    if (status == kTdbOk || status == kTdbRecordDeleted) return kJournalOk;
    if (status == kTdbNoMemory) return kJournalNoMemory;
    const bool isAccess = (status >= kTdbReadFailed && status <= kTdbCannotCreate) ||
                          status == kTdbCannotOpenForUpdate || status == kEngineAccessFailure;
    return isAccess ? kJournalCannotAccess : kJournalUnknownError;
}

TdbStatus EventStore::create(const std::string& path) {
    return tdb::Database(path, kDbRetryLocked).create({journalTable()}, {tdb::kTextQuery, tdb::kNumberQuery});
}

EventStore::EventStore(const std::string& path) : database(path, kDbRetryLocked) {}

TdbStatus EventStore::removeOlderThan(UnixTime limit) {
    tdb::FileLock lock(database);
    if (!lock) return lock.status();
    TdbStatus removed = kTdbOk;
    // The time index lets the walk end at the first event that is not older; one exactly at the
    // limit stays. A failed removal ends it too, and is kept apart in removed.
    const TdbStatus walked = events.forEach(kEventByTime, [&](const JRNLEVENT& event) {
        return fromLocalTime(event.Time.time.toDateTime()) < limit && (removed = events.remove()) == kTdbOk;
    });
    if (walked != kTdbOk) return walked;
    return removed != kTdbOk ? removed : lock.release();
}

TdbStatus EventStore::remove(std::span<const std::int32_t> positions) {
    tdb::FileLock lock(database);
    if (!lock) return lock.status();
    for (const std::int32_t position : positions) {
        TdbStatus status = events.readAt(position);
        if (status == kTdbOk) status = events.remove();
        // A position whose record is already gone counts as done.
        if (status != kTdbOk && status != kTdbRecordDeleted) return status;
    }
    return lock.release();
}

}  // namespace tamrel::tefjrnl
