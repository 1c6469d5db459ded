/*
 * Decides whether two records stand for the same publisher or application, and gives callers the
 * id of a stored equal, adding the candidate when there is none. Applications are first narrowed
 * down by file name and then compared by a match rule taken from one of the two records.
 * Publishers are looked up by name alone.
 */
#include "matching.h"

#include "field_text.h"
#include "swinv/swinv.h"

namespace tamrel {
namespace swinv {
namespace {

bool isSameOemText(std::string_view a, std::string_view b) {
    return toUpperAscii(a) == toUpperAscii(b);
}

bool isSameVersion(const SWINV_APPREC& a, const SWINV_APPREC& b) {
    if (!hasVersions(a.platform)) return a.version == b.version;
    // Compared as formatted text, so two versions that are displayed alike count as the same. Both
    // records have one platform here, as isSameApplication has checked.
    return formatVersion(a.version, a.platform) == formatVersion(b.version, b.platform);
}

// Returns 0 when an argument is missing, the lock is not obtained, or adding or releasing fails;
// `stored` is then left untouched. The first lookup goes without the file lock, so a known record
// costs no exclusive access.
template <class Record, class Finder>
std::uint32_t findOrAdd(PSP* psp, const Record* candidate, Record* stored, Finder findSame) {
    if (psp == nullptr || candidate == nullptr) return 0;
    Store store(psp);
    std::optional<Record> record = findSame(store, *candidate);
    if (!record) {
        // Another workstation may have added it since.
        FileLock lock(psp);
        if (!lock) return 0;
        record = findSame(store, *candidate);
        if (!record && !store.add(record.emplace(*candidate))) return 0;
        if (!lock.release()) return 0;
    }
    if (stored != nullptr) *stored = *record;
    return record->id;
}

}  // namespace

bool isSameApplication(const SWINV_APPREC& a, const SWINV_APPREC& b) {
    using enum AppMatchKind;
    if (a.platform != b.platform) return false;
    // With a checksum rule in `a` and a version rule in `b`, the version decides; with a checksum
    // in `a` and a size range in `b`, the checksum does. If neither has a rule, file name and
    // platform are enough.
    switch (a.matchKind == kNone || b.matchKind == kVersion ? b.matchKind : a.matchKind) {
    case kNone: return true;
    case kAssociation: return isSameOemText(a.association, b.association);
    case kSizeRange: return a.smallestSize == b.smallestSize && a.largestSize == b.largestSize;
    case kDateRange: return a.firstDate == b.firstDate && a.lastDate == b.lastDate;
    case kTimeRange: return a.firstTime == b.firstTime && a.lastTime == b.lastTime;
    case kChecksum: return a.checksum == b.checksum;
    case kTypeAndCreator: return a.fileType == b.fileType && a.fileCreator == b.fileCreator;
    case kVersion: return isSameVersion(a, b);
    }
    return false;
}

std::optional<SWINV_APPREC> findSameApplication(const Store& store, const SWINV_APPREC& sought, RuleOf rule) {
    // Keeps the index position valid between the find and the skips that continue from it.
    const ReadLock lock(store.psp());
    auto stored = store.find<SWINV_APPREC>(appdb::kApplicationByFileName, sought.fileName.str());
    // Several applications may share a file name. They stand together in this index, so the first
    // different name ends the search.
    while (stored && isSameOemText(stored->fileName, sought.fileName)) {
        if (rule == RuleOf::kSought ? isSameApplication(sought, *stored) : isSameApplication(*stored, sought))
            return stored;
        stored = store.skip<SWINV_APPREC>(appdb::kApplicationByFileName, kDbNext);
    }
    return std::nullopt;
}

std::optional<SWINV_PUBREC> findSamePublisher(const Store& store, const SWINV_PUBREC& sought) {
    return store.find<SWINV_PUBREC>(appdb::kPublisherByName, sought.name.str());
}

}  // namespace swinv

std::uint32_t SWINVGETPUBID(PSP* psp, const SWINV_PUBREC* candidate, SWINV_PUBREC* stored) {
    return swinv::findOrAdd(psp, candidate, stored, swinv::findSamePublisher);
}

std::uint32_t SWINVGETAPPID(PSP* psp, const SWINV_APPREC* candidate, SWINV_APPREC* stored) {
    return swinv::findOrAdd(psp, candidate, stored,
                            [](const swinv::Store& store, const SWINV_APPREC& sought) {
                                // The stored record supplies the rule here, unless it has none or
                                // the candidate goes by version.
                                return findSameApplication(store, sought, swinv::RuleOf::kStored);
                            });
}

}  // namespace tamrel
