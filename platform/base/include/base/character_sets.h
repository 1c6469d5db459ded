#pragma once

// The character sets that a font record names (its lfCharSet byte). A document drew its bytes in the
// character set of each run's font, so the same bytes stand for Latin, Cyrillic or Greek letters by font.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"

namespace tamrel {

constexpr std::uint8_t kAnsiCharSet = 0;
constexpr std::uint8_t kDefaultCharSet = 1;
constexpr std::uint8_t kSymbolCharSet = 2;
constexpr std::uint8_t kMacintoshCharSet = 77;
constexpr std::uint8_t kGreekCharSet = 161;
constexpr std::uint8_t kTurkishCharSet = 162;
constexpr std::uint8_t kVietnameseCharSet = 163;
constexpr std::uint8_t kHebrewCharSet = 177;
constexpr std::uint8_t kArabicCharSet = 178;
constexpr std::uint8_t kBalticCharSet = 186;
constexpr std::uint8_t kCyrillicCharSet = 204;
constexpr std::uint8_t kThaiCharSet = 222;
constexpr std::uint8_t kCentralEuropeanCharSet = 238;
constexpr std::uint8_t kOemCharSet = 255;

using CharSetTable = std::array<char32_t, 256>;

/// The character of each byte. A set that no code page describes, as that of symbols, or an unknown one,
/// reads as ANSI; a byte that the code page leaves undefined stands for the character of its own number.
TAMREL_API const CharSetTable& charactersOfCharSet(std::uint8_t charSet);
/// Whether the set reads otherwise than ANSI.
TAMREL_API bool isOtherCodePage(std::uint8_t charSet);
TAMREL_API void appendCharSetText(std::string& utf8, std::string_view text, std::uint8_t charSet);

}  // namespace tamrel
