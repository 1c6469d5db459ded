#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dbengine/types.h"
#include "system_table.h"
#include "tefdb/types.h"

namespace tamrel::tefdb {

DbKeyType engineKeyType(std::uint8_t indexType);

/// The index definitions of a file, with copies of their segments.
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(IndexSet&&) = default;
    IndexSet& operator=(IndexSet&&) = default;

    /// Reads the file's definitions; an old file keeps them under a table's number, `fallbackOwner`.
    static TdbStatus load(SystemTable& items, std::string_view fallbackOwner, IndexSet& loaded);
    TdbStatus store(SystemTable& items) const;

    /// Changes nothing when a descriptor is refused.
    TdbStatus append(std::span<const SCHMIDX> more);

    std::span<const SCHMIDX> descriptors() const { return indexes_; }
    const SCHMIDX* find(std::uint32_t number) const;
    const INDEXLIST* engineList() const { return engineList_.data(); }

    /// Whether a table that was declared with these indexes may join a file that has the others.
    bool agreesWith(const IndexSet& others) const;

private:
    void link();

    std::vector<SCHMIDX> indexes_;
    std::vector<SCHMSEGFLDS> segments_;
    std::vector<INDEXLIST> engineList_{INDEXLIST{}};
    std::vector<DBSEGMENT> engineSegments_;
};

}  // namespace tamrel::tefdb
