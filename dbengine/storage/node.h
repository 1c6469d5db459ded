#pragma once

#include <array>

#include "storage/format.h"

namespace tamrel::dbengine {

constexpr int kMaxSegments = 128;
constexpr std::uint8_t kLastSegmentBit = 0x80;
/// What key and data together may take of one leaf entry.
constexpr std::size_t kEntryRoom = 244;

/// A view of one entry: length, index, segment byte, record pointer, key, and then data in a leaf or a child
/// pointer in an index node. Only the index's key type tells where the key ends.
class Entry {
public:
    static constexpr std::size_t kHeadSize = 7;
    static constexpr std::size_t kChildSize = 4;

    Entry(const std::uint8_t* bytes, WordOrder order) : bytes_(bytes), order_(order) {}

    std::size_t size() const { return bytes_[0] + 1u; }
    ByteView bytes() const { return {bytes_, size()}; }
    int index() const { return bytes_[1]; }
    std::uint8_t segmentByte() const { return bytes_[2]; }
    int segment() const { return bytes_[2] & ~kLastSegmentBit; }
    bool endsRecord() const { return bytes_[2] & kLastSegmentBit; }
    std::int32_t record() const { return order_.load32(bytes_ + 3); }
    /// The key and what follows it.
    ByteView payload() const { return bytes().subspan(kHeadSize); }
    NodeNumber child() const { return order_.load32(bytes_ + size() - kChildSize); }

private:
    const std::uint8_t* bytes_;
    WordOrder order_;
};

/// An entry that lies in no node.
class LooseEntry {
public:
    LooseEntry() = default;
    explicit LooseEntry(Entry entry, WordOrder order);
    LooseEntry(WordOrder order, int index, std::uint8_t segmentByte, std::int32_t record, ByteView key,
               ByteView data);
    /// The index entry for `child` that is made from `bound`, whose key is `key`.
    static LooseEntry separator(WordOrder order, Entry bound, ByteView key, NodeNumber child);

    Entry view() const { return {bytes_.data(), order_}; }
    void setChild(NodeNumber child);

private:
    std::array<std::uint8_t, 256> bytes_;
    WordOrder order_;
};

using NodeImage = std::array<std::uint8_t, kNodeSize>;

/// One node, with a table of where its entries start. The entries stay in the file's word order.
///
/// In an index node, child 0 is `firstChild` and child i + 1 is that of entry i; entry i is the upper bound
/// of child i. If the node has a next one, its last entry is its high key, and that entry's child only
/// repeats the next node's first.
class Node {
public:
    static constexpr std::size_t kHeadSize = 18;
    static constexpr std::size_t kCapacity = kNodeSize - kHeadSize;
    static constexpr int kMaxEntries = 143;
    static constexpr int kFreeLevel = -1;

    NodeNumber number = kNoNode;
    NodeNumber firstChild = 0;
    NodeNumber next = kNoNode;
    NodeNumber previous = kNoNode;
    int level = 0;

    /// Makes this an empty node without neighbours.
    void reset(WordOrder order, int newLevel);
    /// Where the stored bytes go before parse().
    NodeImage& image() { return image_; }
    /// Gives the finding of the structural check for an image that is not a node. count() then covers the
    /// entries in front of the damage.
    DbStatus parse(WordOrder order);
    /// The bytes to store.
    const NodeImage& serialize();
    bool hasCleanTail() const;
    /// Only a hint: has the processor fetch the whole node at once, instead of waiting for piece after piece.
    void prefetch() const {
        constexpr std::size_t kCacheLine = 64;
        for (std::size_t at = 0; at < sizeof *this; at += kCacheLine)
            __builtin_prefetch(reinterpret_cast<const char*>(this) + at);
    }

    bool isLeaf() const { return level == 0; }
    int count() const { return count_; }
    std::size_t freeBytes() const { return kNodeSize - starts_[count_]; }
    Entry entry(int slot) const { return {&image_[starts_[slot]], order_}; }
    NodeNumber child(int slot) const { return slot == 0 ? firstChild : entry(slot - 1).child(); }
    /// Without the one that the high key repeats.
    int childCount() const { return next == kNoNode ? count_ + 1 : count_; }

    bool hasRoomFor(Entry entry) const { return entry.size() <= freeBytes(); }
    void insert(int slot, Entry entry);
    void erase(int slot);
    void setChild(int slot, NodeNumber child);
    /// Inserts an entry that does not fit, by moving the upper entries to the empty node `right`.
    void splitInto(Node& right, int slot, Entry entry);

private:
    void truncate(int count);
    void append(Entry entry);

    WordOrder order_;
    int count_ = 0;
    std::array<std::uint16_t, kMaxEntries + 1> starts_{kHeadSize};
    NodeImage image_{};
};

}  // namespace tamrel::dbengine
