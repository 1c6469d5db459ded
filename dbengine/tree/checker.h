#pragma once

#include <functional>

#include "storage/pager.h"
#include "tree/keys.h"

namespace tamrel::dbengine {

/// Checks the header, every tree and the free chain as they lie on the disk, inside a bracket, and stops at
/// the first fault. If the pager is suspect, a node that is in no tree and not free is a fault too: a later
/// rebuild would bring its stale entries back. `progress` is told the nodes read so far, and may be empty.
DBFINDING checkStructure(Pager& pager, const KeyRules& keys,
                         const std::function<void(std::int32_t)>& progress = {});

/// Whether `entry` may come right after `before`, which is null at the start of a tree: as the next segment
/// of the same record, or as the start of a greater one.
bool followsInOrder(const KeyRules& keys, const Entry* before, Entry entry);

}  // namespace tamrel::dbengine
