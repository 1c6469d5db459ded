/*
 * Feeds the virtual lists by walking a database index, so the list is never held in memory as a
 * whole. Each lookup ends in itemOf, which turns a record into a line or drops it when its key
 * lies outside the current prefix. The publisher source leaves the prefix empty, while the
 * application source switches index and prefix together to show main applications alone. Lines are
 * recognised again by key and id.
 */
#include "list_sources.h"

#include <algorithm>

#include "swinv/swinv.h"

namespace tamrel::swinv {
namespace {

/// The scroll bar takes the keys to be spread evenly over these initials.
constexpr std::string_view kInitials = " ABCDEFGHIJKLMNOPQRSTUVWXYZ\xB0";

}  // namespace

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::itemOf(const std::optional<Record>& record) const {
    // A lookup may run past the last key with the prefix, and that record counts as the end of the
    // list. An empty prefix lets every record through.
    if (!record || !keyOf(*record).starts_with(prefix_)) return std::nullopt;
    return VListItem{record->id, keyOf(*record), textsOf(*record)};
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::from(std::string_view key) const {
    return itemOf(store_.find<Record>(index_, prefix_ + std::string(key), kDbGreaterOrEqual));
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::first() {
    return prefix_.empty() ? itemOf(store_.skip<Record>(index_, kDbFirst)) : from({});
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::last() {
    if (prefix_.empty()) return itemOf(store_.skip<Record>(index_, kDbLast));
    std::string beyond = prefix_;
    // Raising the last character gives the first key beyond the prefix: for a prefix "A" the
    // search is for the last key below "B".
    ++beyond.back();
    return itemOf(store_.find<Record>(index_, beyond, kDbLess));
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::before(const VListItem& item) {
    return neighbour(item, kDbPrevious, kDbLess);
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::after(const VListItem& item) {
    return neighbour(item, kDbNext, kDbGreater);
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::neighbour(const VListItem& item, DbSkip direction,
                                                        DbFindMode ifGone) const {
    // Held throughout, because each skip starts from the record that the previous call reached.
    const ReadLock lock(store_.psp());
    // Several records may share a key, so the walk goes through the equal ones until the id fits
    // too. Only then does a skip in the wanted direction give the true neighbour.
    std::optional<Record> record = store_.find<Record>(index_, item.key);
    for (; record && keyOf(*record) == item.key; record = store_.skip<Record>(index_, kDbNext))
        if (record->id == item.id) return itemOf(store_.skip<Record>(index_, direction));
    // Another workstation has changed or deleted it.
    return itemOf(store_.find<Record>(index_, item.key, ifGone));
}

template <CountedRecord Record>
std::optional<VListItem> IndexSource<Record>::atPercent(int percent) {
    const std::size_t place = static_cast<std::size_t>(std::clamp(percent, 0, 100));
    // The 28 initials have places 0 to 27. At 50 percent, 50 * 27 / 100 gives 13, the letter M,
    // and the list goes to the first key from there on.
    return from(kInitials.substr(place * (kInitials.size() - 1) / 100, 1));
}

// The member templates are defined in this file alone, so both record types must be instantiated
// here.
template class IndexSource<SWINV_PUBREC>;
template class IndexSource<SWINV_APPREC>;

// ---- Publishers ----

int PublisherSource::count() {
    return static_cast<int>(store_.counts().publishers);
}

// The index minds case, so every spelling of the text lies between its upper-case and its lower-case form.
std::optional<VListItem> PublisherSource::search(std::string_view text) {
    const std::string upper = toUpperAscii(ansiToOem(text));
    const std::string lower = toLowerAscii(upper);
    const ReadLock lock(store_.psp());
    // Upper case sorts before lower case in ASCII. For "ab" the walk starts at "AB", passes over
    // "AC", accepts "Abacus" or "abacus", and stops at "b".
    auto publisher = store_.find<SWINV_PUBREC>(index_, upper, kDbGreaterOrEqual);
    for (; publisher; publisher = store_.skip<SWINV_PUBREC>(index_, kDbNext)) {
        // Cut to the length of the text, or else "abacus" would count as greater than "ab" and end
        // the walk too early.
        const std::string_view beginning = publisher->name.view().substr(0, upper.size());
        if (toUpperAscii(beginning) == upper) return itemOf(publisher);
        if (beginning > lower) break;
    }
    return std::nullopt;
}

std::string PublisherSource::keyOf(const SWINV_PUBREC& publisher) const {
    return publisher.name.str();
}

std::vector<std::string> PublisherSource::textsOf(const SWINV_PUBREC& publisher) const {
    return {oemToAnsi(publisher.name)};
}

// ---- Applications ----

void ApplicationSource::showMainOnly(bool mainOnly) {
    // showsMainOnly is read from the index, so index and prefix must change together. A prefix
    // without its index would hide records that belong in the list.
    index_ = mainOnly ? appdb::kApplicationMainFirst : appdb::kApplicationByTitle;
    prefix_.assign(mainOnly ? 1 : 0, appdb::kMainPrefix);
}

int ApplicationSource::count() {
    const SWINV_INFOREC counts = store_.counts();
    return static_cast<int>(showsMainOnly() ? counts.mainApplications : counts.applications);
}

std::optional<VListItem> ApplicationSource::search(std::string_view text) {
    const std::string key = appdb::sortKeyOf(ansiToOem(text));
    const std::optional<VListItem> item = from(key);
    // The lookup yields the nearest key that is not less, which need not begin with the text. The
    // item's key includes the prefix, so the comparison does too.
    return item && item->key.starts_with(prefix_ + key) ? item : std::nullopt;
}

std::string ApplicationSource::keyOf(const SWINV_APPREC& application) const {
    // Must be the key that the current index is sorted by, since neighbour looks the item up by
    // it.
    return showsMainOnly() ? application.mainFirstKey.str() : application.sortKey.str();
}

std::vector<std::string> ApplicationSource::textsOf(const SWINV_APPREC& application) const {
    return {oemToAnsi(application.title), oemToAnsi(swinvPublisherName(application.publisherId))};
}

}  // namespace tamrel::swinv
