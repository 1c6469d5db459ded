#pragma once

// The objects that a table holds or links to.

#include "viewer/table_records.h"

namespace tamrel::velss {

/// For the status window; empty for a picture without any name.
std::string describeObject(const SSTABLE& table, const SSEMBED& object);

/// Has the viewer program show the linked file of a cell's object, or a temporary copy of the embedded one.
void openObject(SSTABLE& table, SSCELL& cell);

}  // namespace tamrel::velss
