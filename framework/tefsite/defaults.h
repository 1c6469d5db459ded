#pragma once

#include <cstdint>

#include "tefsite/records.h"

namespace tamrel::tefsite {

/// So many minutes, or one minute when the environment asks for a demonstration.
Duration defaultInterval(std::uint8_t minutes);

/// File transfer every 30 minutes from now on.
void setDefaultTransfer(SITE_STRUCT& site);

}  // namespace tamrel::tefsite
