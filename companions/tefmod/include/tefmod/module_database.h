// TEFMOD: notes in the site database which console modules the site has.
#pragma once

#include <cstdint>

#include "base/export.h"

namespace tamrel {

enum ProductNumber : std::uint16_t { kMeteringProduct = 4301, kInventoryProduct = 4302 };

/// Adds the product's module to the current site's entries, or brings its entry up to date, keeping the date
/// of installation. False for an unknown product, and when the site database is missing or cannot be written.
TAMREL_EXPORT bool TEFMOD_UPDATEMODULEDATABASE(std::uint16_t product);

}  // namespace tamrel
