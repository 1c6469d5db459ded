// How an undo tells the file that a job left from one that has been changed since.
#pragma once

#include <cstdint>

#include "base/file_system.h"
#include "tdq/records.h"

namespace tamrel::distkit {

/// A digest of size and time, in the bits of kLogFingerprint. Never 0, which stands for none.
inline std::uint32_t fingerprintOf(const FileInfo& file) {
    constexpr std::uint64_t kMixer = 0x9E37'79B9'7F4A'7C15;
    std::uint64_t digest = 0;
    for (const std::uint64_t part :
         {file.size, static_cast<std::uint64_t>(file.modified), std::uint64_t{file.modifiedNanoseconds}})
        digest = (digest ^ digest >> 32 ^ part) * kMixer;
    const std::uint32_t bits = static_cast<std::uint32_t>(digest >> 32) & kLogFingerprint;
    return bits != 0 ? bits : kLogFingerprint;
}

/// Of a file that has had its last write.
inline std::uint32_t fingerprintOf(const File& file) {
    return fingerprintOf(fileInfo(file).valueOr({}));
}

}  // namespace tamrel::distkit
