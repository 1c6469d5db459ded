#include "storage/node.h"

#include <algorithm>

namespace tamrel::dbengine {
namespace {

enum HeadOffset { kFirstChild = 0, kNext = 4, kPrevious = 8, kLevel = 12, kCount = 14, kFreeBytes = 16 };

/// Gives the end of the copy. GCC 12 makes std::ranges::copy a loop over single bytes here.
std::uint8_t* copyBytes(ByteView bytes, std::uint8_t* to) {
    return std::copy_n(bytes.data(), bytes.size(), to);
}

}  // namespace

LooseEntry::LooseEntry(Entry entry, WordOrder order) : order_(order) {
    copyBytes(entry.bytes(), bytes_.data());
}

LooseEntry::LooseEntry(WordOrder order, int index, std::uint8_t segmentByte, std::int32_t record,
                       ByteView key, ByteView data)
    : order_(order) {
    const std::size_t size = Entry::kHeadSize + key.size() + data.size();
    assert(size <= bytes_.size());
    bytes_[0] = static_cast<std::uint8_t>(size - 1);
    bytes_[1] = static_cast<std::uint8_t>(index);
    bytes_[2] = segmentByte;
    order.store32(&bytes_[3], record);
    copyBytes(data, copyBytes(key, &bytes_[Entry::kHeadSize]));
}

LooseEntry LooseEntry::separator(WordOrder order, Entry bound, ByteView key, NodeNumber child) {
    std::uint8_t pointer[Entry::kChildSize];
    order.store32(pointer, child);
    return {order, bound.index(), bound.segmentByte(), bound.record(), key, pointer};
}

void LooseEntry::setChild(NodeNumber child) {
    order_.store32(&bytes_[view().size() - Entry::kChildSize], child);
}

void Node::reset(WordOrder order, int newLevel) {
    order_ = order;
    firstChild = 0;
    next = previous = kNoNode;
    level = newLevel;
    truncate(0);
}

DbStatus Node::parse(WordOrder order) {
    order_ = order;
    firstChild = order.load32(&image_[kFirstChild]);
    next = order.load32(&image_[kNext]);
    previous = order.load32(&image_[kPrevious]);
    level = static_cast<std::int16_t>(order.load16(&image_[kLevel]));
    count_ = 0;
    const int stored = order.load16(&image_[kCount]);
    if (stored > kMaxEntries) return kDbCheckEntries;

    const std::size_t shortest = Entry::kHeadSize + (isLeaf() ? 0 : Entry::kChildSize);
    for (std::size_t start = kHeadSize; count_ < stored;
         starts_[++count_] = static_cast<std::uint16_t>(start)) {
        if (start == kNodeSize) return kDbCheckEntries;
        const Entry entry(&image_[start], order);
        start += entry.size();
        if (start > kNodeSize) return kDbCheckEntries;
        if (entry.size() < shortest || !isIndex(entry.index())) return kDbCheckEntry;
    }
    return order.load16(&image_[kFreeBytes]) == freeBytes() ? kDbOk : kDbCheckFreeSpace;
}

const NodeImage& Node::serialize() {
    order_.store32(&image_[kFirstChild], firstChild);
    order_.store32(&image_[kNext], next);
    order_.store32(&image_[kPrevious], previous);
    order_.store16(&image_[kLevel], static_cast<std::uint16_t>(level));
    order_.store16(&image_[kCount], static_cast<std::uint16_t>(count_));
    order_.store16(&image_[kFreeBytes], static_cast<std::uint16_t>(freeBytes()));
    return image_;
}

bool Node::hasCleanTail() const {
    return std::all_of(image_.begin() + starts_[count_], image_.end(),
                       [](std::uint8_t byte) { return byte == 0; });
}

void Node::insert(int slot, Entry entry) {
    assert(slot <= count_ && hasRoomFor(entry));
    const std::size_t size = entry.size();
    std::uint8_t* const place = image_.data() + starts_[slot];
    std::memmove(place + size, place, starts_[count_] - starts_[slot]);
    copyBytes(entry.bytes(), place);
    for (int i = ++count_; i > slot; --i) starts_[i] = static_cast<std::uint16_t>(starts_[i - 1] + size);
}

void Node::erase(int slot) {
    assert(slot >= 0 && slot < count_);
    const std::size_t size = entry(slot).size();
    std::uint8_t* const place = image_.data() + starts_[slot];
    std::memmove(place, place + size, starts_[count_] - starts_[slot + 1]);
    for (int i = slot; i < count_; ++i) starts_[i] = static_cast<std::uint16_t>(starts_[i + 1] - size);
    std::fill_n(image_.data() + starts_[--count_], size, 0);
}

void Node::setChild(int slot, NodeNumber child) {
    if (slot == 0)
        firstChild = child;
    else
        order_.store32(&image_[starts_[slot] - Entry::kChildSize], child);
}

void Node::splitInto(Node& right, int slot, Entry entry) {
    const Node full = *this;
    const auto merged = [&](int i) { return i == slot ? entry : full.entry(i < slot ? i : i - 1); };
    const std::size_t total = kCapacity - freeBytes() + entry.size();
    // The last node of a level stays nearly full, because keys mostly arrive in rising order there.
    const std::size_t limit = next == kNoNode ? kCapacity : kCapacity / 2;

    truncate(0);
    for (std::size_t kept = 0; kept + merged(count_).size() < limit || total - kept > kCapacity;) {
        kept += merged(count_).size();
        append(merged(count_));
    }
    for (int i = count_; i <= full.count(); ++i) right.append(merged(i));
    if (!isLeaf()) right.firstChild = child(count_);
}

void Node::append(Entry entry) {
    assert(hasRoomFor(entry));
    const std::size_t start = starts_[count_];
    copyBytes(entry.bytes(), image_.data() + start);
    starts_[++count_] = static_cast<std::uint16_t>(start + entry.size());
}

void Node::truncate(int count) {
    count_ = count;
    std::fill(image_.begin() + starts_[count], image_.end(), 0);
}

}  // namespace tamrel::dbengine
