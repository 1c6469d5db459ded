// The cleanups. They run inside somebody's program start, so they hold the file lock for one record at a
// time.
#pragma once

#include "ledger.h"

namespace tamrel::vellsl {

/// Drops the contexts of dead workstations and of licences that have gone, and puts every count right.
LsStatus sweepDeadWorkstations(Ledger& ledger);
LsStatus sweepReservations(Ledger& ledger);
LsStatus sweepBoth(Ledger& ledger);

/// Runs those whose interval has passed; the LSInfo record lets one workstation do that for all. It fails
/// only over that record: what a sweep could not do is left to the next.
LsStatus runDueSweeps(Ledger& ledger);

}  // namespace tamrel::vellsl
