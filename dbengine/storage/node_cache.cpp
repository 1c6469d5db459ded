#include "storage/node_cache.h"

#include <algorithm>

namespace tamrel::dbengine {
namespace {

// A rank's two top bits give its kind, and the rest orders the frames of one kind.
constexpr int kKindShift = 62;
constexpr std::uint64_t kKind = std::uint64_t{3} << kKindShift;
constexpr int kUseShift = 40;
constexpr std::uint64_t kLastUse = (std::uint64_t{1} << kUseShift) - 1;
constexpr std::uint64_t kMostUses = (std::uint64_t{1} << (kKindShift - kUseShift)) - 1;
/// Uses of index nodes between two halvings of their counts, so that what a tree no longer needs goes.
constexpr std::uint32_t kAgingPeriod = 2048;

std::uint64_t kindOf(std::uint64_t rank) {
    return rank >> kKindShift;
}

std::uint64_t usesOf(std::uint64_t rank) {
    return (rank & ~kKind) >> kUseShift;
}

/// The unchanged leaves that stay whatever the index nodes need.
std::size_t leafShare(std::size_t capacity) {
    constexpr std::size_t kLeastLeaves = 2;
    return std::max(kLeastLeaves, capacity / 16);
}

}  // namespace

CachedNode* NodeCache::find(NodeNumber number) {
    const Bucket& bucket = bucketOf(number);
    if (bucket.number == kNoNode) return nullptr;
    CachedNode* node = frames_[bucket.frame].get();
    if (kindOf(ranks_[bucket.frame]) != kIndexNode)
        node->prefetch();  // index nodes in use are at hand anyway
    return node;
}

CachedNode& NodeCache::add(NodeNumber number) {
    if (2 * size_ >= table_.size()) growTable();
    if (size_ == frames_.size()) {
        frames_.push_back(std::make_unique<CachedNode>());
        ranks_.push_back(0);
        placeAmongLeaves_.push_back(0);
    }
    bucketOf(number) = {number, size_};
    CachedNode& node = *frames_[size_];
    node.frame = size_++;
    node.number = number;
    node.changed = node.newlyTaken = node.gaveEntries = false;
    ranks_[node.frame] = 0;
    ++kinds_[kUnchangedLeaf];
    enterLeaf(node.frame);
    return node;
}

void NodeCache::use(CachedNode& node) {
    const std::uint64_t rank = ranks_[node.frame];
    const std::uint64_t now = ++clock_ & kLastUse;
    if (node.level <= 0) {
        rerank(node.frame, std::uint64_t{node.changed ? kChangedLeaf : kUnchangedLeaf} << kKindShift | now);
        return;
    }
    const std::uint64_t uses = kindOf(rank) == kIndexNode ? std::min(usesOf(rank) + 1, kMostUses) : 1;
    // Of those used as often, the one used last goes first. A walk that passes more index nodes in turn
    // than the cache holds then finds those that stayed, where the one used longest ago would always be the
    // one that it needs next.
    rerank(node.frame, std::uint64_t{kIndexNode} << kKindShift | uses << kUseShift | (kLastUse - now));
    if (++untilAging_ == kAgingPeriod) age();
}

CachedNode& NodeCache::victim(std::size_t capacity) {
    assert(size_ > 0);
    // Unchanged leaves beyond their share go first. Changed ones stay until they fill a quarter of the cache,
    // since writing one writes all, and a leaf that takes a run of adds would otherwise be written for each.
    const Kind wanted = kinds_[kUnchangedLeaf] > leafShare(capacity) ? kUnchangedLeaf
                        : kinds_[kChangedLeaf] > capacity / 4        ? kChangedLeaf
                        : kinds_[kIndexNode] > 0                     ? kIndexNode
                        : kinds_[kUnchangedLeaf] > 0                 ? kUnchangedLeaf
                                                                     : kChangedLeaf;
    if (wanted == kUnchangedLeaf) {
        // Few, since they go as soon as they are more than their share.
        std::uint32_t chosen = unchangedLeaves_[0];
        for (const std::uint32_t frame : unchangedLeaves_)
            chosen = ranks_[frame] < ranks_[chosen] ? frame : chosen;
        return *frames_[chosen];
    }
    // The wanted kind becomes the least one; the others keep a kind above it.
    const std::uint64_t flip = std::uint64_t{wanted} << kKindShift;
    std::uint32_t chosen = 0;
    std::uint64_t least = ranks_[0] ^ flip;
    for (std::uint32_t frame = 1; frame < size_; ++frame) {
        const std::uint64_t rank = ranks_[frame] ^ flip;
        chosen = rank < least ? frame : chosen;
        least = std::min(least, rank);
    }
    return *frames_[chosen];
}

void NodeCache::dropLeaves(std::size_t capacity) {
    std::vector<std::pair<std::uint64_t, NodeNumber>> leaves;
    for (const std::uint32_t frame : unchangedLeaves_)
        leaves.emplace_back(ranks_[frame], frames_[frame]->number);
    const std::size_t kept = std::min(leafShare(capacity), leaves.size());
    std::ranges::nth_element(leaves, leaves.end() - kept);
    for (auto leaf = leaves.begin(); leaf != leaves.end() - kept; ++leaf) drop(leaf->second);
}

void NodeCache::drop(NodeNumber number) {
    Bucket& bucket = bucketOf(number);
    assert(bucket.number == number && !frames_[bucket.frame]->changed);
    const std::uint32_t frame = bucket.frame;
    --kinds_[kindOf(ranks_[frame])];
    if (kindOf(ranks_[frame]) == kUnchangedLeaf) leaveLeaves(frame);
    // The newest node fills the frame.
    const std::uint32_t newest = --size_;
    if (frame != newest) {
        bucketOf(frames_[newest]->number).frame = frame;
        std::swap(frames_[frame], frames_[newest]);
        ranks_[frame] = ranks_[newest];
        frames_[frame]->frame = frame;
        if (kindOf(ranks_[frame]) == kUnchangedLeaf) {
            placeAmongLeaves_[frame] = placeAmongLeaves_[newest];
            unchangedLeaves_[placeAmongLeaves_[frame]] = frame;
        }
    }
    frames_[newest]->prefetch();  // for the next add()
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
    std::ranges::fill(kinds_, 0);
    unchangedLeaves_.clear();
    std::ranges::fill(table_, Bucket{});
    changed_.clear();
}

void NodeCache::markChanged(CachedNode& node) {
    if (std::exchange(node.changed, true)) return;
    changed_.push_back(&node);
    if (kindOf(ranks_[node.frame]) == kUnchangedLeaf)
        rerank(node.frame, ranks_[node.frame] | std::uint64_t{kChangedLeaf} << kKindShift);
}

std::vector<CachedNode*> NodeCache::takeChanges() {
    std::ranges::sort(changed_, {},
                      [](const CachedNode* node) { return std::pair(!node->newlyTaken, node->number); });
    for (CachedNode* node : changed_) {
        node->changed = node->newlyTaken = node->gaveEntries = false;
        if (kindOf(ranks_[node->frame]) == kChangedLeaf) rerank(node->frame, ranks_[node->frame] & ~kKind);
    }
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
        const NodeNumber number = frames_[frame]->number;
        bucketOf(number) = {number, frame};
    }
}

void NodeCache::rerank(std::uint32_t frame, std::uint64_t rank) {
    const std::uint64_t was = kindOf(ranks_[frame]);
    const std::uint64_t is = kindOf(rank);
    ranks_[frame] = rank;
    if (was == is) return;
    --kinds_[was];
    ++kinds_[is];
    if (was == kUnchangedLeaf) leaveLeaves(frame);
    if (is == kUnchangedLeaf) enterLeaf(frame);
}

void NodeCache::enterLeaf(std::uint32_t frame) {
    placeAmongLeaves_[frame] = static_cast<std::uint32_t>(unchangedLeaves_.size());
    unchangedLeaves_.push_back(frame);
}

void NodeCache::leaveLeaves(std::uint32_t frame) {
    const std::uint32_t place = placeAmongLeaves_[frame];
    const std::uint32_t last = unchangedLeaves_.back();
    unchangedLeaves_[place] = last;
    placeAmongLeaves_[last] = place;
    unchangedLeaves_.pop_back();
}

void NodeCache::age() {
    untilAging_ = 0;
    for (std::uint32_t frame = 0; frame < size_; ++frame) {
        std::uint64_t& rank = ranks_[frame];
        if (kindOf(rank) == kIndexNode) rank = (rank & (kKind | kLastUse)) | (usesOf(rank) / 2) << kUseShift;
    }
}

}  // namespace tamrel::dbengine
