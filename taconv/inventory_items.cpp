// Fields are moved by their positions alone; invdb/items.h says what they mean.

#include "inventory_items.h"

#include <algorithm>
#include <initializer_list>

#include "invdb/items.h"

namespace tamrel::taconv {
namespace {

/// An item is padded to this, which no old layout exceeds.
using OldItem = std::array<std::uint8_t, 1087>;

struct Move {
    std::size_t from, to, length;
};

// Bytes that no move reaches stay zero. No bounds are checked here, so each move must end within
// the 1087 old bytes and within size.
Bytes moved(const OldItem& old, std::size_t size, std::initializer_list<Move> moves) {
    Bytes item(size);
    for (const Move& move : moves) std::copy_n(old.data() + move.from, move.length, item.data() + move.to);
    return item;
}

/// The login name and the full name grow from 65 to 129 characters, and the site is new.
Bytes administrative(const OldItem& old, std::string_view siteId) {
    // The first name ends at 753 and gains 64 bytes, so the second starts at 817. It gains 64 too,
    // and the rest moves from 818 to 946, up by 128. The last move ends at old byte 1087.
    const Bytes widened =
        moved(old, sizeof(invdb::AdministrativeItem), {{0, 0, 753}, {753, 817, 65}, {818, 946, 269}});
    auto item = ByteReader(widened).read<invdb::AdministrativeItem>();
    item.loginSiteId.assignCut(siteId);
    return toBytes(bytesOf(item));
}

constexpr std::uint8_t kMostPorts = 4;

struct OldPorts {
    std::uint8_t count;
    Le16 addresses[kMostPorts];
    std::uint8_t numbers[kMostPorts];
};

/// Two parallel arrays become one of entries. Answers the count.
template <std::size_t EntrySize>
std::uint8_t interleave(const OldPorts& old, std::uint8_t (&entries)[kMostPorts][EntrySize]) {
    // The stored count is limited to the array size, so a count of 9 is handled as 4 and the loop
    // stays inside both arrays.
    const std::uint8_t count = std::min(old.count, kMostPorts);
    for (std::size_t port = 0; port < count; ++port) {
        entries[port][0] = old.numbers[port];
        std::ranges::copy(bytesOf(old.addresses[port]), &entries[port][1]);
    }
    return count;
}

Bytes ports(const OldItem& old) {
    ByteReader reader(old);
    invdb::PortsItem item;
    // The reader moves forward with each call, so the serial ports, the parallel ports and the
    // reserved bytes must be read in this order.
    item.serialCount = interleave(reader.read<OldPorts>(), item.serialPorts);
    item.parallelCount = interleave(reader.read<OldPorts>(), item.parallelPorts);
    std::ranges::copy(reader.bytes(sizeof item.reserved), item.reserved);
    return toBytes(bytesOf(item));
}

/// Gains the sum of its first two numbers.
Bytes withTotal(const OldItem& old) {
    constexpr std::size_t kOldSize = 41;
    ByteReader reader(old);
    const std::uint16_t first = reader.u16();
    // The 41 old bytes are kept and 4 are appended, giving 45. First numbers of 2 and 40 append
    // 42.
    return ByteWriter().bytes(ByteView(old).first(kOldSize)).u32(first + reader.u32()).take();
}

struct Reshaping {
    std::uint16_t tag;
    Bytes (*reshape)(const OldItem&);
};

constexpr Reshaping kReshapings[] = {
    {invdb::ProcessorItem::kTag,
     [](const OldItem& old) {
         return moved(old, 40, {{0, 0, 25}});
     }},
    {invdb::PortsItem::kTag, ports},
    {9,
     [](const OldItem& old) {
         return moved(old, 143, {{0, 0, 78}});
     }},
    {invdb::NetworkItem::kTag,
     [](const OldItem& old) {
         // The second block moves up by 64 and the third by 128, ending at 873, so the last byte
         // is zero.
         return moved(old, 874, {{0, 0, 387}, {387, 451, 65}, {452, 580, 293}});
     }},
    {invdb::MemoryItem::kTag, withTotal},
};

constexpr std::uint16_t kPresent = 0;
constexpr std::uint16_t kBefore = 1;

}  // namespace

void reshapeItems(ItemList& items, std::string_view siteId) {
    OldItem old;
    // Kept out of the table because it needs the site id, which the table's function pointers
    // cannot take. A list must be reshaped only once: a second pass would shift fields already
    // moved.
    if (items.get(invdb::AdministrativeItem::kTag, kPresent, old))
        items.set(invdb::AdministrativeItem::kTag, kPresent, administrative(old, siteId));
    for (const auto& [tag, reshape] : kReshapings)
        for (const std::uint16_t index : {kPresent, kBefore})
            if (items.get(tag, index, old)) items.set(tag, index, reshape(old));
}

}  // namespace tamrel::taconv
