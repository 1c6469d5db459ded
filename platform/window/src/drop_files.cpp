/*
 * Packs dropped file names into a block of bytes, keeps it under a handle until DragFinish() and
 * reads the names back from it.
 */
#include "window/drop_files.h"

#include <limits>
#include <map>

namespace tamrel {
namespace {

// Four fields of two bytes: size, x, y and the outside flag.
constexpr std::uint16_t kHeaderSize = 8;

std::map<HDROP, Bytes> blocks;
HDROP lastHandle = 0;

}  // namespace

HDROP makeDropBlock(Point at, bool outsideClient, const std::vector<std::string>& names) {
    // With every handle taken, the search below would never end.
    if (names.empty() || blocks.size() == std::numeric_limits<HDROP>::max()) return 0;
    ByteWriter block;
    block.u16(kHeaderSize).i16(static_cast<std::int16_t>(at.x)).i16(static_cast<std::int16_t>(at.y));
    block.u16(outsideClient ? 1 : 0);
    for (const std::string& name : names) block.terminatedText(name);

    // After wrapping round, 0 and handles still in use are skipped.
    do ++lastHandle;
    while (lastHandle == 0 || blocks.contains(lastHandle));
    blocks[lastHandle] = block.u8(0).take();
    return lastHandle;
}

ByteView dropBlockBytes(HDROP drop) {
    const auto found = blocks.find(drop);
    return found == blocks.end() ? ByteView() : found->second;
}

std::vector<std::string> DragQueryFile(HDROP drop) {
    std::vector<std::string> names;
    ByteReader reader(dropBlockBytes(drop));
    reader.skip(kHeaderSize);
    // The first empty name ends the list.
    for (std::string_view name; !(name = reader.terminatedText()).empty();) names.emplace_back(name);
    return names;
}

void DragFinish(HDROP drop) {
    blocks.erase(drop);
}

}  // namespace tamrel
