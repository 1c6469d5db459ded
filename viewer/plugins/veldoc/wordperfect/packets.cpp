#include "wordperfect/packets.h"

#include <unordered_set>

#include "base/text.h"

namespace tamrel::veldoc::wordperfect {
namespace {

constexpr std::uint16_t kIndexBlockMark = 0xFFFB;
constexpr std::size_t kIndexEntrySize = 10;  // also of a block's header

enum PacketType : std::uint16_t {
    kFontDescriptors50 = 2,
    kFontNames = 7,
    kGraphics = 8,
    kFontDescriptors51 = 15,
    kBoxNames = 21,
};

/// The header's second word is the size, unless it is a count of entries that the third word confirms.
std::size_t indexBlockSize(ByteView header) {
    const std::size_t size = wordAt(header, 2);
    return size * kIndexEntrySize == wordAt(header, 4) ? size * kIndexEntrySize : size;
}

}  // namespace

Result<Packets::Index> Packets::readIndex(ByteSource& source, std::uint32_t position) {
    Index index;
    std::unordered_set<std::uint32_t> seen;  // the chain may loop
    std::uint64_t total = 0;                 // sound blocks do not overlap, so they fit into their file
    while (seen.insert(position).second && total < source.length()) {
        TAMREL_ASSIGN(const Bytes header, source.readUpTo(position, kIndexEntrySize));
        if (wordAt(header, 0) != kIndexBlockMark) break;
        TAMREL_ASSIGN(const Bytes block, source.readUpTo(position, indexBlockSize(header)));
        total += block.size();

        for (ByteReader entries(bytesFrom(block, kIndexEntrySize)); entries.remaining() >= kIndexEntrySize;) {
            const std::uint16_t type = entries.u16();
            const Range range{entries.u32(), entries.u32()};
            if (!source.holds(range.position, range.length)) continue;
            if (type == kFontDescriptors50 || type == kFontDescriptors51) index.fontDescriptors = range;
            if (type == kFontNames) index.fontNames = range;
            if (type == kGraphics) index.graphics = range;
            if (type == kBoxNames) index.boxNames = range;
        }
        position = dwordAt(header, 6);
    }
    return index;
}

Status Packets::load(ByteSource& source, std::uint32_t indexPosition) {
    TAMREL_ASSIGN(const Index index, readIndex(source, indexPosition));
    const auto read = [&](Range range) { return source.readExactly(range.position, range.length); };
    if (index.fontDescriptors.length != 0) {
        TAMREL_ASSIGN(fontDescriptors_, read(index.fontDescriptors));
        TAMREL_ASSIGN(fontNames_, read(index.fontNames));
    }
    TAMREL_ASSIGN(boxNames_, read(index.boxNames));
    boxNamesPosition_ = index.boxNames.position;
    return index.graphics.length == 0 ? Status() : loadGraphicSizes(source, index.graphics.position);
}

Status Packets::loadGraphicSizes(ByteSource& source, std::uint32_t position) {
    constexpr std::uint16_t kCountMask = 0x3FFF;
    TAMREL_ASSIGN(const Bytes count, source.readUpTo(position, 2));
    const std::uint64_t tableSize = 4 * (wordAt(count, 0) & kCountMask);
    TAMREL_ASSIGN(const Bytes table, source.readUpTo(position + 2ULL, tableSize));
    for (ByteReader sizes(table); sizes.remaining() >= 4;) graphicSizes_.push_back(sizes.u32());
    nextGraphic_ = position + 2ULL + tableSize;
    return {};
}

std::string_view Packets::faceAt(std::size_t offset) const {
    // Two spaces part the face from remarks such as "(TT)".
    const std::string_view name = textAt(fontNames_, offset);
    return name.substr(0, name.find("  "));
}

std::string_view Packets::firstFace() const {
    return faceAt(0);
}

std::string_view Packets::face(unsigned fontNumber) const {
    constexpr std::size_t kDescriptorSize = 86;
    ByteReader descriptors(fontDescriptors_);
    const std::uint16_t nameOffset = descriptors.seek(fontNumber * kDescriptorSize + 18).u16();
    return descriptors.ok() ? faceAt(nameOffset) : std::string_view();
}

std::optional<std::uint64_t> Packets::findBoxDescription(std::string_view boxName) const {
    constexpr std::size_t kEntrySize = 27;
    ByteReader reader(boxNames_);
    if (reader.u16() != 1 || reader.u16() != 4) return std::nullopt;
    for (unsigned left = reader.u16(); left > 0 && !reader.atEnd(); --left) {
        const std::uint64_t position = std::uint64_t{boxNamesPosition_} + reader.position();
        ByteReader entry(reader.bytes(kEntrySize));
        const std::string_view name = entry.text(entry.u8());
        if (entry.ok() && equalIgnoringCase(name, boxName)) return position + entry.position();
    }
    return std::nullopt;
}

Bytes Packets::takeNextGraphic(ByteSource& source) {
    if (graphicSizes_.empty()) return {};
    const std::uint32_t size = graphicSizes_.front();
    graphicSizes_.pop_front();
    return source.readExactly(std::exchange(nextGraphic_, nextGraphic_ + size), size).valueOr({});
}

}  // namespace tamrel::veldoc::wordperfect
