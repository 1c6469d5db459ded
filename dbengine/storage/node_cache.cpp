#include "storage/node_cache.h"

#include <algorithm>

namespace tamrel::dbengine {

CachedNode* NodeCache::find(NodeNumber number) {
    const Bucket& bucket = bucketOf(number);
    if (bucket.number == kNoNode) return nullptr;
    nodes_.splice(nodes_.begin(), nodes_, bucket.node);
    return &*bucket.node;
}

CachedNode& NodeCache::add(NodeNumber number) {
    if (2 * nodes_.size() >= table_.size()) growTable();
    if (spare_.empty()) spare_.emplace_front();
    nodes_.splice(nodes_.begin(), spare_, spare_.begin());
    bucketOf(number) = {number, nodes_.begin()};
    CachedNode& node = nodes_.front();
    node.number = number;
    node.changed = node.newlyTaken = node.gaveEntries = false;
    return node;
}

void NodeCache::drop(NodeNumber number) {
    Bucket& bucket = bucketOf(number);
    assert(bucket.number == number && !bucket.node->changed);
    spare_.splice(spare_.begin(), nodes_, bucket.node);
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
    spare_.splice(spare_.begin(), nodes_);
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
    for (auto node = nodes_.begin(); node != nodes_.end(); ++node)
        bucketOf(node->number) = {node->number, node};
}

}  // namespace tamrel::dbengine
