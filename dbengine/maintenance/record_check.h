#pragma once

#include "dbengine/maintenance.h"
#include "handle/connection.h"

namespace tamrel::dbengine {

/// The check of records and keys that BCHECKEX adds to the structural one, inside a bracket, over a file
/// whose trees are sound. It stops at the first fault.
DBFINDING checkRecords(Connection& connection, const DbDescribeStored& describe);

}  // namespace tamrel::dbengine
