#pragma once

#include "base/file.h"
#include "distkit/packing.h"

namespace tamrel::distkit {

constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint32_t kNanosecondsPerTick = 100;

inline DL_FILETIME toFileTime(UnixTime time, std::uint32_t nanoseconds) {
    return static_cast<std::uint64_t>(time + kSecondsFrom1601To1970) * kTicksPerSecond +
           nanoseconds / kNanosecondsPerTick;
}

inline void setFileTime(File& file, std::uint64_t ticks) {
    file.setModifiedTime(static_cast<UnixTime>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970,
                         static_cast<std::uint32_t>(ticks % kTicksPerSecond) * kNanosecondsPerTick);
}

}  // namespace tamrel::distkit
