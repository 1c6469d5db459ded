/*
 * Finds, walks and changes the entries of one index, which may share its tree with others. A
 * record's data is cut into numbered segments, each stored as an entry with the full key, and the
 * last one carries an end bit. The position lives in a cursor owned by the caller: its key and
 * record number outlast changes to the tree, while its leaf and slot are a shortcut for one pager
 * version. Searches go through seek, then goForward or goBack, which end in standOn; changes drop
 * the shortcut through standAt.
 */
#include "tree/index.h"

#include <limits>

namespace tamrel::dbengine {

Index::Index(Pager& pager, const KeyRules& keys, int number, Cursor& cursor, bool restructure)
    : pager_(pager),
      keys_(keys),
      number_(number),
      cursor_(cursor),
      restructure_(restructure),
      tree_(pager, keys, pager.header().treeOf(number)) {}

// Rounds up: with room for 10 bytes, 25 bytes need (25 + 9) / 10 = 3 segments, and no data still
// needs one. The key must be shorter than kEntryRoom, or the subtraction wraps or leaves a zero
// divisor.
std::size_t Index::segmentsFor(std::size_t keyLength, std::size_t dataLength) {
    const std::size_t room = kEntryRoom - keyLength;
    return std::max<std::size_t>(1, (dataLength + room - 1) / room);
}

bool Index::fits(std::size_t keyLength, std::size_t dataLength) {
    return keyLength <= kDbMaxKeyLength && segmentsFor(keyLength, dataLength) <= kMaxSegments;
}

int Index::nodesPerAdd() const {
    const int tree = pager_.header().treeOf(number_);
    // Allows one node for each level and one for a new root, so 3 levels give 4.
    return tree <= kLastTree ? std::min(pager_.header().levels(tree), kMaxLevels) + 1 : 0;
}

DbStatus Index::find(ByteView key, std::int32_t record) {
    DB_ASSIGN(const Place place, seek({number_, key, record}));
    // If nothing follows, the cursor keeps the sought key, and a later prevKey starts from there.
    standAt(Cursor::kAfterLast, key, record);
    DB_TRY(goForward(place, false));
    if (!cursorHasKey(key)) return kDbGreaterKey;
    return cursor_.record == record ? kDbOk : kDbOtherRecord;
}

DbStatus Index::findExact(ByteView key, std::int32_t record) {
    const DbStatus status = find(key, record);
    // Positive statuses mean that a neighbour was found; the cursor stays on it although the
    // caller is told kDbNotFound.
    return status > 0 ? kDbNotFound : status;
}

DbStatus Index::findGreater(ByteView key) {
    // The largest record number puts the position behind all records with this key, and nextKey
    // steps on from there.
    standAt(Cursor::kAfterLast, key, std::numeric_limits<std::int32_t>::max());
    return nextKey();
}

DbStatus Index::first() {
    DB_ASSIGN(const Place place, seek({.index = number_, .reach = Probe::kBeforeIndex}));
    const DbStatus status = goForward(place, true);
    // goForward leaves kAfterLast on an empty index; resetting it makes the next nextKey start
    // from the front again.
    if (status != kDbOk) cursor_.state = Cursor::kUnset;
    return status;
}

DbStatus Index::last() {
    DB_ASSIGN(const Place place, seek({.index = number_, .reach = Probe::kAfterIndex}));
    return goBack(place);
}

DbStatus Index::nextKey() {
    if (cursor_.state == Cursor::kUnset || cursor_.state == Cursor::kBeforeFirst) return first();
    const bool placed = hasPlace();
    // Without a valid place the search aims behind the last possible segment of the remembered
    // record, which works even if that record was deleted.
    DB_ASSIGN(Place place, placed ? cursorPlace() : seek(cursorProbe(kMaxSegments)));
    if (placed) ++place.slot;
    return goForward(place, true);
}

DbStatus Index::prevKey() {
    if (cursor_.state == Cursor::kUnset || cursor_.state == Cursor::kBeforeFirst) return kDbNotFound;
    // After running off the end, the remembered key may be that of the last record, which must be
    // returned and not passed over. Hence the search starts behind its segments instead of before
    // them.
    const int segment = cursor_.state == Cursor::kAfterLast ? kMaxSegments : 0;
    DB_ASSIGN(const Place place, hasPlace() ? cursorPlace() : seek(cursorProbe(segment)));
    return goBack(place);
}

DbStatus Index::recall() {
    if (cursor_.state != Cursor::kOnEntry) return kDbNotFound;
    if (hasPlace()) return kDbOk;
    const Probe probe = cursorProbe(0);
    DB_ASSIGN(const Place place, seek(probe));
    // The entry can have gone since the cursor stood on it; the search then lands on a neighbour,
    // which must not pass for it.
    if (!place.atEntry() || keys_.compare(place.entry(), probe) != 0) return kDbNoCurrentRecord;
    return standOn(place);
}

DbStatus Index::readData(Bytes& data) {
    assert(hasPlace());
    DB_ASSIGN(const Place place, cursorPlace());
    return tree_.readRecord(place, data);
}

DbStatus Index::add(ByteView key, std::int32_t record, ByteView data, bool unique) {
    if (!fits(key.size(), data.size())) return kDbBadParameter;
    DB_TRY(keys_.checkOrdered(number_));
    if (unique) {
        DB_ASSIGN(const Place place, seek({number_, key, record}));
        // No sign of other keys on both sides proves nothing, so find then searches for the key
        // under any record number. If it exists, the cursor is left on it.
        if (!hasOtherKeysAround(place, key)) {
            const DbStatus found = find(key);
            if (found == kDbOk || found == kDbOtherRecord) return kDbKeyExists;
            if (isFault(found)) return found;
        } else if (data.empty()) {
            // The place is still valid because nothing has changed since the seek, so a record
            // without data goes in without a second descent.
            standAt(Cursor::kOnEntry, key, record);
            return tree_.insert(place,
                                LooseEntry(pager_.order(), number_, kLastSegmentBit, record, key, {}).view());
        }
    }
    for (std::uint8_t segment = 0;; ++segment) {
        // With room for 80 bytes beside the key, 200 bytes become pieces of 80, 80 and 40. Empty
        // data still goes through once and writes one entry.
        const ByteView piece = data.first(std::min(data.size(), kEntryRoom - key.size()));
        data = data.subspan(piece.size());
        const DbStatus status =
            addSegment(key, record, data.empty() ? segment | kLastSegmentBit : segment, piece);
        // A later segment can exist only as the remains of a damaged record.
        if (status == kDbKeyExists && segment > 0) return kDbCorruptNode;
        if (status != kDbOk || data.empty()) return status;
    }
}

DbStatus Index::addSegment(ByteView key, std::int32_t record, std::uint8_t segmentByte, ByteView data) {
    const LooseEntry entry(pager_.order(), number_, segmentByte, record, key, data);
    const Probe probe{number_, key, record, entry.view().segment()};
    DB_ASSIGN(const Place place, tree_.seek(probe));
    if (place.atEntry() && keys_.compare(place.entry(), probe) == 0) return kDbKeyExists;
    standAt(Cursor::kOnEntry, key, record);
    return tree_.insert(place, entry.view());
}

DbStatus Index::remove(ByteView key, std::int32_t record) {
    DB_TRY(keys_.checkOrdered(number_));
    // Each round erases the first segment left, so the search restarts from the same probe. Once a
    // segment is gone, running out of entries counts as success.
    for (DbStatus result = kDbNotFound;; result = kDbOk) {
        Probe probe{number_, key, record};
        DB_ASSIGN(Place place, tree_.seek(probe));
        // The next segment may lie in a later leaf, and erasing needs the way down to that one.
        const bool inThisLeaf = place.atEntry();
        LoopGuard guard;
        DB_TRY(renamed(tree_.settle(place, guard), kDbNotFound, result));
        if (!place.atEntry()) return result;
        probe.segment = place.entry().segment();
        if (keys_.compare(place.entry(), probe) != 0) return result;
        if (!inThisLeaf) {
            DB_ASSIGN(place, tree_.seek(probe));
            if (!place.atEntry() || keys_.compare(place.entry(), probe) != 0) return kDbCorruptNode;
        }
        const bool endsRecord = place.entry().endsRecord();
        // The key is kept with the deleted state so that a walk can go on from here.
        standAt(Cursor::kDeleted, key, record);
        DB_TRY(tree_.erase(place, restructure_));
        if (endsRecord) return kDbOk;
    }
}

DbStatus Index::replace(ByteView key, std::int32_t record, ByteView data) {
    // Tested before the remove, so that a record too large to store does not cost the old one.
    if (!fits(key.size(), data.size())) return kDbBadParameter;
    DB_TRY(remove(key, record));
    return renamed(add(key, record, data), kDbKeyExists, kDbCorruptNode);
}

/// Whether the place's own leaf shows that the key is new, which spares most unique adds a second search.
bool Index::hasOtherKeysAround(Place place, ByteView key) const {
    const auto differs = [&](Entry entry) {
        return entry.index() != number_ || keys_.compareKeys(number_, entry.payload(), key) != 0;
    };
    // Equal keys lie side by side, so two different neighbours rule the key out. At a leaf's edge
    // one neighbour is out of sight and the answer is false.
    return place.slot > 0 && place.atEntry() && differs(place.entry()) &&
           differs(place.node->entry(place.slot - 1));
}

DbResult<Place> Index::cursorPlace() {
    DB_ASSIGN(CachedNode * leaf, pager_.nodeRead(cursor_.leaf, 0));
    if (cursor_.slot >= leaf->count()) return kDbCorruptNode;
    return Place{leaf, cursor_.slot};
}

DbResult<Place> Index::seek(const Probe& probe) {
    // Reaching the start or end of an index compares no keys, so first and last work even where
    // the key order is unknown.
    if (probe.reach == Probe::kAtKey) DB_TRY(keys_.checkOrdered(number_));
    cursor_.guard = {};
    return tree_.seek(probe);
}

DbStatus Index::goForward(Place place, bool toRecordStart) {
    face(false);
    for (;; ++place.slot) {
        const DbStatus status = tree_.settle(place, cursor_.guard);
        if (isFault(status)) return status;
        // An entry of another index in the same tree ends the walk just as the end of the tree
        // does.
        if (status != kDbOk || place.entry().index() != number_) {
            cursor_.state = Cursor::kAfterLast;
            return kDbNotFound;
        }
        if (!toRecordStart || place.entry().segment() == 0) return standOn(place);
    }
}

DbStatus Index::goBack(Place place) {
    face(true);
    for (;;) {
        const DbStatus status = tree_.stepBack(place, cursor_.guard);
        if (isFault(status)) return status;
        if (status != kDbOk || place.entry().index() != number_) {
            cursor_.state = Cursor::kBeforeFirst;
            return kDbNotFound;
        }
        // Going back meets a record's last segment first: with three segments it passes 2 and 1
        // and stops at 0.
        if (place.entry().segment() == 0) return standOn(place);
    }
}

DbStatus Index::standOn(Place place) {
    const std::optional<ByteView> key = keys_.keyOf(place.entry());
    if (!key) return kDbCorruptNode;
    standAt(Cursor::kOnEntry, *key, place.entry().record());
    // Has to follow standAt, which clears the version.
    cursor_.version = pager_.version();
    cursor_.leaf = place.node->number;
    cursor_.slot = place.slot;
    return kDbOk;
}

void Index::standAt(Cursor::State state, ByteView key, std::int32_t record) {
    cursor_.state = state;
    cursor_.key.assign(key);
    cursor_.record = record;
    cursor_.version = 0;
}

void Index::face(bool backward) {
    // A turn starts the guard afresh, as the walk may rightly pass the same leaves again.
    if (std::exchange(cursor_.backward, backward) != backward) cursor_.guard = {};
}

}  // namespace tamrel::dbengine
