#include "agent_config/platforms.h"

#include "tconapi/console.h"

namespace tamrel {
namespace {

constexpr std::string_view kSection = "LAN Inventory";
constexpr std::string_view kKey = "Categories";

std::uint16_t chosenPlatforms = 0;  // 0 until it has been read

}  // namespace

std::uint16_t INV_GETPLATFORMS() {
    if (chosenPlatforms == 0)
        chosenPlatforms = static_cast<std::uint16_t>(TCon_GetProfileInt(kSection, kKey, kInvAllPlatforms));
    if (chosenPlatforms == 0) chosenPlatforms = kInvAllPlatforms;
    return chosenPlatforms;
}

Status tinv::choosePlatforms(std::uint16_t bits) {
    chosenPlatforms = bits != 0 ? bits : kInvAllPlatforms;
    DtInv_SetPlatforms(chosenPlatforms);
    return TCon_WriteProfileInt(kSection, kKey, bits);
}

}  // namespace tamrel
