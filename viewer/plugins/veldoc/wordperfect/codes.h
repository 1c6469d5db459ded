#pragma once

// The bytes of a WordPerfect 5 document that stay in its text, where the line breaker meets them.

#include <cstdint>

namespace tamrel::veldoc::wordperfect {

constexpr std::uint8_t kHardReturn = 10;
constexpr std::uint8_t kSoftPage = 11;
constexpr std::uint8_t kHardPage = 12;
constexpr std::uint8_t kSoftReturn = 13;
constexpr std::uint8_t kSoftSpace = 128;
constexpr std::uint8_t kHardReturnAtPageEnd = 140;
constexpr std::uint8_t kHardSpace = 160;
constexpr std::uint8_t kHyphen = 169;
constexpr std::uint8_t kHardLineEnd = 204;
/// Begins a variable-length code, and ends the line before it.
constexpr std::uint8_t kPageFormat = 208;
/// Begins a variable-length code, and stands for the box in the text.
constexpr std::uint8_t kBox = 218;

/// Begins four bytes: itself, the character, its set and itself again.
constexpr bool beginsExtendedCharacter(int byte) {
    return byte == 192 || byte == 240;
}
constexpr std::uint32_t kExtendedCharacterSize = 4;

constexpr bool isHyphenAtLineEnd(int byte) {
    return byte == 170 || byte == 171;
}

/// Besides the control characters 10 to 13.
constexpr bool endsLine(int byte) {
    return byte == kHardReturnAtPageEnd || byte == 144 || byte == 145 || byte == kPageFormat ||
           (byte >= 173 && byte <= 176) || (byte >= 180 && byte <= 207 && !beginsExtendedCharacter(byte));
}

/// The nearest ANSI character, or 0.
std::uint8_t extendedToAnsi(int character, int set);

}  // namespace tamrel::veldoc::wordperfect
