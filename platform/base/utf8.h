#pragma once

#include <string>
#include <string_view>

namespace tamrel::base {

/// For characters up to U+FFFF, which are all that the code pages hold.
inline void appendUtf8(std::string& text, char32_t character) {
    const auto append = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (character < 0x80) return append(character);
    if (character < 0x800) {
        append(0xC0 | character >> 6);
    } else {
        append(0xE0 | character >> 12);
        append(0x80 | (character >> 6 & 0x3F));
    }
    append(0x80 | (character & 0x3F));
}

struct Utf8Character {
    char32_t value;
    std::size_t length;
};

/// The first character of a text that is not empty. A malformed byte gives U+FFFD.
inline Utf8Character decodeUtf8(std::string_view text) {
    constexpr Utf8Character kMalformed{U'\uFFFD', 1};
    constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return kMalformed;
    char32_t value = lead & (0x7F >> length);
    for (const char follower : text.substr(1, length - 1)) {
        if ((follower & 0xC0) != 0x80) return kMalformed;
        value = value << 6 | (follower & 0x3F);
    }
    return value < kLeastOfLength[length] ? kMalformed : Utf8Character{value, length};
}

}  // namespace tamrel::base
