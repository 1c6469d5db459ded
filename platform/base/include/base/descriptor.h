#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "base/export.h"

namespace tamrel {

/// Owns one of the host's file descriptors.
class TAMREL_API Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() { close(); }

    bool isOpen() const { return number_ >= 0; }
    int number() const { return number_; }
    void close();

private:
    int number_ = -1;
};

constexpr std::int64_t kWaitForever = -1;

/// Sleeps until one of the descriptors can be read, and answers its place in the list; nothing when the
/// time, which is real time, is up.
TAMREL_API std::optional<std::size_t> waitUntilReadable(std::span<const int> descriptors,
                                                        std::int64_t milliseconds);

}  // namespace tamrel
