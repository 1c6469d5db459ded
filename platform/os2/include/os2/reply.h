#pragma once

#include <cstdint>

namespace tamrel::os2 {

/// What a call of the system or of a network client answers: 0, or its own error number.
using Code = std::uint16_t;
inline constexpr Code kNoError = 0;

/// A code and, when that is 0, a value.
template <typename T>
struct [[nodiscard]] Reply {
    Code code = kNoError;
    T value{};

    explicit operator bool() const { return code == kNoError; }
    const T* operator->() const { return &value; }
    const T& operator*() const { return value; }
};

}  // namespace tamrel::os2
