#include "agent_config/platforms.h"

#include "tconapi/console.h"

namespace tamrel {
namespace {

constexpr std::string_view kSection = "LAN Inventory";
constexpr std::string_view kKey = "Categories";
constexpr std::uint16_t kAllPlatforms = kInvDos | kInvOs2 | kInvMacintosh | kInvWindows;

std::uint16_t chosenPlatforms = 0;  // 0 until it has been read

}  // namespace

std::uint16_t INV_GETPLATFORMS() {
    if (chosenPlatforms == 0)
        chosenPlatforms = static_cast<std::uint16_t>(TCon_GetProfileInt(kSection, kKey, kAllPlatforms));
    if (chosenPlatforms == 0) chosenPlatforms = kAllPlatforms;
    return chosenPlatforms;
}

Status tinv::choosePlatforms(std::uint16_t bits) {
    chosenPlatforms = bits;
    return TCon_WriteProfileInt(kSection, kKey, bits);
}

}  // namespace tamrel
