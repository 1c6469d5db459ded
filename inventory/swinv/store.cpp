/*
 * Changes the publishers and applications of the database together with the counts in its
 * information record. Adding, replacing, removing and recounting each run inside change(), which
 * holds the file lock and a transaction around all their steps. Each record is turned into its
 * share of the counts, and the difference between the old share and the new one is applied.
 */
#include "store.h"

#include <algorithm>

namespace tamrel::swinv {
namespace {

template <class Record>
void setId(Record& record, std::uint32_t id) {
    // Id and key must change together, because byId() searches by the key, the id as text: 26
    // becomes "0000001a".
    record.id = id;
    record.key.assignCut(appdb::idKey(id));
}

/// Makes several calls one change of the file. True when they all worked and have been written.
template <class Calls>
bool change(PSP* psp, Calls calls) {
    FileLock lock(psp);
    if (!lock) return false;
    DBTRANSACTIONBEGIN(psp);
    const bool done = calls();
    DBTRANSACTIONEND(psp, done);
    // The lock is released first, so that a failure to do so counts even when the calls worked.
    return lock.release() && done;
}

/// A count that an earlier program left too low stops at zero.
void adjust(Le32& count, std::int64_t difference) {
    // Computed in 64 bits, where 0 - 1 is -1 and can be raised to 0. In 32 unsigned bits it would
    // wrap to a huge count.
    count = static_cast<std::uint32_t>(std::max<std::int64_t>(count + difference, 0));
}

}  // namespace

// The constructors are implicit on purpose: a record can be passed wherever a share is expected. A
// main application counts twice, under applications and under main applications.
struct Store::Share {
    Share() = default;
    Share(const SWINV_PUBREC&) : publishers(1) {}
    Share(const SWINV_APPREC& application) : applications(1), mainApplications(appdb::isMain(application)) {}

    int publishers = 0;
    int applications = 0;
    int mainApplications = 0;
};

SWINV_INFOREC Store::counts() const {
    if (const auto stored = skip<SWINV_INFOREC>(appdb::kInfo, kDbFirst)) return *stored;
    return countRecords().value_or(SWINV_INFOREC{});
}

std::optional<SWINV_INFOREC> Store::countRecords() const {
    SWINV_INFOREC info;
    const auto count = [&info](const Share& share) {
        adjust(info.publishers, share.publishers);
        adjust(info.applications, share.applications);
        adjust(info.mainApplications, share.mainApplications);
        return true;
    };
    // A walk that breaks off gives no counts at all, so recount() cannot store a partial total.
    if (!forEach<SWINV_PUBREC>(appdb::kPublisherByName, count)) return std::nullopt;
    if (!forEach<SWINV_APPREC>(appdb::kApplicationByTitle, count)) return std::nullopt;
    return info;
}

bool Store::recount() {
    return change(psp_, [this] {
        std::optional<SWINV_INFOREC> info = countRecords();
        if (!info) return false;
        // A file has one information record: it is updated if there is one, and added otherwise.
        const auto write = DBRECORDSKIP(psp_, appdb::kInfo, kDbFirst) ? DBRECORDUPDATE : DBRECORDADD;
        return write(psp_, appdb::describe(*info).data());
    });
}

bool Store::adjustCounts(const Share& removed, const Share& added) {
    std::optional<SWINV_INFOREC> info = skip<SWINV_INFOREC>(appdb::kInfo, kDbFirst);
    // recount() takes the lock and begins a transaction inside those of the caller. The record
    // change is already made by then, so the recount includes it.
    if (!info) return recount();
    adjust(info->publishers, added.publishers - removed.publishers);
    adjust(info->applications, added.applications - removed.applications);
    // A main application replaced by one that is not gives 0 - 1 here, while the applications stay
    // at 1 - 1.
    adjust(info->mainApplications, added.mainApplications - removed.mainApplications);
    return DBRECORDUPDATE(psp_, appdb::describe(*info).data());
}

template <CountedRecord Record>
bool Store::add(Record& record) {
    return change(psp_, [&] {
        const DbRecordNumber id = DBUNIQUEIDGET(psp_);
        if (id == kDbNoRecord) return false;
        setId(record, static_cast<std::uint32_t>(id));
        return DBRECORDADD(psp_, appdb::describe(record).data()) && adjustCounts({}, record);
    });
}

template <CountedRecord Record>
bool Store::replace(std::uint32_t id, Record& record) {
    // Done before anything can fail, so the caller's record has the id even when the answer is
    // false.
    setId(record, id);
    return change(psp_, [&] {
        const std::optional<Record> old = byId<Record>(id);
        return old && DBRECORDUPDATE(psp_, appdb::describe(record).data()) && adjustCounts(*old, record);
    });
}

template <CountedRecord Record>
bool Store::remove(std::uint32_t id) {
    return change(psp_, [&] {
        // Read under the lock, since its share is what leaves the counts. An unknown id changes
        // nothing.
        std::optional<Record> old = byId<Record>(id);
        return old && DBRECORDDELETE(psp_, appdb::describe(*old).data()) && adjustCounts(*old, {});
    });
}

// The header only declares these templates, so the two record types must be instantiated here for
// other sources to link.
template bool Store::add(SWINV_PUBREC&);
template bool Store::add(SWINV_APPREC&);
template bool Store::replace(std::uint32_t, SWINV_PUBREC&);
template bool Store::replace(std::uint32_t, SWINV_APPREC&);
template bool Store::remove<SWINV_PUBREC>(std::uint32_t);
template bool Store::remove<SWINV_APPREC>(std::uint32_t);

}  // namespace tamrel::swinv
