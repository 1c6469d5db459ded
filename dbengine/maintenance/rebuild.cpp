/*
 * Builds a new database from what can be read of an old one and then puts it in the old one's
 * place. DBREBUILDEX opens the source exclusively and checks its signature, buildInto prepares an
 * empty target, and Rebuild copies the entries, drops what is not whole and corrects the counters.
 * Copying comes before judging, because a key can be judged only when the records are in the
 * target. The result replaces the old file in a last step, so a failure before it returns without
 * the exchange. kDbKeysRemoved passes through all these levels as a success with losses.
 */
#include <limits>
#include <map>
#include <unordered_set>

#include "base/scope_exit.h"
#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "handle/opening.h"
#include "maintenance/leaf_copier.h"
#include "maintenance/leaf_walk.h"
#include "maintenance/record_keys.h"
#include "records/field_values.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// Fills an empty file with what is sound in an old one. The new file keeps the old one's word order, since
/// the numbers inside its records cannot be found without their descriptions.
class Rebuild {
public:
    // `progress` is kept by reference, so it has to outlive this object.
    Rebuild(Connection& source, std::shared_ptr<Connection> target, const DbRebuildProgress& progress)
        : target_(std::move(target)), copier_(source, *target_), progress_(progress) {}

    // The order matters. Entries without segmented keys are copied first, so that `describe` can
    // look into the salvaged file for the segments that the second copy needs. Records are sifted
    // before keys, since a key is kept only if its record is there. The counters come last, when
    // no record can be dropped any more.
    DbStatus run(const DbDescribeIndexes& describe, const DbDescribeStored& describeRecords) {
        DB_TRY(copier_.copyCounters());
        DB_TRY(copyEntries(false));
        // Segments are also learned when no segmented key was found, since remakeKeys() may have
        // to make some.
        if (describe && (hasSegmentedKeys_ || describeRecords)) learnSegments(describe);
        if (hasSegmentedKeys_) DB_TRY(copyEntries(true));
        DB_TRY(sift(true));
        DB_TRY(sift(false));
        if (describeRecords) DB_TRY(target_->writing([&] { return remakeKeys(describeRecords); }));
        return correctCounters();
    }

    bool droppedSomething() const { return dropped_ || copier_.metDamage(); }
    const DBREBUILDREPORT& report() const { return report_; }

private:
    // The count goes up even without a callback. It is passed by reference, so each phase runs on
    // its own member.
    void report(DbRebuildPhase phase, std::int32_t& count) const {
        ++count;
        if (progress_) progress_(phase, count);
    }

    // Copies either the entries with segmented keys or all the others. The first pass, with false,
    // also finds out whether a second is needed. nodesRead_ runs on through both passes and does
    // not start again.
    DbStatus copyEntries(bool segmented) {
        const auto wanted = [&](Entry entry) {
            // Nobody else has the file open, so every semaphore is stale.
            if (entry.index() == kSemaphoreIndex) return false;
            // Entries of kRecordsIndex have the empty key, so their payload has to begin with its
            // zero byte. Such misfits are dropped here, before they reach the target.
            if (entry.record() < 0 ||
                (entry.index() == kRecordsIndex && !asText(entry.payload()).starts_with('\0'))) {
                dropped_ = true;
                return false;
            }
            const bool isSegmented = target_->keys().typeOf(entry.index()) == kDbKeySegmented;
            hasSegmentedKeys_ |= isSegmented;
            return isSegmented == segmented;
        };
        return copier_.copy(wanted, [&] { report(kDbRebuildNodes, nodesRead_); });
    }

    // Lends the target to a handle for the length of one call, so that `describe` can read what
    // has been salvaged so far.
    void learnSegments(const DbDescribeIndexes& describe) {
        PSP salvaged;
        regHandle(salvaged, target_, kDbExclusive | kDbKeepDanglingKeys);
        target_->segments.add(describe(&salvaged));
        unregHandle(salvaged);
    }

    /// Drops what is not whole among the records, or else among the keys.
    DbStatus sift(bool records) {
        // Carries the verdict on segment 0 to the segments behind it, also across leaves. With a
        // sound record of segments 0, 1 and 2, the flag is true after 0 and 1 and false after 2,
        // which ends the record. A further segment without its own segment 0 then finds false and
        // is dropped, as are 1 and 2 when 0 is not sound.
        bool insideKeptRecord = false;
        return walkLeaves(*target_, 0, [&](Tree& tree, Place& place) -> DbStatus {
            const Entry entry = place.entry();
            bool keep = true;
            // Entries of the other kind are stepped over and leave the flag alone.
            if ((entry.index() == kRecordsIndex) == records) {
                keep = insideKeptRecord;
                if (entry.segment() == 0) {
                    report(kDbRebuildKeys, keysSeen_);
                    DB_ASSIGN(keep, isSound(tree, place));
                }
                insideKeptRecord = keep && !entry.endsRecord();
            }
            if (keep) {
                ++place.slot;
                return kDbOk;
            }
            dropped_ = true;
            // Only segment 0 counts, so a record of several segments is reported once. Stray later
            // segments show in dropped_ alone.
            if (entry.segment() == 0) ++(records ? report_.droppedRecords : report_.droppedKeys);
            return tree.erase(place, false);
        });
    }

    // Takes the place by value, so that reading through all segments does not move the caller's
    // place. It also counts the records and notes the highest number, so it must run just once for
    // each record.
    DbResult<bool> isSound(Tree& tree, Place place) {
        const Entry entry = place.entry();
        DbStatus status = tree.readRecord(place, data_);
        if (status == kDbOk && entry.index() == kRecordsIndex) {
            if (!isIntactRecord(data_, target_->header().order())) return false;
            ++records_;
            highestRecord_ = std::max(highestRecord_, entry.record());
        } else if (status == kDbOk && entry.index() != kReleasedNumbersIndex) {
            // The key's record must still exist. Released numbers are exempt, since they stand for
            // no record.
            status = target_->index(kRecordsIndex).findExact(Key::empty().view(), entry.record());
        }
        // A fault ends the rebuild; any other status but kDbOk only condemns this entry.
        if (isFault(status)) return status;
        return status == kDbOk;
    }

    /// Gives every record that `describe` knows just the keys that it gives.
    DbStatus remakeKeys(const DbDescribeStored& describe) {
        // Works in rounds: make the keys that the records should have, tick off those that the
        // indexes hold, remove the stale ones, add the missing ones, and at last remove the
        // records that cannot stay.
        const KeyRules& keys = target_->keys();
        const WordOrder order = target_->header().order();
        // In the order of their numbers, so that of two records with one unique key the first keeps it.
        std::map<DbRecordNumber, std::vector<RecordKey>> expected;
        std::unordered_set<DbRecordNumber> damaged;
        Bytes stored;
        DB_TRY(walk(kRecordsIndex, [&](Index& index) -> DbStatus {
            DB_TRY(index.readData(stored));
            const DATALIST* const description = describe(stored);
            // A record without a description enters neither collection, and its keys are left as
            // they are. The same goes for one whose keys cannot be made for a reason other than
            // damage.
            if (!description) return kDbOk;
            DbResult<std::vector<RecordKey>> made = keysOfStored(description, stored, keys, order);
            if (made.status == kDbOk)
                expected.emplace(index.cursor().record, std::move(made.value));
            else if (isUnreadable(made.status))
                damaged.insert(index.cursor().record);
            return kDbOk;
        }));

        // Stale keys are listed first and removed later, because walk() needs an index that does
        // not change.
        struct Stale {
            int index;
            Key key;
            DbRecordNumber record;
        };
        std::vector<Stale> stale;
        for (int number = 1; number <= kDbLastUserIndex; ++number)
            DB_TRY(walk(number, [&](Index& index) -> DbStatus {
                const Cursor& cursor = index.cursor();
                const auto found = expected.find(cursor.record);
                if (found != expected.end()) {
                    if (RecordKey* match = matchOf(found->second, keys, number, cursor.key.view())) {
                        // A key is matched once. A second equal entry for the same record finds no
                        // unseen match and becomes stale.
                        match->seen = true;
                        return kDbOk;
                    }
                } else if (!damaged.contains(cursor.record)) {
                    // Nothing is known against this key, so it stays. Keys of a damaged record
                    // fall through to the stale ones.
                    return kDbOk;
                }
                stale.push_back({number, cursor.key, cursor.record});
                return kDbOk;
            }));
        for (const Stale& key : stale) DB_TRY(target_->index(key.index).remove(key.key.view(), key.record));
        report_.droppedKeys += static_cast<std::int32_t>(stale.size());
        dropped_ |= !stale.empty();

        for (auto& [record, made] : expected) {
            DbStatus status = kDbOk;
            for (RecordKey& key : made) {
                if (key.seen) continue;
                status = target_->index(key.index).add(key.key, record, {}, key.unique);
                if (status != kDbOk) break;
                // From here on `seen` means that the key is in its index, whether found or just
                // made. The withdrawal below relies on this to remove exactly the keys that are
                // there.
                key.seen = true;
                ++report_.madeKeys;
            }
            if (status == kDbKeyExists) {
                // Another record holds its unique key.
                for (const RecordKey& key : made)
                    if (key.seen) DB_TRY(target_->index(key.index).remove(key.key, record));
                // With its keys withdrawn, the record itself goes in the next loop.
                damaged.insert(record);
            } else {
                DB_TRY(status);
            }
        }
        for (const DbRecordNumber record : damaged) {
            DB_TRY(target_->index(kRecordsIndex).remove(Key::empty().view(), record));
            ++report_.droppedRecords;
            // Keeps the count right for correctCounters(), as isSound() had already counted this
            // record.
            --records_;
            dropped_ = true;
        }
        return kDbOk;
    }

    /// Calls `visit` at the first segment of each record of an index that nothing changes meanwhile.
    template <typename Visit>
    DbStatus walk(int number, Visit visit) {
        Cursor cursor;
        Index index = target_->index(number, cursor);
        DbStatus status = index.first();
        for (; status == kDbOk; status = index.nextKey()) DB_TRY(visit(index));
        // Running off the end, or an empty index, is the normal outcome and not a failure.
        return renamed(status, kDbNotFound, kDbOk);
    }

    DbStatus correctCounters() {
        report_.records = records_;
        return target_->writing([&] {
            Header& header = target_->pager().changeHeader();
            header.recordCount = records_;
            // The next number must lie above every number seen. With nextRecord 40 and a highest
            // record of 57 it becomes 58, while 90 would stay. At the largest possible number it
            // is left alone, since adding 1 would overflow.
            if (header.nextRecord <= highestRecord_ &&
                highestRecord_ < std::numeric_limits<DbRecordNumber>::max())
                header.nextRecord = highestRecord_ + 1;
            return kDbOk;
        });
    }

    // Must stay in front of copier_: members are initialised in this order, and copier_ is built
    // from *target_.
    std::shared_ptr<Connection> target_;
    LeafCopier copier_;
    const DbRebuildProgress& progress_;
    Bytes data_;
    bool hasSegmentedKeys_ = false;
    bool dropped_ = false;
    std::int32_t nodesRead_ = 0;
    std::int32_t keysSeen_ = 0;
    std::int32_t records_ = 0;
    DbRecordNumber highestRecord_ = 0;
    DBREBUILDREPORT report_;
};

/// Builds the new file in `draft`; kDbKeysRemoved is a success too.
DbStatus buildInto(File& draft, Connection& source, const DbRebuildProgress& progress,
                   const DbDescribeIndexes& describe, const DbDescribeStored& describeRecords,
                   DBREBUILDREPORT& report) {
    DB_TRY(renamed(writeEmptyDatabase(draft, emptyHeaderLike(source.header())), kDbDiskError,
                   kDbCannotCreateNew));
    const auto pager = std::make_shared<Pager>(std::move(draft), true);
    // The pager takes over the file, but the caller needs it back to commit it. This runs on every
    // way out, and after `target` and `rebuild` are gone, as they are declared later.
    const ScopeExit giveBack([&] { draft = std::move(pager->file()); });
    const auto target = std::make_shared<Connection>(pager, std::make_shared<Settings>(), false);
    target->securityLevel = kLevelLazy;
    DB_TRY(target->logOn());

    Rebuild rebuild(source, target, progress);
    DB_TRY(rebuild.run(describe, describeRecords));
    // The report is filled only after the close has succeeded.
    DB_TRY(target->close());
    report = rebuild.report();
    report.counted = source.header().recordCount;
    // Compares the nodes that the header counts with the whole nodes that the file has room for.
    // If nextNode is 100 and 90 fit, 10 are lost; a partial node at the end is not present. The
    // test against offsetOf(0) keeps the unsigned subtraction from wrapping.
    const std::uint64_t size = source.pager().file().size().valueOr(0);
    const NodeNumber present =
        size < offsetOf(0) ? 0 : static_cast<NodeNumber>((size - offsetOf(0)) / kNodeSize);
    report.lostNodes = std::max(0, source.header().nextNode - present);
    return rebuild.droppedSomething() ? kDbKeysRemoved : kDbOk;
}

}  // namespace

DbStatus DBREBUILDEX(DBSESSION* session, const char* path, std::uint32_t tag, std::uint16_t version,
                     const DbRebuildProgress& progress, const DbDescribeIndexes& describe,
                     const DbDescribeStored& describeRecords, DBREBUILDREPORT* report) {
    if (!session || !path) return kDbBadParameter;
    // Zero for both tag and version means that any signature will do.
    const bool comparesSignature = tag != 0 || version != 0;
    const auto [source, opened] = connect(path, kDbExclusive, session->settings);
    if (opened != kDbOk)
        return opened != kDbFailed && comparesSignature ? kDbBadHeaderInformation : kDbCannotOpenOld;
    if (progress) progress(kDbRebuildStart, 0);
    const DBCUSTOMINFO signature = source->header().signature();
    if (comparesSignature && (signature.tag != tag || signature.version != version))
        return kDbBadHeaderInformation;

    // Begun only after the signature has matched, so a refused file causes no draft.
    Result<FileReplacement> replacement = FileReplacement::begin(path, "$$$");
    if (!replacement) return kDbCannotCreateNew;
    DBREBUILDREPORT made;
    const DbStatus built = buildInto(replacement->file(), *source, progress, describe, describeRecords, made);
    // Handed over on failure too; it then holds its default values if the build did not reach its
    // end.
    if (report) *report = made;
    if (built != kDbOk && built != kDbKeysRemoved) return built;
    return replacement->commitOver(source->pager().file()).ok() ? built : kDbRenameFailed;
}

DbStatus DBREBUILD(DBSESSION* session, const char* path, std::uint32_t tag, std::uint16_t version,
                   const DbRebuildProgress& progress) {
    // The empty `describe` means that no segments are learned.
    return DBREBUILDEX(session, path, tag, version, progress, DbDescribeIndexes());
}

}  // namespace tamrel
