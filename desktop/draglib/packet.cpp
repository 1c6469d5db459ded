#include "packet.h"

#include <algorithm>
#include <limits>

namespace tamrel::draglib {
namespace {

constexpr std::size_t kMaxNameLength = 255;

std::map<HPACKET, Packet> packets;
HPACKET lastHandle = 0;

bool hasName(std::span<const std::string> names, std::string_view wanted) {
    return std::ranges::any_of(names,
                               [wanted](const std::string& name) { return equalIgnoringCase(name, wanted); });
}

}  // namespace

bool ItemType::hasFormat(std::string_view format) const {
    return hasName(formats, format);
}

std::string_view ItemType::property(std::uint16_t index, std::string_view key) const {
    for (const std::uint16_t item : {index, kEveryDragItem})
        if (const auto values = properties.find(item); values != properties.end())
            if (const auto value = values->second.find(key); value != values->second.end())
                return value->second;
    return "";
}

HPACKET Packet::create(HWND source) {
    if (packets.size() == std::numeric_limits<HPACKET>::max()) return 0;
    do ++lastHandle;
    while (lastHandle == 0 || packets.contains(lastHandle));
    packets[lastHandle].state.source = source;
    return lastHandle;
}

void Packet::destroy(HPACKET handle) {
    packets.erase(handle);
}

Packet* Packet::find(HPACKET handle) {
    const auto found = packets.find(handle);
    return found == packets.end() ? nullptr : &found->second;
}

ItemType* Packet::findType(std::string_view name) {
    const auto found = std::ranges::find_if(
        types_, [name](const ItemType& type) { return equalIgnoringCase(type.name, name); });
    return found == types_.end() ? nullptr : &*found;
}

ItemType* Packet::findOrAddType(std::string_view name) {
    if (ItemType* type = findType(name)) return type;
    if (!isSoundName(name)) return nullptr;
    return &types_.emplace_back(ItemType{.name = std::string(name), .formats = {std::string(name)}});
}

std::vector<std::string> Packet::typeNames() const {
    std::vector<std::string> names;
    for (const ItemType& type : types_) names.push_back(type.name);
    return names;
}

std::vector<std::string> Packet::formats() const {
    std::vector<std::string> names;
    for (const ItemType& type : types_)
        for (const std::string& format : type.formats)
            if (!hasName(names, format)) names.push_back(format);
    return names;
}

bool isSoundName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength;
}

DragComparison compareNames(std::span<const std::string> given, std::span<const std::string> present) {
    const auto found =
        std::ranges::count_if(given, [&](const std::string& name) { return hasName(present, name); });
    if (found == 0) return kDragDisjoint;
    if (found == std::ssize(given)) return std::ssize(present) > found ? kDragSuperset : kDragEqual;
    return found == std::ssize(present) ? kDragSubset : kDragOverlap;
}

}  // namespace tamrel::draglib
