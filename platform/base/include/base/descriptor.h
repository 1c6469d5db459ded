#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

/// A file that lives in memory only, for what a program that is started writes to a standard stream.
class TAMREL_API MemoryFile {
public:
    MemoryFile();
    /// -1 when none could be made, which a Command takes as "the caller's".
    int descriptor() const { return file_.number(); }
    /// All that has been written to it.
    std::string contents() const;

private:
    Descriptor file_;
};

constexpr std::int64_t kWaitForever = -1;

/// Sleeps until one of the descriptors can be read, and answers its place in the list; nothing when the
/// time, which is real time, is up.
TAMREL_API std::optional<std::size_t> waitUntilReadable(std::span<const int> descriptors,
                                                        std::int64_t milliseconds);

}  // namespace tamrel
