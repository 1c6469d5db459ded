#pragma once

#include <functional>

#include "handle/connection.h"

namespace tamrel::dbengine {

/// Calls `visit` for each entry of a tree, along the links of its leaves, with a write bracket for each leaf.
/// `visit` leaves the place at the entry to go on with: it steps over the entry, or erases it.
/// `progress`, which may be empty, is called before each leaf.
inline DbStatus walkLeaves(Connection& connection, int treeNumber,
                           const std::function<DbStatus(Tree&, Place&)>& visit,
                           const std::function<void()>& progress = {}) {
    Tree tree(connection.pager(), connection.keys(), treeNumber);
    DB_ASSIGN(const Place start, tree.seek({.index = 0}));
    LoopGuard guard;
    for (NodeNumber leaf = start.node->number; leaf != kNoNode;) {
        if (!guard.pass(leaf)) return kDbCorruptNode;
        if (progress) progress();
        DB_TRY(connection.writing([&]() -> DbStatus {
            Place place;
            DB_ASSIGN(place.node, connection.pager().nodeRead(leaf, 0));
            while (place.atEntry()) DB_TRY(visit(tree, place));
            leaf = place.node->next;
            return kDbOk;
        }));
    }
    return kDbOk;
}

}  // namespace tamrel::dbengine
