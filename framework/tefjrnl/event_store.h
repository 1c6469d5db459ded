/*
 * Pairs an open journal database with its event table for the journal and its windows.
 */
#pragma once

#include <span>
#include <string>

#include "tefdb/table.h"
#include "tefjrnl/journal.h"

namespace tamrel::tefjrnl {

JournalStatus toJournalStatus(TdbStatus status);

/// The open database.
struct EventStore {
    static TdbStatus create(const std::string& path);
    explicit EventStore(const std::string& path);

    bool isEmpty() { return events.first(kEventById) != kTdbOk; }
    TdbStatus removeOlderThan(UnixTime limit);
    /// Stops at the first failure.
    TdbStatus remove(std::span<const std::int32_t> positions);

    // Declared before events, because members are initialized in this order and the table is built
    // on the database.
    tdb::Database database;
    tdb::Table<JRNLEVENT> events{database, journalTable()};
};

}  // namespace tamrel::tefjrnl
