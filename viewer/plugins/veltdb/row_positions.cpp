#include "row_positions.h"

#include "tefdb/table.h"

namespace tamrel::veltdb {
namespace {

/// Few enough that writers on other workstations do not notice the read lock.
constexpr int kRowsPerLock = 2000;

}  // namespace

std::optional<std::int32_t> RowPositions::positionOf(int row) {
    while (knownRows() <= row) {
        const tdb::ReadLock lock(table_);
        for (int step = 0; step < kRowsPerLock && knownRows() <= row; ++step) {
            if (TDBRECORDSKIP(table_, index_, positions_.empty() ? kDbFirst : kDbNext) != kTdbOk)
                return std::nullopt;
            positions_.push_back(TDBRECORDGET(table_));
        }
    }
    return positions_[row];
}

}  // namespace tamrel::veltdb
