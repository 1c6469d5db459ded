#include "file_items.h"

#include <algorithm>

#include "packet.h"

namespace tamrel::draglib {
namespace {

struct PathFormat {
    const char* name;
    std::uint32_t bufferSize;
};

// A type gives its items in the first of these that it has.
constexpr PathFormat kPathFormats[] = {
    {kDragFormatDrive, 255}, {kDragFormatDirectory, 260}, {kDragFormatFile, 260}};

const PathFormat* pathFormatOf(const ItemType& type) {
    for (const PathFormat& format : kPathFormats)
        if (type.hasFormat(format.name)) return &format;
    return nullptr;
}

std::vector<ItemType> typesIn(HPACKET handle) {
    const Packet* packet = Packet::find(handle);
    return packet ? packet->types() : std::vector<ItemType>();
}

}  // namespace

bool carriesPaths(HPACKET packet) {
    return std::ranges::any_of(typesIn(packet), pathFormatOf);
}

std::vector<std::string> fetchPaths(HPACKET packet) {
    std::vector<std::string> paths;
    for (const ItemType& type : typesIn(packet)) {
        const PathFormat* format = pathFormatOf(type);
        for (std::uint16_t index = 0; format; ++index) {
            std::vector<char> buffer(format->bufferSize);
            if (DDPACKETGETITEMOFTYPE(packet, type.name.c_str(), format->name, index, buffer.data(),
                                      format->bufferSize) == 0)
                break;
            // A path that was cut short could name another file, and an empty one would end the list. Rather
            // nothing is dropped than a part, of which a source that moves its files would know nothing.
            const std::string_view path = fieldText(buffer);
            if (path.empty() || path.size() == buffer.size()) return {};
            paths.emplace_back(path);
        }
    }
    return paths;
}

}  // namespace tamrel::draglib
