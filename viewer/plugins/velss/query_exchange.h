#pragma once

#include "grid.h"
#include "viewer/table_exchange.h"

namespace tamrel::velss {

/// VWM_GETQUERY and VWM_SETQUERY.
void giveQuery(const SSTABLE& table, VWRQUERY& query);
void applyQuery(Grid& grid, const VWRQUERY& query);

}  // namespace tamrel::velss
