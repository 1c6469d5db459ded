#include "storage/node_cache.h"

#include <algorithm>

namespace tamrel::dbengine {
namespace {

constexpr int kLeafChances = 1;
/// An index node serves the searches for all the leaves below it.
constexpr int kIndexNodeChances = 32;

}  // namespace

CachedNode* NodeCache::find(NodeNumber number) {
    const Bucket& bucket = bucketOf(number);
    if (bucket.number == kNoNode) return nullptr;
    Frame& frame = frames_[bucket.frame];
    if (frame.chances <= kLeafChances) frame.node->prefetch();  // index nodes in use are at hand anyway
    frame.chances = frame.node->isLeaf() ? kLeafChances : kIndexNodeChances;
    return frame.node.get();
}

CachedNode& NodeCache::add(NodeNumber number) {
    if (2 * size_ >= table_.size()) growTable();
    if (size_ == frames_.size()) frames_.emplace_back();
    bucketOf(number) = {number, size_};
    Frame& frame = frames_[size_++];
    frame.chances = 0;
    CachedNode& node = *frame.node;
    node.number = number;
    node.changed = node.newlyTaken = node.gaveEntries = false;
    return node;
}

CachedNode& NodeCache::victim() {
    assert(size_ > 0);
    for (;;) {
        if (++hand_ >= size_) hand_ = 0;
        Frame& frame = frames_[hand_];
        if (frame.chances == 0) return *frame.node;
        --frame.chances;
    }
}

void NodeCache::drop(NodeNumber number) {
    Bucket& bucket = bucketOf(number);
    assert(bucket.number == number && !frames_[bucket.frame].node->changed);
    // The newest node fills the frame. After victim() that is just behind the hand, a whole round away.
    Frame& newest = frames_[--size_];
    bucketOf(newest.node->number).frame = bucket.frame;
    std::swap(frames_[bucket.frame], newest);
    frames_[size_].node->prefetch();  // for the next add()
    bucket = {};
    // Those behind the gap may have been pushed past it, and have to find their places again.
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = (&bucket - table_.data() + 1) & mask; table_[i].number != kNoNode;
         i = (i + 1) & mask) {
        const Bucket moved = std::exchange(table_[i], {});
        bucketOf(moved.number) = moved;
    }
}

void NodeCache::clear() {
    size_ = 0;
    std::ranges::fill(table_, Bucket{});
    changed_.clear();
}

void NodeCache::markChanged(CachedNode& node) {
    if (!std::exchange(node.changed, true)) changed_.push_back(&node);
}

std::vector<CachedNode*> NodeCache::takeChanges() {
    std::ranges::sort(changed_, {},
                      [](const CachedNode* node) { return std::pair(!node->newlyTaken, node->number); });
    for (CachedNode* node : changed_) node->changed = node->newlyTaken = node->gaveEntries = false;
    return std::exchange(changed_, {});
}

NodeCache::Bucket& NodeCache::bucketOf(NodeNumber number) {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    const std::size_t mask = table_.size() - 1;
    std::size_t i = (number * kGoldenRatio >> 32) & mask;
    while (table_[i].number != number && table_[i].number != kNoNode) i = (i + 1) & mask;
    return table_[i];
}

void NodeCache::growTable() {
    table_.assign(2 * table_.size(), {});
    for (std::uint32_t frame = 0; frame < size_; ++frame) {
        const NodeNumber number = frames_[frame].node->number;
        bucketOf(number) = {number, frame};
    }
}

}  // namespace tamrel::dbengine
