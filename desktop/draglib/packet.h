#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "draglib/packet.h"

namespace tamrel::draglib {

// Where a drag stands. The engine copies this into the packet before it tells anybody anything.
struct DragState {
    HWND source = 0;
    HWND target = 0;
    HWND underPointer = 0;
    Point point;
    std::uint32_t object = 0;
    std::uint32_t mode = 0;
};

struct ItemType {
    std::string name;
    std::uint16_t count = 0;
    std::vector<std::string> formats;
    std::map<std::uint16_t, std::map<std::string, std::string, LessIgnoringCase>> properties;

    bool hasFormat(std::string_view format) const;
    // The item's own, else that of every item; empty when there is neither.
    std::string_view property(std::uint16_t index, std::string_view key) const;
};

class Packet {
public:
    static HPACKET create(HWND source);
    static void destroy(HPACKET handle);
    // Null for a stale handle. A callback may destroy the packet, so the pointer does not last beyond one.
    static Packet* find(HPACKET handle);

    const std::vector<ItemType>& types() const { return types_; }
    ItemType* findType(std::string_view name);
    // Null when that cannot be a name.
    ItemType* findOrAddType(std::string_view name);

    std::vector<std::string> typeNames() const;
    // Of all types, each once.
    std::vector<std::string> formats() const;

    DragState state;

private:
    std::vector<ItemType> types_;
};

bool isSoundName(std::string_view name);
DragComparison compareNames(std::span<const std::string> given, std::span<const std::string> present);

}  // namespace tamrel::draglib
