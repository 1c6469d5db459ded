// The platforms whose categories and fields the console lists. The choice is the console's, not the agents'.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "tinv/tinv.h"

namespace tamrel::tinv {

/// Sets what INV_GETPLATFORMS answers.
Status choosePlatforms(std::uint16_t bits);

}  // namespace tamrel::tinv
