#include <limits>

#include "base/scope_exit.h"
#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "handle/opening.h"
#include "maintenance/leaf_copier.h"
#include "maintenance/leaf_walk.h"
#include "records/field_values.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// Fills an empty file with what is sound in an old one. The new file keeps the old one's word order, since
/// the numbers inside its records cannot be found without their descriptions.
class Rebuild {
public:
    Rebuild(Connection& source, std::shared_ptr<Connection> target, const DbRebuildProgress& progress)
        : target_(std::move(target)), copier_(source, *target_), progress_(progress) {}

    DbStatus run(const DbDescribeIndexes& describe) {
        DB_TRY(copier_.copyCounters());
        DB_TRY(copyEntries(false));
        if (hasSegmentedKeys_) {
            if (describe) learnSegments(describe);
            DB_TRY(copyEntries(true));
        }
        DB_TRY(sift(true));
        DB_TRY(sift(false));
        return correctCounters();
    }

    bool droppedSomething() const { return dropped_ || copier_.metDamage(); }

private:
    void report(DbRebuildPhase phase, std::int32_t& count) const {
        ++count;
        if (progress_) progress_(phase, count);
    }

    DbStatus copyEntries(bool segmented) {
        const auto wanted = [&](Entry entry) {
            // Nobody else has the file open, so every semaphore is stale.
            if (entry.index() == kSemaphoreIndex) return false;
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

    void learnSegments(const DbDescribeIndexes& describe) {
        PSP salvaged;
        regHandle(salvaged, target_, kDbExclusive | kDbKeepDanglingKeys);
        target_->segments.add(describe(&salvaged));
        unregHandle(salvaged);
    }

    /// Drops what is not whole among the records, or else among the keys.
    DbStatus sift(bool records) {
        bool insideKeptRecord = false;
        return walkLeaves(*target_, 0, [&](Tree& tree, Place& place) -> DbStatus {
            const Entry entry = place.entry();
            bool keep = true;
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
            return tree.erase(place, false);
        });
    }

    DbResult<bool> isSound(Tree& tree, Place place) {
        const Entry entry = place.entry();
        DbStatus status = tree.readRecord(place, data_);
        if (status == kDbOk && entry.index() == kRecordsIndex) {
            if (!isIntactRecord(data_, target_->header().order())) return false;
            ++records_;
            highestRecord_ = std::max(highestRecord_, entry.record());
        } else if (status == kDbOk && entry.index() != kReleasedNumbersIndex) {
            status = target_->index(kRecordsIndex).findExact(Key::empty().view(), entry.record());
        }
        if (isFault(status)) return status;
        return status == kDbOk;
    }

    DbStatus correctCounters() {
        return target_->writing([&] {
            Header& header = target_->pager().changeHeader();
            header.recordCount = records_;
            if (header.nextRecord <= highestRecord_ &&
                highestRecord_ < std::numeric_limits<DbRecordNumber>::max())
                header.nextRecord = highestRecord_ + 1;
            return kDbOk;
        });
    }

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
};

/// Builds the new file in `draft`; kDbKeysRemoved is a success too.
DbStatus buildInto(File& draft, Connection& source, const DbRebuildProgress& progress,
                   const DbDescribeIndexes& describe) {
    DB_TRY(renamed(writeEmptyDatabase(draft, emptyHeaderLike(source.header())), kDbDiskError,
                   kDbCannotCreateNew));
    const auto pager = std::make_shared<Pager>(std::move(draft), true);
    const ScopeExit giveBack([&] { draft = std::move(pager->file()); });
    const auto target = std::make_shared<Connection>(pager, std::make_shared<Settings>(), false);
    target->securityLevel = kLevelLazy;
    DB_TRY(target->logOn());

    Rebuild rebuild(source, target, progress);
    DB_TRY(rebuild.run(describe));
    DB_TRY(target->close());
    return rebuild.droppedSomething() ? kDbKeysRemoved : kDbOk;
}

}  // namespace

DbStatus DBREBUILDEX(DBSESSION* session, const char* path, std::uint32_t tag, std::uint16_t version,
                     const DbRebuildProgress& progress, const DbDescribeIndexes& describe) {
    if (!session || !path) return kDbBadParameter;
    const bool comparesSignature = tag != 0 || version != 0;
    const auto [source, opened] = connect(path, kDbExclusive, session->settings);
    if (opened != kDbOk)
        return opened != kDbFailed && comparesSignature ? kDbBadHeaderInformation : kDbCannotOpenOld;
    if (progress) progress(kDbRebuildStart, 0);
    const DBCUSTOMINFO signature = source->header().signature();
    if (comparesSignature && (signature.tag != tag || signature.version != version))
        return kDbBadHeaderInformation;

    Result<FileReplacement> replacement = FileReplacement::begin(path, "$$$");
    if (!replacement) return kDbCannotCreateNew;
    const DbStatus built = buildInto(replacement->file(), *source, progress, describe);
    if (built != kDbOk && built != kDbKeysRemoved) return built;
    return replacement->commitOver(source->pager().file()).ok() ? built : kDbRenameFailed;
}

DbStatus DBREBUILD(DBSESSION* session, const char* path, std::uint32_t tag, std::uint16_t version,
                   const DbRebuildProgress& progress) {
    return DBREBUILDEX(session, path, tag, version, progress, {});
}

}  // namespace tamrel
