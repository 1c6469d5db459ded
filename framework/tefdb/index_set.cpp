/*
 * Keeps a file's index definitions in three forms: descriptors for callers, packed images for the
 * system table, and terminated lists for the engine. Both declared and loaded definitions enter
 * through append, which checks them, copies their segments into one shared array and has link
 * rebuild the pointers and the engine's lists. Because the forms point into the set's own vectors,
 * a set can be moved but not copied.
 */
#include "index_set.h"

#include <algorithm>
#include <numeric>

#include "base/try_code.h"

namespace tamrel::tefdb {
namespace {

constexpr std::size_t kMaxSegmentsOfIndex = 242;

// The packed form in the file, whose size must equal that of the descriptor. The pointer field is
// stored as zero and ignored on loading, as firstSegment locates the segments.
struct StoredIndex {
    Le16 size;
    Le32 number;
    Le32 position;
    std::uint8_t keyType;
    std::uint8_t dataType;
    Le32 segmentsPointer;
    Le16 segmentCount;
    Le16 firstSegment;
};
static_assert(sizeof(StoredIndex) == SCHMIDX::kSize);

struct StoredSegment {
    Le16 size;
    Le32 field;
    std::uint8_t dataType;
    std::uint8_t ascending;
};
static_assert(sizeof(StoredSegment) == SCHMSEGFLDS::kSize);

bool isSegmented(const SCHMIDX& index) {
    return index.byDataType == kIndexSegmented;
}

std::vector<SCHMSEGFLDS> decodeSegments(ByteView image) {
    std::vector<SCHMSEGFLDS> segments;
    // A tail shorter than one segment is ignored.
    for (ByteReader reader(image); reader.remaining() >= sizeof(StoredSegment);) {
        const auto stored = reader.read<StoredSegment>();
        segments.push_back({stored.size, stored.field, stored.dataType, stored.ascending});
    }
    return segments;
}

}  // namespace

DbKeyType engineKeyType(std::uint8_t indexType) {
    // The engine has no order for unsigned or real numbers, so those borrow the nearest that it has.
    switch (indexType) {
    case kIndexStringNoCase: return kDbKeyStringNoCase;
    case kIndexBinary:
    case kIndexFloat:
    case kIndexDouble: return kDbKeyBinary;
    case kIndexShort:
    case kIndexUShort: return kDbKeyShort;
    case kIndexLong: return kDbKeyLong;
    case kIndexSegmented: return kDbKeySegmented;
    // A type without a case of its own is ordered as a string.
    default: return kDbKeyString;
    }
}

TdbStatus IndexSet::load(SystemTable& items, std::string_view fallbackOwner, IndexSet& loaded) {
    // Each property falls back separately, and just when it is missing: another error is returned
    // at once.
    const auto read = [&](std::string_view property, auto& value) {
        const TdbStatus status = items.read(kWholeFile, property, value);
        if (status != kTdbNotFound || fallbackOwner.empty()) return status;
        items.forgive();
        return items.read(fallbackOwner, property, value);
    };
    std::uint32_t count = 0;
    Bytes indexImage, segmentImage;
    TAMREL_TRY_CODE(read(property::kIndexCount, count));
    TAMREL_TRY_CODE(read(property::kIndexes, indexImage));
    TAMREL_TRY_CODE(read(property::kSegments, segmentImage));
    // Dividing the size avoids an overflow that multiplying the stored count could cause. It also
    // guarantees that the loop below finds a whole entry for each index counted.
    if (indexImage.size() / sizeof(StoredIndex) < count) return kTdbInvalidIndexes;

    const std::vector<SCHMSEGFLDS> segments = decodeSegments(segmentImage);
    std::vector<SCHMIDX> indexes;
    for (ByteReader reader(indexImage); indexes.size() < count;) {
        const auto stored = reader.read<StoredIndex>();
        SCHMIDX index{stored.size, stored.number, stored.position, stored.keyType, stored.dataType};
        if (isSegmented(index)) {
            // The range must lie inside the decoded segments: a first segment of 3 with a count of
            // 2 needs at least five of them.
            if (std::size_t{stored.firstSegment} + stored.segmentCount > segments.size())
                return kTdbInvalidSegments;
            // Points into the local vector, which stays unchanged until append has copied the
            // segments.
            index.lpSegFlds = segments.data() + stored.firstSegment;
            index.wNumSegFlds = stored.segmentCount;
        }
        indexes.push_back(index);
    }
    // Old definitions are dropped first, or their numbers would make append refuse the same ones
    // as duplicates. If append then refuses, the set stays empty, whereas the earlier failures
    // leave it as it was.
    loaded = {};
    return loaded.append(indexes);
}

TdbStatus IndexSet::store(SystemTable& items) const {
    ByteWriter indexImage, segmentImage;
    for (const SCHMIDX& index : indexes_)
        indexImage.write(StoredIndex{index.wSize, index.dwIndex, index.dwPosition, index.byKeyType,
                                     index.byDataType, 0, index.wNumSegFlds, index.wFirstSegment});
    for (const SCHMSEGFLDS& segment : segments_)
        segmentImage.write(
            StoredSegment{segment.wSize, segment.dwField, segment.byDataType, segment.bSegAscending});

    // The count goes last, so that a failure leaves the earlier definitions readable.
    for (const Item& item :
         {Item{property::kSegments, segmentImage.view()},
          Item{property::kSegmentsLength, segmentImage.size()}, Item{property::kIndexes, indexImage.view()},
          Item{property::kIndexesLength, indexImage.size()}, Item{property::kIndexCount, indexes_.size()}})
        TAMREL_TRY_CODE(items.replace(kWholeFile, item));
    return kTdbOk;
}

TdbStatus IndexSet::append(std::span<const SCHMIDX> more) {
    // All work is done on copies, so an early return leaves the set unchanged.
    std::vector<SCHMIDX> indexes = indexes_;
    std::vector<SCHMSEGFLDS> segments = segments_;
    for (SCHMIDX index : more) {
        // Accepted descriptors join the copy at once, so this also catches a number that occurs
        // twice within the new ones.
        if (index.dwIndex == 0 || index.dwIndex >= kFirstSystemIndex ||
            std::ranges::count(indexes, index.dwIndex, &SCHMIDX::dwIndex) != 0)
            return kTdbIndexesRefused;
        index.wFirstSegment = 0;
        if (isSegmented(index)) {
            if (!index.lpSegFlds || index.wNumSegFlds == 0) return kTdbNoSegments;
            if (index.wNumSegFlds > kMaxSegmentsOfIndex) return kTdbInvalidSegments;
            // The new segments go behind those already held: if there are three, an index with two
            // gets first segment 3 and takes places 3 and 4.
            index.wFirstSegment = static_cast<std::uint16_t>(segments.size());
            segments.insert(segments.end(), index.lpSegFlds, index.lpSegFlds + index.wNumSegFlds);
        } else {
            // Whatever the caller left in these fields is cleared, as they have meaning for
            // segmented indexes alone.
            index.lpSegFlds = nullptr;
            index.wNumSegFlds = 0;
        }
        indexes.push_back(index);
    }
    indexes_ = std::move(indexes);
    segments_ = std::move(segments);
    // Until this call the new descriptors still point at the caller's segments, and older ones at
    // the array just replaced.
    link();
    return kTdbOk;
}

// The result points into the set, so a later successful append makes it invalid.
const SCHMIDX* IndexSet::find(std::uint32_t number) const {
    const auto found = std::ranges::find(indexes_, number, &SCHMIDX::dwIndex);
    return found == indexes_.end() ? nullptr : &*found;
}

// Compares the count and the sum of the numbers, so order does not matter: 1, 2, 5 and 5, 1, 2
// both give three and 8. Types and segments play no part.
bool IndexSet::agreesWith(const IndexSet& others) const {
    const auto sumOfNumbers = [](const IndexSet& set) {
        return std::accumulate(set.indexes_.begin(), set.indexes_.end(), std::uint32_t{0},
                               [](std::uint32_t sum, const SCHMIDX& index) { return sum + index.dwIndex; });
    };
    return indexes_.size() == others.indexes_.size() && sumOfNumbers(*this) == sumOfNumbers(others);
}

/// Points the descriptors at our own segments, and builds the engine's form of both.
void IndexSet::link() {
    engineList_.clear();
    engineSegments_.clear();
    // One extra place per index leaves room for the terminators. Two indexes with two segments and
    // one reserve 3 + 2 places and use all five, starting at 0 and 3.
    engineSegments_.reserve(segments_.size() + indexes_.size());  // The list keeps pointers into it.
    for (SCHMIDX& index : indexes_) {
        INDEXLIST& entry = engineList_.emplace_back(
            INDEXLIST{static_cast<std::uint8_t>(index.dwIndex), engineKeyType(index.byDataType)});
        if (!isSegmented(index)) continue;
        index.lpSegFlds = &segments_[index.wFirstSegment];
        // The address of the next free place, which the loop below fills. It stays valid because
        // the reserved space rules out a reallocation.
        entry.segments = engineSegments_.data() + engineSegments_.size();
        for (const SCHMSEGFLDS& segment : std::span(index.lpSegFlds, index.wNumSegFlds))
            engineSegments_.push_back({.keyType = engineKeyType(segment.byDataType),
                                       .field = static_cast<std::uint16_t>(segment.dwField),
                                       .descending = !segment.bSegAscending});
        // An empty entry ends this index's segments, since the engine's list carries no count.
        engineSegments_.emplace_back();
    }
    // The same kind of end mark closes the index list, so even an empty set has one entry to point
    // at.
    engineList_.emplace_back();
}

}  // namespace tamrel::tefdb
