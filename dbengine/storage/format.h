// The layout of a database file; docs/formats/database.md explains it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/bytes.h"
#include "dbengine/types.h"
#include "storage/result.h"

namespace tamrel::dbengine {

using NodeNumber = std::int32_t;
constexpr NodeNumber kNoNode = -1;

constexpr int kUserSlots = 1176;
constexpr std::uint64_t kSharingByte = 512;
constexpr std::uint64_t kShareBytes = 513;
constexpr std::uint64_t kReadBytes = kShareBytes + kUserSlots;
constexpr std::uint64_t kWriteByte = kReadBytes + kUserSlots;  ///< Queue position q lies q bytes behind it.
constexpr std::uint64_t kJoinByte = kWriteByte + kUserSlots + 1;  ///< Held while looking for the queue's end.
constexpr std::uint64_t kMarkerOffset = 4082;
constexpr std::uint16_t kWriteInProgress = 0x33BD;
constexpr std::size_t kPrefixSize = 4096;
constexpr std::size_t kNodeSize = 1024;

constexpr std::uint64_t offsetOf(NodeNumber node) {
    return kPrefixSize + static_cast<std::uint64_t>(node) * kNodeSize;
}

constexpr int kScratchIndex = 26;
constexpr int kReleasedNumbersIndex = 28;
constexpr int kRecordsIndex = 29;
constexpr int kSemaphoreIndex = 30;
constexpr int kLastIndex = 30;
constexpr int kLastTree = 30;
constexpr int kMaxLevels = 19;

constexpr bool isIndex(int index) {
    return index >= 1 && index <= kLastIndex;
}

/// Reads and writes numbers in the order of one file.
struct WordOrder {
    bool swapped = false;  ///< High byte first.

    std::uint16_t load16(const std::uint8_t* bytes) const {
        std::uint16_t value;
        std::memcpy(&value, bytes, sizeof value);
        return swapped ? __builtin_bswap16(value) : value;
    }
    std::int32_t load32(const std::uint8_t* bytes) const {
        std::uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<std::int32_t>(swapped ? __builtin_bswap32(value) : value);
    }
    void store16(std::uint8_t* bytes, std::uint16_t value) const {
        if (swapped) value = __builtin_bswap16(value);
        std::memcpy(bytes, &value, sizeof value);
    }
    void store32(std::uint8_t* bytes, std::uint32_t value) const {
        if (swapped) value = __builtin_bswap32(value);
        std::memcpy(bytes, &value, sizeof value);
    }

    bool operator==(const WordOrder&) const = default;
};

/// The first 512 bytes of a file. In memory its numbers are in the machine's order.
struct Header {
    static constexpr char kCurrentFormat = '2';
    static constexpr char kShortPrefixFormat = '1';

    std::uint8_t custom[sizeof(DBCUSTOMINFO)] = {};
    Le32 updateCounter = 1;
    LeInt32 letterV = 'V';
    std::uint8_t orderMark[4] = {1, 0, 0, 0};
    LeInt32 mainRoot = 0;
    LeInt32 lettersAli[3] = {'A', 'L', 'I'};
    LeInt32 mainLevels = 1;
    LeInt32 letterD = 'D';
    LeInt32 nextNode = 1;  ///< The first that was never used.
    LeInt32 letterA = 'A';
    LeInt32 nextRecord = 1;
    LeInt32 letterT = 'T';
    LeInt32 nodeCount = 0;  ///< Spare ones included.
    LeInt32 format = kCurrentFormat;
    LeInt32 freeChain = kNoNode;
    LeInt32 releasedNumbers = 0;
    LeInt32 recordCount = 0;
    LeInt32 customLength = 0;
    std::uint8_t reserved1[16] = {};
    std::uint8_t keyTypes[32] = {};
    std::uint8_t reserved2[4] = {};
    std::uint8_t indexTrees[32] = {};  ///< From index 1.
    std::uint8_t treeLevels[kLastTree] = {};
    LeInt32 treeRoots[kLastTree] = {};
    LeInt32 carried[2] = {-1, -1};

    /// The header of a file without nodes.
    static Header forNewFile(WordOrder order);
    /// Converts between the file's order and the machine's, either way.
    Header converted() const;
    /// kDbBadHeader or kDbOldFormat unless this is a header of the current format.
    DbStatus validate() const;
    /// Clears what is reserved, and what lies beyond the custom information.
    void tidy();

    WordOrder order() const { return {orderMark[0] != 1}; }
    int keyType(int index) const { return keyTypes[index] & 0x1F; }
    int treeOf(int index) const { return indexTrees[index - 1]; }
    bool hasTree(int tree) const { return tree == 0 || root(tree) != 0; }
    NodeNumber root(int tree) const { return tree == 0 ? mainRoot : treeRoots[tree - 1]; }
    int levels(int tree) const { return tree == 0 ? mainLevels & 0xFFFF : treeLevels[tree - 1]; }
    void setRoot(int tree, NodeNumber root, int levels);
    void setCustom(ByteView bytes);
    DBCUSTOMINFO signature() const { return ByteReader(custom).read<DBCUSTOMINFO>(); }
};
static_assert(sizeof(Header) == 512);
static_assert(offsetof(Header, nextNode) == 230 && offsetof(Header, keyTypes) == 286);

}  // namespace tamrel::dbengine
