#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"

namespace tamrel::tdb {

/// A value to look for in an index. A number has the width of the index's type.
class Key {
public:
    Key(std::string_view text) : bytes_(text) {}
    Key(const std::string& text) : bytes_(text) {}
    Key(const char* text) : bytes_(text) {}
    template <std::size_t Size>
    Key(const FixedText<Size>& text) : bytes_(text.view()) {}
    Key(ByteView binary) : bytes_(binary.begin(), binary.end()) {}
    template <std::integral Number>
    Key(Number number) : bytes_(reinterpret_cast<const char*>(&number), sizeof number) {}
    template <std::integral Number>
    Key(LittleEndian<Number> number) : Key(number.value()) {}

    /// For a segmented index: its segments, or only the leading ones, each a text or a number.
    template <class... Segments>
    static Key segments(const Segments&... values) {
        std::string joined;
        ((joined += Key(values).bytes_,
          joined.append(std::is_convertible_v<const Segments&, std::string_view> ? 1 : 0, '\0')),
         ...);
        return Key(static_cast<char>(joined.size()) + joined);
    }

    /// Followed by a zero byte.
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace tamrel::tdb
