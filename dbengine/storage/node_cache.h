#pragma once

#include <array>
#include <memory>
#include <vector>

#include "storage/node.h"

namespace tamrel::dbengine {

struct CachedNode : Node {
    bool changed = false;
    bool newlyTaken = false;   ///< Not yet on the disk in its present role.
    bool gaveEntries = false;  ///< Split, and on the disk it still holds the entries that moved.
    std::uint32_t frame = 0;   ///< Where the cache keeps it.
};

/// The nodes of one file, by number. It never evicts by itself, so a pointer stays valid until its node is
/// dropped.
///
/// Which node goes first: a few leaves are kept, those used last, for the walks that stay in one leaf for a
/// while; beyond those a leaf goes before any index node, since a search goes through the same few index
/// nodes on its way to any of many leaves. Among index nodes the one used least of late goes, so that the
/// nodes high in a tree, and those of a small tree that every search passes, outlast those of a large tree
/// that each search passes only one of. A scan of many leaves therefore evicts no index node. Changed leaves
/// stay longer than the others, up to a quarter of the cache, because dropping one means writing them all.
class NodeCache {
public:
    std::size_t size() const { return size_; }

    /// Null if the node is not here.
    CachedNode* find(NodeNumber number);
    /// An unchanged node of undefined contents.
    CachedNode& add(NodeNumber number);
    /// Counts a use of a node that holds what it is to hold.
    void use(CachedNode& node);
    /// The node to drop next, to bring the cache down towards `capacity` nodes.
    CachedNode& victim(std::size_t capacity);
    /// Drops the unchanged leaves but those that a cache of `capacity` nodes keeps whatever else it holds.
    /// For a cache that a long bracket has grown far beyond its size, where a victim() for each would take
    /// long.
    void dropLeaves(std::size_t capacity);
    void drop(NodeNumber number);
    void clear();

    void markChanged(CachedNode& node);
    bool hasChanges() const { return !changed_.empty(); }
    /// The changed nodes in the order in which to write them, now marked as unchanged. Newly taken ones come
    /// first, so that an entry which a split moves is always on the disk at least once.
    std::vector<CachedNode*> takeChanges();

private:
    enum Kind { kUnchangedLeaf, kChangedLeaf, kIndexNode, kKinds };
    struct Bucket {
        NodeNumber number = kNoNode;
        std::uint32_t frame = 0;
    };

    /// The bucket that holds the number, or else the empty one where it belongs.
    Bucket& bucketOf(NodeNumber number);
    void growTable();
    void rerank(std::uint32_t frame, std::uint64_t rank);
    void enterLeaf(std::uint32_t frame);
    void leaveLeaves(std::uint32_t frame);
    void age();

    std::vector<std::unique_ptr<CachedNode>> frames_;  // the first size_ are in use
    // By frame, the order in which they go: the kind, then a leaf's last use, or an index node's uses of late
    // and its last use. Apart from the nodes, so that the choice touches no node.
    std::vector<std::uint64_t> ranks_;
    std::uint32_t size_ = 0;
    std::array<std::uint32_t, kKinds> kinds_{};    ///< Frames of each kind, new ones as unchanged leaves.
    std::vector<std::uint32_t> unchangedLeaves_;   ///< Their frames, in no order.
    std::vector<std::uint32_t> placeAmongLeaves_;  ///< By frame, where unchangedLeaves_ has it.
    std::uint64_t clock_ = 0;
    std::uint32_t untilAging_ = 0;
    // Open addressing, at most half full. Every step down a tree looks here, and a standard map took a tenth
    // of the time of an add.
    std::vector<Bucket> table_ = std::vector<Bucket>(64);
    std::vector<CachedNode*> changed_;
};

}  // namespace tamrel::dbengine
