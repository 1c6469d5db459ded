#pragma once

#include <memory>
#include <vector>

#include "storage/node.h"

namespace tamrel::dbengine {

struct CachedNode : Node {
    bool changed = false;
    bool newlyTaken = false;   ///< Not yet on the disk in its present role.
    bool gaveEntries = false;  ///< Split, and on the disk it still holds the entries that moved.
};

/// The nodes of one file, by number. It never evicts by itself, so a pointer stays valid until its node is
/// dropped.
class NodeCache {
public:
    std::size_t size() const { return size_; }

    /// Counts as a use. Null if the node is not here.
    CachedNode* find(NodeNumber number);
    /// An unchanged node of undefined contents.
    CachedNode& add(NodeNumber number);
    /// The node to drop next: one that has not been used for long, and a leaf rather than an index node.
    CachedNode& victim();
    void drop(NodeNumber number);
    void clear();

    void markChanged(CachedNode& node);
    bool hasChanges() const { return !changed_.empty(); }
    /// The changed nodes in the order in which to write them, now marked as unchanged. Newly taken ones come
    /// first, so that an entry which a split moves is always on the disk at least once.
    std::vector<CachedNode*> takeChanges();

private:
    /// A hand goes round the frames and takes a chance from each; a use gives them back. Unlike a list in
    /// order of use, this touches no node but the one that is wanted.
    struct Frame {
        std::unique_ptr<CachedNode> node = std::make_unique<CachedNode>();
        int chances = 0;
    };
    struct Bucket {
        NodeNumber number = kNoNode;
        std::uint32_t frame = 0;
    };

    /// The bucket that holds the number, or else the empty one where it belongs.
    Bucket& bucketOf(NodeNumber number);
    void growTable();

    std::vector<Frame> frames_;  // the first size_ are in use
    std::uint32_t size_ = 0;
    std::uint32_t hand_ = 0;
    // Open addressing, at most half full. Every step down a tree looks here, and a standard map took a tenth
    // of the time of an add.
    std::vector<Bucket> table_ = std::vector<Bucket>(64);
    std::vector<CachedNode*> changed_;
};

}  // namespace tamrel::dbengine
