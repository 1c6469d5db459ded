// The items of a workstation's list that the suite understands. Texts are OEM. Index 0 holds the present
// value; in a change set, index 1 holds the one before. See docs/formats/inventory.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "invdb/tables.h"
#include "tautil/item_list.h"

namespace tamrel::invdb {

constexpr std::size_t kPropertyTagCount = 11;

struct AdministrativeItem {
    static constexpr std::uint16_t kTag = 1;

    Le32 network;
    std::array<std::uint8_t, 6> node{};
    FixedText<51> machineName;
    FixedText<513> notes;
    Timestamp firstInventory;
    std::uint8_t reserved1[6] = {};
    FixedText<51> department;
    FixedText<51> location;
    FixedText<129> loginName;
    FixedText<129> fullName;
    std::uint8_t reserved2[3] = {};
    FixedText<51> customFields[kCustomFieldCount];
    std::uint8_t reserved3[11] = {};
    FixedText<4> loginSiteId;
};
static_assert(sizeof(AdministrativeItem) == 1219 && offsetof(AdministrativeItem, notes) == 61 &&
              offsetof(AdministrativeItem, loginName) == 688);

struct SystemItem {
    static constexpr std::uint16_t kTag = 2;

    FixedText<41> vendor;
    FixedText<41> model;
    FixedText<41> serialNumber;
    FixedText<41> bios;
    CalendarDate biosDate;
};

struct ProcessorItem {
    static constexpr std::uint16_t kTag = 3;

    FixedText<21> name;
    Le16 megahertz;
    std::uint8_t bus = 0;  ///< ISA, EISA, MCA, VESA or PCI, from 1.
    std::uint8_t hasCoprocessor = 0;
    std::uint8_t reserved[15] = {};
};
static_assert(sizeof(ProcessorItem) == 40);

struct OperatingSystemItem {
    static constexpr std::uint16_t kTag = 4;

    FixedText<41> name;
    FixedText<41> windowsVersion;
    Le32 systemFileCount;
};

struct PortsItem {
    static constexpr std::uint16_t kTag = 6;

    std::uint8_t serialCount = 0;
    std::uint8_t serialPorts[4][13] = {};
    std::uint8_t parallelCount = 0;
    std::uint8_t parallelPorts[4][3] = {};
    std::uint8_t reserved[4] = {};
};
static_assert(sizeof(PortsItem) == 70);

struct NetworkItem {
    static constexpr std::uint16_t kTag = 10;

    std::uint8_t kind = 0;
    FixedText<81> adapter;
    FixedText<81> client;
    FixedText<41> protocols;
    std::uint8_t reserved1[101] = {};
    FixedText<17> ipAddress;
    FixedText<129> primaryServer;
    std::uint8_t reserved2[423] = {};
};
static_assert(sizeof(NetworkItem) == 874 && offsetof(NetworkItem, primaryServer) == 322);

/// In kilobytes.
struct MemoryItem {
    static constexpr std::uint16_t kTag = 11;

    Le16 conventional;
    Le32 extended;
    std::uint8_t reserved[35] = {};
    Le32 total;
};
static_assert(sizeof(MemoryItem) == 45);

struct PropertyTagsItem {
    static constexpr std::uint16_t kTag = 12;

    FixedText<31> tags[kPropertyTagCount];
};

struct SoftwareItem {
    static constexpr std::uint16_t kTag = 18;

    Timestamp lastScan;
    Le32 applicationCount;
    Le32 unknownCount;
};

struct ChangeLogItem {
    static constexpr std::uint16_t kTag = 19;

    /// The last inventory at the time when the log was cleared.
    CalendarDate clearedDate;
    TimeOfDay clearedTime;
    std::uint8_t reserved[6] = {};
    Le32 recordCount;
};
static_assert(sizeof(ChangeLogItem) == 16);

/// One for each variable, as "NAME=value". The item may end with the text.
struct EnvironmentItem {
    static constexpr std::uint16_t kTag = 63;

    FixedText<256> variable;
};

/// One for each local drive.
struct DriveItem {
    static constexpr std::uint16_t kTag = 64;

    FixedText<3> name;
    Le32 megabytes;
    Le32 freeMegabytes;
};

/// The data of a system-items record, whose key ends with the file's path and whose value is its size.
struct SystemFileData {
    Timestamp modified;
    FixedText<33> version;
};

/// An item that is shorter than its struct is filled up with zeros.
template <class Item>
std::optional<Item> itemOf(const ItemList& items, std::uint16_t index = 0) {
    Item item;
    return items.get(Item::kTag, index, writableBytesOf(item)) ? std::optional(item) : std::nullopt;
}

template <class Item>
void setItem(ItemList& items, const Item& item, std::uint16_t index = 0) {
    items.set(Item::kTag, index, bytesOf(item));
}

/// Of a list that was read from a database; otherwise empty.
inline std::string keyOf(const ItemList& workstation) {
    return itemOf<WorkstationHeader>(workstation).value_or(WorkstationHeader{}).key.str();
}

}  // namespace tamrel::invdb
