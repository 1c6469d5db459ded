// Licences that another site sends in a transfer file (docs/formats/metering.md).
#pragma once

#include <optional>
#include <vector>

#include "teftfile/transfer_file.h"
#include "vellsm/vellsm.h"

namespace tamrel::tmet {

/// The licences from the file's position on, each with its entries, as the sender stores them. Nothing if the
/// file is damaged.
std::optional<std::vector<LICENSE_REC>> readTransferFile(TransferFile& file);

/// Adds the licences or brings earlier copies up to date, and adds the entries that those lack. False if
/// anything could not be applied; the rest is.
bool importLicenses(LSMHANDLE files, const std::vector<LICENSE_REC>& licenses);

}  // namespace tamrel::tmet
