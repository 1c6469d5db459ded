#pragma once

#include "storage/pager.h"
#include "tree/keys.h"

namespace tamrel::dbengine {

/// Notices when the links of a damaged file lead in a circle, without remembering the way (Brent's method).
class LoopGuard {
public:
    /// False if the walk has been at this node before.
    bool pass(NodeNumber node) {
        if (node == anchor_) return false;
        ++steps_;
        if ((steps_ & (steps_ - 1)) == 0) anchor_ = node;
        return true;
    }

private:
    NodeNumber anchor_ = kNoNode;
    std::uint64_t steps_ = 0;
};

/// A slot of a node; it may be the one behind the last entry.
struct Place {
    CachedNode* node = nullptr;
    int slot = 0;

    bool atEntry() const { return slot < node->count(); }
    Entry entry() const { return node->entry(slot); }
};

/// One B-tree of a file, for the time of one operation inside a bracket.
class Tree {
public:
    Tree(Pager& pager, const KeyRules& keys, int number) : pager_(pager), keys_(keys), number_(number) {}

    /// Where in its leaf an entry of this order is or would be. Remembers the way down.
    DbResult<Place> seek(const Probe& probe);
    /// Moves on from the end of a leaf to the next entry; kDbNotFound at the end of the tree.
    DbStatus settle(Place& place, LoopGuard& guard);
    /// Moves to the entry before; kDbNotFound at the start of the tree.
    DbStatus stepBack(Place& place, LoopGuard& guard);

    /// The data of the record whose first segment is at `place`; kDbIncompleteRecord if segments are missing.
    DbStatus readRecord(Place place, Bytes& data);

    // These two take the place from the last seek(). A failure leaves the cached tree half changed.
    DbStatus insert(Place place, Entry entry);
    /// With `restructure`, a leaf that becomes empty is freed. Without, any place will do.
    DbStatus erase(Place place, bool restructure);

    /// Gives the tree an empty root.
    DbStatus plant();
    /// Frees all its nodes.
    DbStatus fell();

private:
    int rootLevel() const { return pager_.header().levels(number_) - 1; }
    bool isRoot(const Node& node) const { return node.number == pager_.header().root(number_); }
    DbResult<CachedNode*> readRoot();
    DbResult<CachedNode*> follow(NodeNumber link, int level, LoopGuard& guard);
    /// The parent of a node on the way down, and the node's number among its children.
    DbResult<Place> findParent(NodeNumber child, int childLevel);

    /// Gives the new right node.
    DbResult<CachedNode*> split(Place place, Entry entry);
    /// Where the separator of a node that was split belongs.
    DbResult<Place> readUp(const Node& node);
    DbResult<Place> growRoot(const Node& oldRoot);

    DbStatus unlink(CachedNode& node);
    DbStatus removeChild(Place place);
    DbStatus propUpTree(CachedNode& node);
    DbStatus shrinkRoot();

    Pager& pager_;
    const KeyRules& keys_;
    int number_;
    std::array<NodeNumber, kMaxLevels> path_{};  // by level
};

}  // namespace tamrel::dbengine
