#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tefdb/tefdb.h"

namespace tamrel::veltdb {

/// Finds a row's record by walking an index, and remembers every position that it passes. The index's cursor
/// always rests on the last of these, since going back to a position does not move it.
class RowPositions {
public:
    RowPositions(TEFDB* table, std::uint32_t index) : table_(table), index_(index) {}

    /// Nothing if the index ends before the row.
    std::optional<std::int32_t> positionOf(int row);
    int knownRows() const { return static_cast<int>(positions_.size()); }

private:
    TEFDB* table_;
    std::uint32_t index_;
    std::vector<std::int32_t> positions_;
};

}  // namespace tamrel::veltdb
