/*
 * Walks the header, the trees and the free chain of a node file and records the first fault as a
 * code and a node number. Trees are walked depth first from left to right, so the nodes of a level
 * turn up in sibling order and the leaf entries in key order; a little state per level and a copy
 * of the last leaf entry are enough to check links and order. The header has to pass first,
 * because its numbers size and bound what follows. The free chain comes after the trees, since it
 * relies on the record of nodes already seen.
 */
#include "tree/checker.h"

namespace tamrel::dbengine {
namespace {

// True for two entries of one segmented index whose segments are not known. Their order cannot be
// judged, so the callers accept it instead of reporting a fault.
bool isUncomparable(const KeyRules& keys, Entry a, Entry b) {
    return a.index() == b.index() && keys.typeOf(a.index()) == kDbKeySegmented &&
           keys.segmentsOf(a.index()).empty();
}

class Checker {
public:
    Checker(Pager& pager, const KeyRules& keys, const std::function<void(std::int32_t)>& progress)
        : pager_(pager), header_(pager.header()), keys_(keys), progress_(progress) {}

    // A finding without a fault code can still have keysUncompared set, which means that the order
    // of some keys was taken on trust.
    DBFINDING run() {
        bool sound = checkHeader();
        for (int tree = 0; sound && tree <= kLastTree; ++tree)
            if (header_.hasTree(tree)) sound = treeCheck(tree);
        if (sound && checkFreeChain() && pager_.isSuspect()) checkNoneIsLost();
        return finding_;
    }

private:
    /// The separators between which a node's entries must lie; the upper one is included.
    struct Bounds {
        std::optional<Entry> lower;
        std::optional<Entry> upper;
    };
    /// What the last node seen on a level says about the one that follows.
    struct Level {
        NodeNumber last = kNoNode;
        NodeNumber next = kNoNode;
        NodeNumber nextFirstChild = kNoNode;
    };

    bool fail(DbStatus code, NodeNumber node) {
        finding_.code = code;
        finding_.node = node;
        return false;
    }

    bool isUsed(NodeNumber node) const { return node >= 0 && node < header_.nextNode; }

    // The tree number is tested first because it may come straight from the header's index table.
    // The limit on levels keeps later accesses inside levels_.
    bool isPlausibleTree(int tree) const {
        return tree <= kLastTree && header_.hasTree(tree) && isUsed(header_.root(tree)) &&
               header_.levels(tree) >= 1 && header_.levels(tree) <= kMaxLevels;
    }

    bool checkHeader() {
        bool sound = header_.nextNode >= 1 && header_.nodeCount >= header_.nextNode &&
                     header_.freeChain >= kNoNode &&
                     offsetOf(header_.nodeCount) <= pager_.file().size().valueOr(0);
        // The first loop covers the trees that exist, the second the trees that indexes refer to,
        // so an index without a tree is a fault too.
        for (int tree = 0; tree <= kLastTree; ++tree)
            sound &= !header_.hasTree(tree) || isPlausibleTree(tree);
        for (const int tree : header_.indexTrees) sound &= isPlausibleTree(tree);
        if (!sound) return fail(kDbCheckHeader, kNoNode);
        // nextNode comes from the disk and is used as a size only now that it is known to be at
        // least 1 and covered by the file.
        seen_.resize(header_.nextNode);
        return true;
    }

    // A number outside the used range gets the same code as a failed read, so callers may pass an
    // unchecked link.
    DbStatus load(NodeNumber number, Node& node) {
        if (progress_) progress_(nodesRead_);
        ++nodesRead_;
        node.number = number;
        if (!isUsed(number) || pager_.readImage(number, node.image()) != kDbOk) return kDbCheckNodeUnreadable;
        return node.parse(header_.order());
    }

    bool treeCheck(int tree) {
        levels_ = {};
        lastEntry_.reset();
        root_ = header_.root(tree);
        if (!checkNode(root_, header_.levels(tree) - 1, {})) return false;
        // Nothing followed the last node of a level, so its next link must be empty.
        for (const Level& level : levels_)
            if (level.next != kNoNode) return fail(kDbCheckNextLink, level.last);
        // A tree must not stop in the middle of a record; an empty tree has no last entry and
        // passes.
        return !lastEntry_ || lastEntry_->view().endsRecord() || fail(kDbCheckKeyOrder, levels_[0].last);
    }

    // The recursion goes down one level at a time and so ends even if child pointers form a loop.
    // The node stays on the stack while its children are checked, which keeps the entries in their
    // bounds valid.
    bool checkNode(NodeNumber number, int level, const Bounds& bounds) {
        Node node;
        const DbStatus status = load(number, node);
        if (number == root_ && (status == kDbCheckNodeUnreadable || node.level != level))
            return fail(kDbCheckRoot, number);
        // The level is judged before the other parse faults, and must match before checkLinks uses
        // it as an array index.
        if (status != kDbCheckNodeUnreadable && node.level != level) return fail(kDbCheckLevel, number);
        if (status != kDbOk) return fail(status, number);
        if (!node.hasCleanTail()) return fail(kDbCheckEntries, number);
        if (!checkLinks(node) || !checkEntries(node, bounds)) return false;
        return node.isLeaf() || checkChildren(node, bounds);
    }

    bool checkLinks(const Node& node) {
        Level& level = levels_[node.level];
        if (node.next == node.previous && node.next != kNoNode) return fail(kDbCheckLinksEqual, node.number);
        if (node.next < kNoNode) return fail(kDbCheckNextLink, node.number);
        // On the first node of a level last is kNoNode, so that node must have no left neighbour.
        // A node seen before is reached by two pointers.
        if (node.previous != level.last || seen_[node.number]) return fail(kDbCheckPreviousLink, node.number);
        if (level.last != kNoNode) {
            if (level.next != node.number) return fail(kDbCheckNextLink, level.last);
            // The child after a node's last entry must be the first child of its right neighbour.
            if (!node.isLeaf() && level.nextFirstChild != node.firstChild)
                return fail(kDbCheckChildPointer, level.last);
        }
        seen_[node.number] = true;
        level = {node.number, node.next, node.isLeaf() ? kNoNode : node.child(node.count())};
        return true;
    }

    bool checkEntries(const Node& node, const Bounds& bounds) {
        for (int slot = 0; slot < node.count(); ++slot) {
            const Entry entry = node.entry(slot);
            // An inner entry holds exactly a key and a child pointer, whereas a leaf entry may
            // carry data after its key.
            const std::optional<ByteView> key = keys_.keyOf(entry);
            if (!key || (!node.isLeaf() && key->size() + Entry::kChildSize != entry.payload().size()))
                return fail(kDbCheckKeyLength, node.number);
            finding_.keysUncompared |= isUncomparable(keys_, entry, entry);
            // Leaf entries are compared across leaf borders through lastEntry_, inner entries only
            // within their node.
            const bool inOrder =
                node.isLeaf() ? follows(entry) : slot == 0 || isBelow(node.entry(slot - 1), entry);
            if (!inOrder) return fail(kDbCheckKeyOrder, node.number);
        }
        if (node.count() == 0) return true;
        const Entry last = node.entry(node.count() - 1);
        // Between separators 10 and 20 a node may hold 11 to 20 but not 10. In a suspect file an
        // inner node must also end at exactly 20.
        const bool reachable = (!bounds.lower || isBelow(*bounds.lower, node.entry(0))) &&
                               (!bounds.upper || isUncomparable(keys_, last, *bounds.upper) ||
                                keys_.compare(last, *bounds.upper) <= 0);
        // A high key below its parent's bound is a change of which only a part was written.
        const bool torn =
            pager_.isSuspect() && !node.isLeaf() && bounds.upper && keys_.compare(last, *bounds.upper) != 0;
        return (reachable && !torn) || fail(kDbCheckEntry, node.number);
    }

    bool checkChildren(const Node& node, const Bounds& bounds) {
        if (node.childCount() == 0) return fail(kDbCheckEntries, node.number);
        for (int slot = 0; slot < node.childCount(); ++slot) {
            if (!isUsed(node.child(slot))) return fail(kDbCheckChildPointer, node.number);
            // With separators 10 and 20 in a node bounded by 5 and 30, the children get 5 to 10,
            // 10 to 20 and 20 to 30.
            const Bounds inner{slot > 0 ? node.entry(slot - 1) : bounds.lower,
                               slot < node.count() ? node.entry(slot) : bounds.upper};
            if (!checkNode(node.child(slot), node.level - 1, inner)) return false;
        }
        return true;
    }

    bool isBelow(Entry a, Entry b) const { return isUncomparable(keys_, a, b) || keys_.compare(a, b) < 0; }

    // Keeps a copy of the entry, because the leaf's buffer is gone by the time the next leaf is
    // read. The comparison has to come before emplace, which replaces what before refers to.
    bool follows(Entry entry) {
        const std::optional<Entry> before = lastEntry_ ? std::optional(lastEntry_->view()) : std::nullopt;
        const bool inOrder = followsInOrder(keys_, before ? &*before : nullptr, entry);
        lastEntry_.emplace(entry, header_.order());
        return inOrder;
    }

    bool checkFreeChain() {
        Node node;
        for (NodeNumber number = header_.freeChain; number != kNoNode; number = node.next) {
            const DbStatus status = load(number, node);
            if (status == kDbCheckNodeUnreadable) return fail(status, number);
            const bool isFree = status == kDbOk && node.level == Node::kFreeLevel && node.count() == 0 &&
                                node.firstChild == kNoNode && node.previous == kNoNode;
            // The mark catches both a free node that is still in a tree and a chain that runs in a
            // circle, so the loop ends.
            if (!isFree || seen_[number]) return fail(kDbCheckFreeChain, number);
            seen_[number] = true;
        }
        return true;
    }

    void checkNoneIsLost() {
        if (const auto lost = std::find(seen_.begin(), seen_.end(), false); lost != seen_.end())
            fail(kDbCheckFreeChain, static_cast<NodeNumber>(lost - seen_.begin()));
    }

    Pager& pager_;
    const Header& header_;
    const KeyRules& keys_;
    const std::function<void(std::int32_t)>& progress_;

    DBFINDING finding_;
    std::int32_t nodesRead_ = 0;
    std::vector<bool> seen_;
    NodeNumber root_ = kNoNode;
    std::array<Level, kMaxLevels> levels_;
    std::optional<LooseEntry> lastEntry_;
};

}  // namespace

DBFINDING checkStructure(Pager& pager, const KeyRules& keys,
                         const std::function<void(std::int32_t)>& progress) {
    return Checker(pager, keys, progress).run();
}

bool followsInOrder(const KeyRules& keys, const Entry* before, Entry entry) {
    // After an unfinished segment 2 only segment 3 of the same key and record will do; otherwise
    // the entry must be a segment 0.
    if (before && !before->endsRecord())
        return keys.compare(entry, Probe{before->index(), before->payload(), before->record(),
                                         before->segment() + 1}) == 0;
    if (entry.segment() != 0) return false;
    return !before || isUncomparable(keys, *before, entry) || keys.compare(*before, entry) < 0;
}

}  // namespace tamrel::dbengine
