// Keys: their lengths, their order, and their conversion between word orders.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "storage/node.h"

namespace tamrel::dbengine {

/// The bytes of one key.
class Key {
public:
    Key() {}
    explicit Key(ByteView bytes) { append(bytes); }

    /// The key of the engine's own indexes: the empty string, which is also the empty counted key.
    static Key empty() { return Key().append(0); }

    std::size_t size() const { return size_; }
    std::size_t room() const { return bytes_.size() - size_; }
    ByteView view() const { return {bytes_.data(), size_}; }
    ByteSpan bytes() { return {bytes_.data(), size_}; }

    Key& append(ByteView bytes) {
        assert(bytes.size() <= room());
        std::copy_n(bytes.data(), bytes.size(), bytes_.data() + size_);
        size_ += bytes.size();
        return *this;
    }
    Key& append(std::uint8_t byte) { return append(ByteView(&byte, 1)); }
    /// May be given its own bytes. Copies no more than the key has, unlike an assignment of a whole Key.
    void assign(ByteView bytes) {
        assert(bytes.size() <= bytes_.size());
        std::memmove(bytes_.data(), bytes.data(), bytes.size());
        size_ = bytes.size();
    }

private:
    std::size_t size_ = 0;
    std::array<std::uint8_t, 256> bytes_;
};

enum class KeyShape { kNone, kString, kCounted, kFixed };

KeyShape shapeOf(int keyType);
/// Of a type whose shape is kFixed.
std::size_t fixedLengthOf(int keyType);
/// The key that `bytes` start with; nothing if they end before it does.
std::optional<ByteView> leadingKey(int keyType, ByteView bytes);

/// The segment lists that a caller has given for the indexes of a file.
class SegmentLists {
public:
    /// kDbBadSegments for a list that is empty, too long or has an unknown type.
    static DbStatus validate(const DBSEGMENT* segments);
    /// Takes over the lists of the indexes named; one that is not valid counts as missing.
    void add(const INDEXLIST* indexes);
    std::span<const DBSEGMENT> of(int index) const { return lists_[index]; }

private:
    std::array<std::vector<DBSEGMENT>, kLastIndex + 1> lists_;
};

/// A place in the order of a tree: index, key, record pointer, segment.
struct Probe {
    enum Reach { kAtKey, kBeforeIndex, kAfterIndex };

    int index = 0;
    ByteView key;  ///< In the file's word order.
    std::int32_t record = 0;
    int segment = 0;  ///< kMaxSegments lies behind the whole record.
    Reach reach = kAtKey;
};

/// The rules for the keys of one file.
class KeyRules {
public:
    KeyRules(const Header& header, const SegmentLists& segments) : header_(header), segments_(segments) {}

    int typeOf(int index) const { return header_.keyType(index); }
    std::span<const DBSEGMENT> segmentsOf(int index) const { return segments_.of(index); }
    /// Whether a description or a find may name `keyType` for this index.
    bool suits(int index, int keyType) const;
    /// kDbFailed for a key type without order, kDbBadSegments for a missing segment list.
    DbStatus checkOrdered(int index) const;

    /// Nothing if the entry is too short for its key, or the key too long for an entry.
    std::optional<ByteView> keyOf(Entry entry) const;
    /// A caller's key, in the file's order; null is the zero key. Nothing if it is longer than any key.
    std::optional<Key> import(int index, const void* key) const;
    /// Converts between the file's order and the machine's, either way.
    void convert(int index, ByteSpan key) const;

    /// Negative, zero or positive. Each view starts with a key. Keys that have no order are all equal.
    int compareKeys(int index, ByteView a, ByteView b) const;
    int compare(Entry entry, const Probe& probe) const;
    int compare(Entry a, Entry b) const;
    /// The slot of the node's first entry that is not below the probe.
    int lowerBound(const Node& node, const Probe& probe) const;

private:
    int compareSegmented(int index, ByteView a, ByteView b) const;

    const Header& header_;
    const SegmentLists& segments_;
};

}  // namespace tamrel::dbengine
