/*
 * Measures, converts and compares keys, and finds slots in nodes by that comparison. A caller's
 * key goes through import, which finds its length and puts it into the file's word order; compare
 * and lowerBound then work on the file's bytes as they stand. Segmented keys are walked part by
 * part with leadingKey, both to convert and to compare them. Their segment lists have to be added
 * before that: with an empty list, convert changes nothing and all keys of the index are equal.
 */
#include "tree/keys.h"

namespace tamrel::dbengine {
namespace {

constexpr int kFirstOtherCountedType = 16;
constexpr std::size_t kMaxSegmentsPerKey = 242;

// compareSimple calls all keys of any other type equal, so a search could not tell them apart.
bool hasOrder(int keyType) {
    return keyType <= kDbKeyLong || (keyType != kDbKeySegmented && shapeOf(keyType) == KeyShape::kCounted);
}

bool isNumber(int keyType) {
    return shapeOf(keyType) == KeyShape::kFixed && keyType != kDbKeySixBytes;
}

/// The bytes behind the length byte, as far as they are there.
ByteView countedBytes(ByteView key) {
    // The length byte may promise more than the view holds: a 9 in a view of 5 bytes gives 4. An
    // empty view is caught first, as its size less 1 would wrap.
    return key.empty() ? key : key.subspan(1, std::min<std::size_t>(key[0], key.size() - 1));
}

// Folding turns capitals into small letters, which also moves them past the bytes in between: 'Z'
// (90) sorts before '_' (95), but folded to 122 it sorts after it.
template <bool foldCase>
int compareStrings(ByteView a, ByteView b) {
    const auto folded = [](int byte) {
        return foldCase && byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    };
    for (std::size_t i = 0, common = std::min(a.size(), b.size()); i < common; ++i) {
        const int difference = folded(a[i]) - folded(b[i]);
        // Equal zero bytes end both strings, so record data behind the terminator has no say.
        if (difference != 0 || a[i] == 0) return difference;
    }
    return 0;
}

// A key that is the start of a longer one sorts before it: 1 2 is below 1 2 0.
int compareCounted(ByteView a, ByteView b) {
    return asText(countedBytes(a)).compare(asText(countedBytes(b)));
}

int compareSimple(int keyType, WordOrder order, ByteView a, ByteView b) {
    const std::size_t common = std::min(a.size(), b.size());
    switch (keyType) {
    case kDbKeyString: return compareStrings<false>(a, b);
    case kDbKeyStringNoCase: return compareStrings<true>(a, b);
    case kDbKeyInt:
    case kDbKeyShort: {
        // Signed order: the one that a wrapping difference gives for every set of keys less than 32,768
        // apart, so stored files of such keys keep their order, and a total one beyond that.
        if (common < 2) return 0;
        const std::int16_t first = order.load16(a.data());
        const std::int16_t second = order.load16(b.data());
        // Both values widen to int, so nothing overflows: -32768 against 32767 gives -65535.
        return first - second;
    }
    case kDbKeyLong: {
        if (common < 4) return 0;
        const std::int32_t first = order.load32(a.data());
        const std::int32_t second = order.load32(b.data());
        // A difference of two 32-bit values could overflow, so the sign comes from two
        // comparisons.
        return (first > second) - (first < second);
    }
    default: return hasOrder(keyType) ? compareCounted(a, b) : 0;
    }
}

}  // namespace

KeyShape shapeOf(int keyType) {
    switch (keyType) {
    case kDbKeyString:
    case kDbKeyStringNoCase: return KeyShape::kString;
    case kDbKeyBinary:
    case kDbKeySegmented: return KeyShape::kCounted;
    case kDbKeyInt:
    case kDbKeyShort:
    case kDbKeyLong:
    case kDbKeySixBytes:
    case kDbKeyUnsigned: return KeyShape::kFixed;
    default:
        return keyType >= kFirstOtherCountedType && keyType <= kDbLastKeyType ? KeyShape::kCounted
                                                                              : KeyShape::kNone;
    }
}

std::size_t fixedLengthOf(int keyType) {
    if (keyType == kDbKeySixBytes) return 6;
    return keyType == kDbKeyLong ? 4 : 2;
}

std::optional<ByteView> leadingKey(int keyType, ByteView bytes) {
    std::size_t length = 0;
    switch (shapeOf(keyType)) {
    // Without a terminator, the minimum is the view's size, and the length, one more, is refused
    // below. "ab" with its zero byte gives 3.
    case KeyShape::kString: length = std::min(asText(bytes).find('\0'), bytes.size()) + 1; break;
    case KeyShape::kCounted: length = bytes.empty() ? 1 : bytes[0] + 1; break;
    case KeyShape::kFixed: length = fixedLengthOf(keyType); break;
    // The length stays 0, which yields an empty key and not a failure.
    case KeyShape::kNone: break;
    }
    if (length > bytes.size()) return std::nullopt;
    return bytes.first(length);
}

// The end marker is tested before the limit, so 242 segments pass, and reading stops at a 243rd.
DbStatus SegmentLists::validate(const DBSEGMENT* segments) {
    std::size_t count = 0;
    for (; segments[count].keyType != kDbEndOfSegments; ++count)
        if (count == kMaxSegmentsPerKey || segments[count].keyType > kDbLastKeyType) return kDbBadSegments;
    return count == 0 ? kDbBadSegments : kDbOk;
}

void SegmentLists::add(const INDEXLIST* indexes) {
    for (; indexes && indexes->index != 0; ++indexes) {
        if (indexes->index > kDbLastUserIndex) continue;
        std::vector<DBSEGMENT>& list = lists_[indexes->index];
        // Cleared before the check, so that a bad or null list also drops one given earlier. Of
        // two lists for one index, the later wins.
        list.clear();
        const DBSEGMENT* segment = indexes->segments;
        if (!segment || validate(segment) != kDbOk) continue;
        for (; segment->keyType != kDbEndOfSegments; ++segment) list.push_back(*segment);
    }
}

bool KeyRules::suits(int index, int keyType) const {
    if (keyType == kDbKeyNone || keyType == kDbKeyAny) return true;
    return typeOf(index) == (keyType == kDbKeyText ? kDbKeyString : keyType);
}

DbStatus KeyRules::checkOrdered(int index) const {
    if (typeOf(index) != kDbKeySegmented) return hasOrder(typeOf(index)) ? kDbOk : kDbFailed;
    if (segmentsOf(index).empty()) return kDbBadSegments;
    // validate tests just the upper limit of a type, so a segment type without order may get this
    // far.
    for (const DBSEGMENT& segment : segmentsOf(index))
        if (!hasOrder(segment.keyType)) return kDbBadSegments;
    return kDbOk;
}

std::optional<ByteView> KeyRules::keyOf(Entry entry) const {
    const std::optional<ByteView> key = leadingKey(typeOf(entry.index()), entry.payload());
    return key && key->size() <= kDbMaxKeyLength ? key : std::nullopt;
}

std::optional<Key> KeyRules::import(int index, const void* key) const {
    static constexpr std::uint8_t kZeroKey[6] = {};
    // Six zero bytes do for every shape: an empty string or counted key takes one, the longest
    // fixed key six.
    const auto* bytes = key ? static_cast<const std::uint8_t*>(key) : kZeroKey;
    std::size_t length = 0;
    switch (shapeOf(typeOf(index))) {
    // The limit ends the scan of a string without a terminator: 243 non-zero bytes make the length
    // 244, which is refused below, while 242 and a terminator make 243, which passes.
    case KeyShape::kString:
        while (length <= kDbMaxKeyLength && bytes[length] != 0) ++length;
        ++length;
        break;
    case KeyShape::kCounted: length = bytes[0] + 1; break;
    case KeyShape::kFixed: length = fixedLengthOf(typeOf(index)); break;
    case KeyShape::kNone: break;
    }
    // A search may give 242 bytes and their terminator or length byte.
    if (length > kDbMaxKeyLength + 1) return std::nullopt;
    Key result({bytes, length});
    convert(index, result.bytes());
    return result;
}

// Reversing undoes itself, so one routine serves both ways. The span must be just the key, with no
// data behind it, because a number is reversed as a whole.
void KeyRules::convert(int index, ByteSpan key) const {
    if (!header_.order().swapped) return;
    if (isNumber(typeOf(index))) std::ranges::reverse(key);
    if (typeOf(index) != kDbKeySegmented || key.empty()) return;
    ByteSpan rest = key.subspan(1);
    for (const DBSEGMENT& segment : segmentsOf(index)) {
        const std::optional<ByteView> part = leadingKey(segment.keyType, rest);
        // A key of the leading segments alone ends here, with the parts that it has converted.
        if (!part) break;
        if (isNumber(segment.keyType)) std::ranges::reverse(rest.first(part->size()));
        rest = rest.subspan(part->size());
    }
}

int KeyRules::compareKeys(int index, ByteView a, ByteView b) const {
    const int type = typeOf(index);
    return type == kDbKeySegmented ? compareSegmented(index, a, b)
                                   : compareSimple(type, header_.order(), a, b);
}

/// A key of the leading segments alone equals every key that begins with them.
[[gnu::noinline]] int KeyRules::compareSegmented(int index, ByteView a, ByteView b) const {
    // Cuts off the data behind the key in an entry's payload, so that no segment is read from it.
    a = countedBytes(a);
    b = countedBytes(b);
    for (const DBSEGMENT& segment : segmentsOf(index)) {
        const std::optional<ByteView> first = leadingKey(segment.keyType, a);
        const std::optional<ByteView> second = leadingKey(segment.keyType, b);
        if (!first || !second) break;
        if (const int result = compareSimple(segment.keyType, header_.order(), *first, *second); result != 0)
            return segment.descending ? -result : result;
        a = a.subspan(first->size());
        b = b.subspan(second->size());
    }
    return 0;
}

// The index decides first, so the entries of one index lie together, and kBeforeIndex or
// kAfterIndex finds either end of them without a key.
int KeyRules::compare(Entry entry, const Probe& probe) const {
    if (entry.index() != probe.index) return entry.index() - probe.index;
    if (probe.reach != Probe::kAtKey) return probe.reach == Probe::kBeforeIndex ? 1 : -1;
    if (const int result = compareKeys(probe.index, entry.payload(), probe.key); result != 0) return result;
    // Record pointers, too, are ordered by their wrapping difference.
    const auto distance =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.record()) - probe.record);
    // An entry with record pointer 2147483647 is at distance -1 from a probe with -2147483648, and
    // so comes before it.
    return distance != 0 ? distance : entry.segment() - probe.segment;
}

int KeyRules::compare(Entry a, Entry b) const {
    return compare(a, Probe{b.index(), b.payload(), b.record(), b.segment()});
}

// The engine's innermost loop, so the comparisons are compiled into it.
[[gnu::flatten]] int KeyRules::lowerBound(const Node& node, const Probe& probe) const {
    int low = 0;
    for (int high = node.count(); low < high;) {
        // Stays within low and high - 1. With four entries, slot 1 is tried first; if it is below
        // the probe, low becomes 2, and if slot 2 is above, high does too, which gives 2.
        const int middle = (low + high - 1) / 2;
        const int order = compare(node.entry(middle), probe);
        if (order == 0) return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace tamrel::dbengine
