#pragma once

// The records of the commands that replicate a module's tables between sites.

#include <cstdint>

#include "base/text.h"

namespace tamrel {

class TransferFile;

struct TCON_REPTABLE {
    static constexpr std::uint16_t kSize = 660;
    static constexpr std::uint32_t kNoFullSend = 0x20;

    std::uint16_t size = kSize;  ///< A module refuses a record with another size.
    FixedText<4> siteId;
    std::uint32_t flags = 0;
    FixedText<257> databasePath;
    FixedText<65> displayName;
    FixedText<65> tableName;
    FixedText<257> description;
    std::uint32_t version = 0;  ///< Set by the module when a replication starts.
};

struct TCON_REPTABLECALLBACK {
    TCON_REPTABLE* table = nullptr;
    std::uint16_t accepted = 0;
    void* record = nullptr;  ///< The record that is being despooled.
};

struct TCON_DESPOOL_FILE {
    TransferFile* file = nullptr;
};

}  // namespace tamrel
