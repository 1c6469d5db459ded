#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tnl/module.h"

namespace tamrel::tefcfg {

struct ConfigurableModule {
    std::string displayName;
    std::string application;  ///< The name of its configurations.
    std::uint32_t version = 0;
    std::uint16_t menuCommand = 0;
    TnlCommandProc* commandProc = nullptr;

    /// An old-style module keeps its settings itself.
    bool hasConfigurations() const { return static_cast<std::uint16_t>(version) != 0; }
};

/// The installed modules that can be configured, each display name once.
std::vector<ConfigurableModule> discoverModules();

}  // namespace tamrel::tefcfg
