// Texts that several parts of the library show.
#pragma once

namespace tamrel::swinv {

constexpr const char* kCaption = "LAN Inventory";
constexpr const char* kUnknownPublisher = "(Unknown)";

}  // namespace tamrel::swinv
