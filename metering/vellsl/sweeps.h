// The cleanups. They run inside somebody's program start. By themselves they hold the file lock for one
// record at a time; a request runs them under its own, before it decides, and they then take no turn at the
// file of their own.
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
