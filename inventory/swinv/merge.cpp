// Merging another application database into the site's.

#include <algorithm>
#include <unordered_map>

#include "base/file_system.h"
#include "matching.h"
#include "publisher_cache.h"
#include "site_database.h"
#include "swinv/swinv.h"
#include "tautil/progress.h"
#include "texts.h"

namespace tamrel {
namespace swinv {
namespace {

/// The other file is read whole first, so that nobody waits for it while the merge goes on.
struct OtherFile {
    std::vector<SWINV_PUBREC> publishers;
    std::vector<SWINV_APPREC> applications;
};

// Gives nothing if the session, the file or either of the two lists fails, so a merge never starts
// from half a file.
std::optional<OtherFile> readOtherFile(const std::string& path) {
    // Declared before the database so that it is destroyed after it.
    const DbSession session;
    Database file;
    if (!session || !file.open(session, path, appdb::kOpenFlags | kDbReadOnly, appdb::kKind))
        return std::nullopt;
    // One lock spans both reads, so that the applications and the publishers they refer to come
    // from the same state of the file.
    const ReadLock lock(file);
    const Store store(file);
    auto publishers = store.all<SWINV_PUBREC>(appdb::kPublisherByName);
    auto applications = store.all<SWINV_APPREC>(appdb::kApplicationByFileName);
    if (!publishers || !applications) return std::nullopt;
    return OtherFile{*std::move(publishers), *std::move(applications)};
}

class Merge {
public:
    Merge(Store store, bool keepExisting, ProgressBox& progress)
        : store_(store), keepExisting_(keepExisting), progress_(progress) {}

    /// False when the user cancels.
    bool run(const OtherFile& other) {
        // Publishers go first, because the applications need the ids that these get in the site's
        // database.
        for (const SWINV_PUBREC& publisher : other.publishers) {
            if (const auto id = mergeRecord(publisher)) publisherIds_[publisher.id] = *id;
            if (!advance()) return false;
        }
        for (SWINV_APPREC application : other.applications) {
            // The loop works on a copy, as the publisher id of the other file means nothing in the
            // site's database.
            application.publisherId = ownPublisherId(application.publisherId);
            // A record that could not be merged gets no entry. One that was kept as it stood does,
            // with the id of the existing record.
            if (const auto id = mergeRecord(application)) map_.entries.push_back({application.id, *id});
            if (!advance()) return false;
        }
        return true;
    }

    bool changedAnything() const { return merged_ > 0; }
    const SWINV_IDMAP& map() const { return map_; }

private:
    std::optional<SWINV_PUBREC> findSame(const SWINV_PUBREC& publisher) const {
        return findSamePublisher(store_, publisher);
    }
    std::optional<SWINV_APPREC> findSame(const SWINV_APPREC& application) const {
        return findSameApplication(store_, application, RuleOf::kSought);
    }

    /// The id that the record has in the site's database afterwards, if it is there.
    template <class Record>
    std::optional<std::uint32_t> mergeRecord(Record record) {
        // The lookup and the write share one lock, so no other workstation can add the same record
        // in between. Taking it anew for each record lets others in during a long merge.
        FileLock lock(store_.psp());
        if (!lock) return std::nullopt;
        const std::optional<Record> existing = findSame(record);
        const std::optional<std::uint32_t> oldId =
            existing ? std::optional(existing->id.value()) : std::nullopt;
        if (oldId && keepExisting_) return oldId;
        const bool stored = oldId ? store_.replace(*oldId, record) : store_.add(record);
        // The release comes first in the condition, so it takes place even when storing failed.
        // After a failed replacement the old id is still returned; after a failed addition there
        // is none.
        if (!lock.release() || !stored) return oldId;
        ++merged_;
        return record.id;
    }

    // With 7 mapped to 12, an application of publisher 7 gets 12. Id 0, or a publisher that could
    // not be merged, gives 0, and the application is merged without a publisher.
    std::uint32_t ownPublisherId(std::uint32_t otherId) const {
        const auto known = publisherIds_.find(otherId);
        return otherId == 0 || known == publisherIds_.end() ? 0 : known->second;
    }

    bool advance() {
        // Every record counts as visited, merged or not, so the count ends at the total given to
        // the progress box. The text changes only once something has been written.
        if (merged_ == 0) return progress_.update(++visited_);
        return progress_.update(++visited_,
                                formatText("%u record%c merged", merged_, merged_ == 1 ? ' ' : 's'));
    }

    Store store_;
    bool keepExisting_;
    ProgressBox& progress_;
    std::unordered_map<std::uint32_t, std::uint32_t> publisherIds_;
    SWINV_IDMAP map_;
    std::int64_t visited_ = 0;
    unsigned merged_ = 0;
};

/// The file is its own merge. Comparing its records would let one overwrite another that is equal to it.
SWINV_IDMAP identityMap(const OtherFile& file) {
    // Application 5 is mapped to 5, so the caller can translate ids the same way as after a real
    // merge.
    SWINV_IDMAP map;
    for (const SWINV_APPREC& application : file.applications)
        map.entries.push_back({application.id, application.id});
    return map;
}

std::optional<SWINV_IDMAP> mergeFile(HWND owner, const std::string& path, bool keepExisting) {
    SwinvOpen database;
    if (!database) return std::nullopt;
    const std::optional<OtherFile> other = readOtherFile(path);
    if (!other) return std::nullopt;
    // Must come before the merge starts, but after the reading, which supplies the ids for the
    // map.
    if (isSameFile(path, siteDatabasePath())) return identityMap(*other);

    ProgressBox progress(owner, {.caption = kCaption,
                                 .text = "Merging application information from " + path,
                                 .total = std::ssize(other->publishers) + std::ssize(other->applications)});
    Merge merge(Store(database.psp()), keepExisting, progress);
    const bool finished = merge.run(*other);
    // Needed after a cancel as well, since the records merged up to then stay in the database.
    if (merge.changedAnything()) refreshPublisherCache();
    return finished ? std::optional(merge.map()) : std::nullopt;
}

}  // namespace
}  // namespace swinv

bool SWINVMERGEFILE(HWND owner, const char* path, bool keepExisting, SWINV_IDMAP* map) {
    const std::optional<SWINV_IDMAP> ids = path ? swinv::mergeFile(owner, path, keepExisting) : std::nullopt;
    // The map is overwritten in any case and is empty after a failure, a cancel or a null path.
    if (map != nullptr) {
        *map = ids.value_or(SWINV_IDMAP{});
        // The entries were collected in file name order; callers get them in the order of the
        // other file's ids.
        std::ranges::sort(map->entries, {}, &SWINV_IDMAP::Entry::otherId);
    }
    return ids.has_value();
}

}  // namespace tamrel
