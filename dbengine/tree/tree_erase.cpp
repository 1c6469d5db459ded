// Nodes are never merged, only freed when empty. The keys that would have gone into a freed node go to the
// one on its right from then on, or to the one on its left if it was the last of its level.

#include "tree/tree.h"

namespace tamrel::dbengine {

DbStatus Tree::erase(Place place, bool restructure) {
    CachedNode* node = place.node;
    pager_.change(*node);
    node->erase(place.slot);
    if (!restructure || node->count() > 0 || isRoot(*node)) return kDbOk;

    for (;;) {
        DB_ASSIGN(const Place parent, findParent(node->number, node->level));
        DB_TRY(unlink(*node));
        node = parent.node;
        if (node->childCount() > 1) {
            DB_TRY(removeChild(parent));
            return shrinkRoot();
        }
        if (isRoot(*node)) {
            pager_.change(*node);
            node->reset(pager_.order(), 0);
            pager_.changeHeader().setRoot(number_, node->number, 1);
            return kDbOk;
        }
    }
}

/// Takes a node that has nothing left in it out of its level, and frees it.
DbStatus Tree::unlink(CachedNode& node) {
    if (node.next != kNoNode) {
        DB_ASSIGN(CachedNode * right, pager_.nodeRead(node.next, node.level));
        pager_.change(*right);
        right->previous = node.previous;
    }
    if (node.previous != kNoNode) {
        DB_ASSIGN(CachedNode * left, pager_.nodeRead(node.previous, node.level));
        if (!left->isLeaf() && left->count() == 0) return kDbCorruptNode;
        pager_.change(*left);
        left->next = node.next;
        if (!left->isLeaf()) {
            if (node.next == kNoNode)
                left->erase(left->count() - 1);  // the last node of a level has no high key
            else
                left->setChild(left->count(), node.child(node.count()));
        }
    }
    pager_.release(node);
    return kDbOk;
}

/// Removes one of several children of an index node, with its upper bound.
DbStatus Tree::removeChild(Place place) {
    CachedNode& node = *place.node;
    pager_.change(node);
    if (!place.atEntry()) {
        node.erase(place.slot - 1);
        return kDbOk;
    }
    const NodeNumber heir = place.entry().child();
    node.setChild(place.slot, heir);
    node.erase(place.slot);

    if (place.slot == 0 && node.previous != kNoNode) {
        DB_ASSIGN(CachedNode * left, pager_.nodeRead(node.previous, node.level));
        pager_.change(*left);
        left->setChild(left->count(), heir);
    }
    const bool lostHighKey = node.next != kNoNode && !place.atEntry();
    return lostHighKey ? propUpTree(node) : kDbOk;
}

/// Makes the node's new, lower high key its upper bound in the levels above.
DbStatus Tree::propUpTree(CachedNode& node) {
    LooseEntry bound(node.entry(node.count() - 1), pager_.order());
    for (const CachedNode* child = &node;;) {
        DB_ASSIGN(const Place place, findParent(child->number, child->level));
        if (!place.atEntry()) return kDbCorruptNode;
        CachedNode& parent = *place.node;
        const NodeNumber next = parent.next;
        const bool isHighKey = next != kNoNode && place.slot == parent.count() - 1;

        bound.setChild(place.entry().child());
        pager_.change(parent);
        parent.erase(place.slot);
        DB_TRY(insert(place, bound.view()));
        if (!isHighKey) return kDbOk;
        // A longer key may have split the parent, whose high key is then in the new node.
        DB_ASSIGN(child, pager_.nodeRead(parent.next == next ? parent.number : parent.next, parent.level));
    }
}

DbStatus Tree::shrinkRoot() {
    for (;;) {
        DB_ASSIGN(CachedNode * root, readRoot());
        if (root->isLeaf() || root->count() > 0) return kDbOk;
        pager_.changeHeader().setRoot(number_, root->firstChild, root->level);
        pager_.release(*root);
    }
}

DbStatus Tree::fell() {
    DB_ASSIGN(const CachedNode* root, readRoot());
    NodeNumber first = root->number;
    for (int level = root->level; level >= 0; --level) {
        DB_ASSIGN(const CachedNode* leftmost, pager_.nodeRead(first, level));
        // A circle ends at a node that is free by then, and so on no level.
        for (NodeNumber number = std::exchange(first, leftmost->firstChild); number != kNoNode;) {
            DB_ASSIGN(CachedNode * node, pager_.nodeRead(number, level));
            number = node->next;
            pager_.release(*node);
            DB_TRY(pager_.evict());
        }
    }
    pager_.changeHeader().setRoot(number_, 0, 0);
    return kDbOk;
}

}  // namespace tamrel::dbengine
