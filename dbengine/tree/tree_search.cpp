/*
 * Goes down from the root to a leaf, along the leaves in either direction, and back up to a
 * parent. seek notes in path_ the node from which it left each index level, and findParent starts
 * there, so a seek has to come first. Steps between neighbours pass a LoopGuard, which turns a
 * circle into kDbCorruptNode.
 */
#include "tree/tree.h"

namespace tamrel::dbengine {

DbResult<Place> Tree::seek(const Probe& probe) {
    DB_ASSIGN(CachedNode * node, readRoot());
    LoopGuard guard;
    while (!node->isLeaf()) {
        const int slot = keys_.lowerBound(*node, probe);
        // The probe is above the node's highest bound, so the search moves right on the same level
        // before it goes down.
        if (slot == node->childCount()) {
            DB_ASSIGN(node, follow(node->next, node->level, guard));
        } else {
            path_[node->level] = node->number;
            DB_ASSIGN(node, pager_.nodeRead(node->child(slot), node->level - 1));
        }
    }
    return Place{node, keys_.lowerBound(*node, probe)};
}

DbStatus Tree::settle(Place& place, LoopGuard& guard) {
    // Loops because erase without restructure can leave empty leaves in the chain.
    while (!place.atEntry()) {
        if (place.node->next == kNoNode) return kDbNotFound;
        DB_ASSIGN(place.node, follow(place.node->next, 0, guard));
        place.slot = 0;
    }
    return kDbOk;
}

DbStatus Tree::stepBack(Place& place, LoopGuard& guard) {
    while (place.slot == 0) {
        if (place.node->previous == kNoNode) return kDbNotFound;
        DB_ASSIGN(place.node, follow(place.node->previous, 0, guard));
        // In an empty leaf this is 0 again, so the loop goes on to the one before.
        place.slot = place.node->count();
    }
    --place.slot;
    return kDbOk;
}

DbStatus Tree::readRecord(Place place, Bytes& data) {
    data.clear();
    const Entry first = place.entry();
    LoopGuard guard;
    // The segments must follow each other from 0 without a gap: if 2 comes after 0, it does not
    // match the wanted 1, and the record is incomplete. The data then holds the pieces read so
    // far.
    for (Probe wanted{first.index(), first.payload(), first.record()};; ++wanted.segment, ++place.slot) {
        DB_TRY(renamed(settle(place, guard), kDbNotFound, kDbIncompleteRecord));
        const Entry entry = place.entry();
        if (keys_.compare(entry, wanted) != 0) return kDbIncompleteRecord;
        const std::optional<ByteView> key = keys_.keyOf(entry);
        if (!key) return kDbCorruptNode;
        const ByteView piece = entry.payload().subspan(key->size());
        data.insert(data.end(), piece.begin(), piece.end());
        if (entry.endsRecord()) return kDbOk;
    }
}

DbResult<CachedNode*> Tree::readRoot() {
    // A tree whose nodes were freed by fell has 0 levels, so its root level is -1.
    if (number_ > kLastTree || rootLevel() < 0 || rootLevel() >= kMaxLevels) return kDbCorruptNode;
    return pager_.nodeRead(pager_.header().root(number_), rootLevel());
}

DbResult<CachedNode*> Tree::follow(NodeNumber link, int level, LoopGuard& guard) {
    if (!guard.pass(link)) return kDbCorruptNode;
    return pager_.nodeRead(link, level);
}

DbResult<Place> Tree::findParent(NodeNumber child, int childLevel) {
    const int level = childLevel + 1;
    if (level > rootLevel()) return kDbCorruptNode;
    LoopGuard guard;
    // A split since the way down may have moved the pointer to the right.
    for (NodeNumber number = path_[level];;) {
        DB_ASSIGN(CachedNode * parent, follow(number, level, guard));
        // path_ holds no slots, so the child is looked for by its node number.
        for (int slot = 0; slot < parent->childCount(); ++slot)
            if (parent->child(slot) == child) return Place{parent, slot};
        number = parent->next;
    }
}

}  // namespace tamrel::dbengine
