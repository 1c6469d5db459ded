#include "storage/node_cache.h"

#include <algorithm>

namespace tamrel::dbengine {

CachedNode* NodeCache::find(NodeNumber number) {
    const auto place = places_.find(number);
    if (place == places_.end()) return nullptr;
    nodes_.splice(nodes_.begin(), nodes_, place->second);
    return &nodes_.front();
}

CachedNode& NodeCache::add(NodeNumber number) {
    if (spare_.empty()) spare_.emplace_front();
    nodes_.splice(nodes_.begin(), spare_, spare_.begin());
    places_.emplace(number, nodes_.begin());
    CachedNode& node = nodes_.front();
    node.number = number;
    node.changed = node.newlyTaken = node.gaveEntries = false;
    return node;
}

void NodeCache::drop(NodeNumber number) {
    const auto place = places_.find(number);
    assert(place != places_.end() && !place->second->changed);
    spare_.splice(spare_.begin(), nodes_, place->second);
    places_.erase(place);
}

void NodeCache::clear() {
    spare_.splice(spare_.begin(), nodes_);
    places_.clear();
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

}  // namespace tamrel::dbengine
