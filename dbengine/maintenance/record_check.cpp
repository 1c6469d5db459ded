/*
 * Checks that records and keys agree, and reports the first disagreement as a DBFINDING.
 * RecordChecker walks the records first and collects their numbers and the keys that they should
 * have. It then holds each user index against that collection and ticks off what it meets. Keys
 * left unticked at the end are missing. The steps depend on this order, and each runs only while
 * nothing has been found.
 */
#include "maintenance/record_check.h"

#include <unordered_map>
#include <unordered_set>

#include "maintenance/record_keys.h"
#include "records/field_values.h"

namespace tamrel::dbengine {
namespace {

class RecordChecker {
public:
    RecordChecker(Connection& connection, const DbDescribeStored& describe)
        : connection_(connection), keys_(connection.keys()), describe_(describe) {}

    DBFINDING run() {
        // checkRecords() fills records_, expected_ and unique_, which checkIndex() needs. The loop
        // stops at the first index with a finding.
        if (checkRecords() && checkReleased())
            for (int index = 1; index <= kDbLastUserIndex && checkIndex(index);) ++index;
        // Only after all indexes have been walked does an unseen key mean a missing one.
        if (finding_.code == kDbOk) checkNoneMissing();
        return finding_;
    }

private:
    // Answers false each time, so that a caller can note the finding and stop its walk in one
    // statement.
    bool fail(DbStatus code, DbRecordNumber record, int index) {
        finding_.code = code;
        finding_.record = record;
        finding_.index = index;
        return false;
    }

    /// Calls `visit` with each record of the index, at its first segment, until it answers false.
    template <typename Visit>
    bool walk(int number, Visit visit) {
        Cursor cursor;
        Index index = connection_.index(number, cursor);
        DbStatus status = index.first();
        for (; status == kDbOk; status = index.nextKey())
            if (!visit(index)) return false;
        // The structural check has found the trees sound, so this is a fault of the disk.
        return status == kDbNotFound || fail(status, kDbNoRecord, number);
    }

    bool checkRecords() {
        Bytes stored;
        const WordOrder order = connection_.header().order();
        std::int32_t count = 0;
        const bool sound = walk(kRecordsIndex, [&](Index& index) {
            const DbRecordNumber number = index.cursor().record;
            ++count;
            records_.insert(number);
            if (index.readData(stored) != kDbOk || !isIntactRecord(stored, order))
                return fail(kDbCheckRecord, number, kRecordsIndex);
            const DATALIST* const description = describe_ ? describe_(stored) : nullptr;
            // Without a description the record still counts and its number is known, but its keys
            // are not compared.
            if (!description) return true;
            DbResult<std::vector<RecordKey>> keys = keysOfStored(description, stored, keys_, order);
            if (isUnreadable(keys.status)) return fail(kDbCheckRecord, number, kRecordsIndex);
            // Without the segments of an index, say, the keys cannot be made, and are left unjudged.
            if (keys.status != kDbOk) return true;
            // One record that calls the key unique is enough to make the whole index count as
            // unique.
            for (const RecordKey& key : keys.value) unique_[key.index] |= key.unique;
            expected_.emplace(number, std::move(keys.value));
            return true;
        });
        // The count is compared only after a full walk, so an earlier finding is not overwritten.
        return sound &&
               (count == connection_.header().recordCount || fail(kDbCheckCount, kDbNoRecord, kRecordsIndex));
    }

    bool checkReleased() {
        std::int32_t count = 0;
        const bool sound = walk(kReleasedNumbersIndex, [&](Index&) { return ++count, true; });
        return sound && (count == connection_.header().releasedNumbers ||
                         fail(kDbCheckCount, kDbNoRecord, kReleasedNumbersIndex));
    }

    bool checkIndex(int number) {
        // A file may hold keys only, and their numbers then refer to no records of its own. The
        // test for dangling keys is left out in that case.
        const bool hasRecords = !records_.empty() || connection_.header().recordCount != 0;
        Bytes previous;
        DbRecordNumber previousRecord = kDbNoRecord;
        return walk(number, [&](Index& index) {
            const DbRecordNumber record = index.cursor().record;
            const ByteView key = index.cursor().key.view();
            if (hasRecords && !records_.contains(record)) return fail(kDbCheckDanglingKey, record, number);
            if (const auto found = expected_.find(record); found != expected_.end()) {
                RecordKey* const match = matchOf(found->second, keys_, number, key);
                // This also catches a second equal entry for one record, since its match has been
                // seen already.
                if (!match) return fail(kDbCheckStaleKey, record, number);
                match->seen = true;
            }
            // The index is in order, so equal keys are neighbours and one look back is enough. If
            // record 3 and then record 7 have the key "A", the finding names 7. Two equal entries
            // of one record do not count here.
            if (unique_[number] && previousRecord != kDbNoRecord && previousRecord != record &&
                keys_.compareKeys(number, previous, key) == 0)
                return fail(kDbCheckDuplicateKey, record, number);
            // The view belongs to the cursor, which moves on, so the bytes are copied.
            previous.assign(key.begin(), key.end());
            previousRecord = record;
            return true;
        });
    }

    // The map has no order, so the lowest record number is sought to give the same finding each
    // time. If 12, 5 and 9 lack keys, 12 may be noted first, but 5 is what remains. Within one
    // record the first missing key wins.
    void checkNoneMissing() {
        for (const auto& [record, keys] : expected_)
            for (const RecordKey& key : keys)
                if (!key.seen && (finding_.code == kDbOk || record < finding_.record))
                    fail(kDbCheckMissingKey, record, key.index);
    }

    Connection& connection_;
    const KeyRules& keys_;
    const DbDescribeStored& describe_;
    DBFINDING finding_;
    std::unordered_set<DbRecordNumber> records_;
    std::unordered_map<DbRecordNumber, std::vector<RecordKey>> expected_;
    // Addressed by the index number itself, hence the one place more.
    std::array<bool, kDbLastUserIndex + 1> unique_{};
};

}  // namespace

DBFINDING checkRecords(Connection& connection, const DbDescribeStored& describe) {
    return RecordChecker(connection, describe).run();
}

}  // namespace tamrel::dbengine
