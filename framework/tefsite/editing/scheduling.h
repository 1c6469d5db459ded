#pragma once

#include <vector>

#include "tefsite/site_list.h"

namespace tamrel::tefsite {

/// The replicated tables of all the modules that the console has loaded.
std::vector<ModuleTable> replicatedTables();

}  // namespace tamrel::tefsite
