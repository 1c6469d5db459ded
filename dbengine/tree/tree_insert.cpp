/*
 * Adds an entry at a place found by seek, and splits nodes upwards for as long as there is no
 * room. Each split hands a separator to the level above, where the parent is looked up from the
 * recorded path; above a split root, a new root grows.
 */
#include "tree/tree.h"

namespace tamrel::dbengine {

DbStatus Tree::insert(Place place, Entry entry) {
    // Declared outside the loop because entry refers to its bytes until the next level has taken
    // them.
    LooseEntry separator;
    while (!place.node->hasRoomFor(entry)) {
        const CachedNode& left = *place.node;
        DB_ASSIGN(const CachedNode* right, split(place, entry));

        const Entry bound = left.entry(left.count() - 1);
        const std::optional<ByteView> key = keys_.keyOf(bound);
        if (!key) return kDbCorruptNode;
        // Goes in at left's own slot in the parent, so that it bounds left from above and right
        // becomes the child after it.
        separator = LooseEntry::separator(pager_.order(), bound, *key, right->number);
        entry = separator.view();
        DB_ASSIGN(place, readUp(left));
    }
    pager_.change(*place.node);
    place.node->insert(place.slot, entry);
    return kDbOk;
}

DbResult<CachedNode*> Tree::split(Place place, Entry entry) {
    CachedNode& left = *place.node;
    CachedNode* neighbour = nullptr;
    // Read before any link changes, so that a failed read leaves the chain as it was.
    if (left.next != kNoNode) {
        DB_ASSIGN(neighbour, pager_.nodeRead(left.next, left.level));
    }
    DB_ASSIGN(CachedNode * right, pager_.take(number_, left.level));

    pager_.change(left);
    left.splitInto(*right, place.slot, entry);
    left.gaveEntries = true;
    right->previous = left.number;
    // If 5 was linked to 9 and the new node is 12, the chain becomes 5, 12, 9.
    right->next = std::exchange(left.next, right->number);
    if (neighbour) {
        pager_.change(*neighbour);
        neighbour->previous = right->number;
    }
    return right;
}

DbResult<Place> Tree::readUp(const Node& node) {
    return isRoot(node) ? growRoot(node) : findParent(node.number, node.level);
}

DbResult<Place> Tree::growRoot(const Node& oldRoot) {
    const int level = oldRoot.level + 1;
    // path_ has kMaxLevels elements, so this level would lie outside it.
    if (level == kMaxLevels) return kDbCorruptNode;
    DB_ASSIGN(CachedNode * root, pager_.take(number_, level));
    root->firstChild = oldRoot.number;
    pager_.changeHeader().setRoot(number_, root->number, level + 1);
    path_[level] = root->number;
    return Place{root, 0};
}

DbStatus Tree::plant() {
    DB_ASSIGN(const CachedNode* root, pager_.take(number_, 0));
    pager_.changeHeader().setRoot(number_, root->number, 1);
    return kDbOk;
}

}  // namespace tamrel::dbengine
