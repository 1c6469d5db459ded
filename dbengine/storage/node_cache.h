#pragma once

#include <list>
#include <vector>

#include "storage/node.h"

namespace tamrel::dbengine {

struct CachedNode : Node {
    bool changed = false;
    bool newlyTaken = false;   ///< Not yet on the disk in its present role.
    bool gaveEntries = false;  ///< Split, and on the disk it still holds the entries that moved.
};

/// The nodes of one file, by number and in order of use. It never evicts by itself, so a pointer stays valid
/// until its node is dropped.
class NodeCache {
public:
    std::size_t size() const { return nodes_.size(); }

    /// Counts as a use. Null if the node is not here.
    CachedNode* find(NodeNumber number);
    /// An unchanged node of undefined contents.
    CachedNode& add(NodeNumber number);
    CachedNode& oldest() { return nodes_.back(); }
    void drop(NodeNumber number);
    void clear();

    void markChanged(CachedNode& node);
    bool hasChanges() const { return !changed_.empty(); }
    /// The changed nodes in the order in which to write them, now marked as unchanged. Newly taken ones come
    /// first, so that an entry which a split moves is always on the disk at least once.
    std::vector<CachedNode*> takeChanges();

private:
    using Nodes = std::list<CachedNode>;
    struct Bucket {
        NodeNumber number = kNoNode;
        Nodes::iterator node;
    };

    /// The bucket that holds the number, or else the empty one where it belongs.
    Bucket& bucketOf(NodeNumber number);
    void growTable();

    Nodes nodes_;  // most recently used first
    Nodes spare_;
    // Open addressing, at most half full. Every step down a tree looks here, and a standard map took a tenth
    // of the time of an add.
    std::vector<Bucket> table_ = std::vector<Bucket>(64);
    std::vector<CachedNode*> changed_;
};

}  // namespace tamrel::dbengine
