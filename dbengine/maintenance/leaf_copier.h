#pragma once

#include <functional>

#include "handle/connection.h"

namespace tamrel::dbengine {

/// Adds the entries of one file's leaves to another file. It reads the nodes in the order of the disk and
/// follows no links, so it needs no sound tree.
class LeafCopier {
public:
    using Filter = std::function<bool(Entry)>;

    LeafCopier(Connection& source, Connection& target);

    /// Takes over the counters and the custom information.
    DbStatus copyCounters();
    /// Copies the entries that `wanted` accepts. One that is there already is skipped, because an interrupted
    /// split leaves entries twice. `progress` is called for each node.
    DbStatus copy(const Filter& wanted, const std::function<void()>& progress);
    /// Whether a leaf could be read in part only.
    bool metDamage() const { return metDamage_; }

private:
    DbStatus copyEntry(Entry entry);

    Connection& source_;
    Connection& target_;
    Header sourceLayout_;  // the target's key types in the source's word order
    bool metDamage_ = false;
};

/// The header of an empty file with the word order and the key types of `old`.
Header emptyHeaderLike(const Header& old);

}  // namespace tamrel::dbengine
