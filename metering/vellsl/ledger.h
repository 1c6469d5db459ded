// The bookkeeping of seats in one licence database.
//
// The invariant: a licence's inUse equals the number of its contexts that are not queued. So every change
// reads its records afresh under the file lock, and changes the context and the count before letting go.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vellsl/record_cursor.h"

namespace tamrel::vellsl {

class Ledger {
public:
    /// What a waiter's record gets when a seat is reserved for it, besides its status and time.
    enum class Columns { kRefreshed, kAsQueued };

    Ledger(PSP* file, std::string server) : file_(file), server_(std::move(server)) {}

    PSP* file() const { return file_; }
    const std::string& server() const { return server_; }
    RecordCursor<LicenseRow>& licenses() { return licenses_; }
    RecordCursor<ContextRow>& contexts() { return contexts_; }

    /// Runs the work under the file lock. Calls nest; when the outermost has unlocked, those for whom a seat
    /// was reserved are told.
    LsStatus locked(const std::function<LsStatus()>& work);

    Found readLicense(DbRecordNumber address, LICENSE_REC& license);
    /// Both put the cursor on a record: the context's licence, or the stored form of the context.
    Found seekLicenseOf(const ContextRow& context);
    Found seek(const CONTEXT_REC& context);
    Found seekFirstWaiter(const LicenseRow& license);

    // Each of the following takes the lock.

    /// Adds the context or writes it over its record, with the columns that follow from its status, its time
    /// and the licence that it points at.
    LsStatus store(CONTEXT_REC& context);
    /// Raises or lowers the stored count, and gives the caller's record the result.
    LsStatus changeCount(LICENSE_REC& license, int change);
    /// Counts the stored context down, or deletes it. The caller's copy gets the record as it was before.
    LsStatus countDown(CONTEXT_REC& context);
    /// Reserves the context's seat for the first who waits, or else takes it off the count.
    LsStatus freeSeat(const CONTEXT_REC& context, Columns columns);
    /// Ends one use, and with the last frees the seat. kLsNoLicenseInUse if the context is queued or gone.
    LsStatus release(CONTEXT_REC& context);
    /// Deletes the context, whatever its use count, and frees its seat. kLsNoLicenseInUse if it is gone.
    LsStatus drop(const CONTEXT_REC& context);
    /// For a licence that has no seat left: frees the seats reserved for users whose workstations have gone,
    /// as the sweep would, so that they go to the next waiter or to the caller. The caller's record gets the
    /// count. False if the records could not be read or changed.
    bool freeSeatsOfGoneHolders(LICENSE_REC& license);

private:
    struct Notice {
        std::string user;
        std::string text;
    };

    /// Whether the workstation that made the context has gone, by proof of its connection.
    bool hasGone(const ContextRow& context) const;
    bool reserveForWaiter(const LICENSE_REC& license, Columns columns);

    PSP* file_;
    std::string server_;
    RecordCursor<LicenseRow> licenses_{file_, kLicenseTable};
    RecordCursor<ContextRow> contexts_{file_, kContextTable};
    int lockDepth_ = 0;
    std::vector<Notice> notices_;
};

}  // namespace tamrel::vellsl
