#pragma once

// Text inside the suite is bytes: ANSI (code page 1252) in memory and on the screen, OEM (code page 437)
// in most stored records. UTF-8 is spoken only to the host.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"

namespace tamrel {

/// One byte for one byte. A character that the other code page lacks becomes a look-alike, or '_'.
TAMREL_API std::string ansiToOem(std::string_view ansi);
TAMREL_API std::string oemToAnsi(std::string_view oem);

TAMREL_API char32_t ansiToUnicode(char ansi);
TAMREL_API char32_t oemToUnicode(char oem);
TAMREL_API std::optional<char> unicodeToAnsi(char32_t character);
TAMREL_API std::string ansiToUtf8(std::string_view ansi);
/// A character that ANSI lacks becomes '?'.
TAMREL_API std::string utf8ToAnsi(std::string_view utf8);

/// Case, by the rules of ANSI: accented letters have it too.
TAMREL_API char toUpper(char ansi);
TAMREL_API char toLower(char ansi);
TAMREL_API std::string toUpper(std::string_view ansi);
TAMREL_API std::string toLower(std::string_view ansi);
TAMREL_API bool isLetter(char ansi);
constexpr bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

/// Case of A to Z alone, which is safe for OEM text and is how the engine folds keys.
TAMREL_API std::string toUpperAscii(std::string_view text);
TAMREL_API std::string toLowerAscii(std::string_view text);

/// Negative, zero or positive, comparing the lower-case forms as unsigned bytes.
TAMREL_API int compareIgnoringCase(std::string_view a, std::string_view b);
TAMREL_API bool equalIgnoringCase(std::string_view a, std::string_view b);
TAMREL_API bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
/// The position of `wanted`, or npos.
TAMREL_API std::size_t findIgnoringCase(std::string_view text, std::string_view wanted, std::size_t from = 0);

/// Orders the keys of a map or set without regard to case.
struct LessIgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareIgnoringCase(a, b) < 0; }
};

/// Without the blanks, tabs and line ends at both ends.
TAMREL_API std::string_view trim(std::string_view text);
/// The pieces between separators, empty ones too; none for an empty text.
TAMREL_API std::vector<std::string> split(std::string_view text, char separator);
/// The non-empty pieces between any of the separators.
TAMREL_API std::vector<std::string> splitWords(std::string_view text, std::string_view separators = " \t");
TAMREL_API std::string join(std::span<const std::string> pieces, std::string_view separator);
TAMREL_API std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

/// A whole text as a number, blanks around it allowed.
TAMREL_API std::optional<std::int64_t> parseInteger(std::string_view text, int base = 10);
/// The decimal number that a text starts with, after blanks; 0 if none. Stops at the limits of 32 bits.
TAMREL_API std::int32_t leadingInteger(std::string_view text);

/// A caller's C string, which may be null.
inline std::string_view textOf(const char* text) {
    return text ? text : "";
}
/// The text in a field, up to its first NUL or its end.
inline std::string_view fieldText(std::span<const char> field) {
    const std::string_view whole(field.data(), field.size());
    return whole.substr(0, whole.find('\0'));
}
/// Stores a text and fills the rest of the field with NULs. If the text and one NUL do not fit, changes
/// nothing and answers false.
[[nodiscard]] TAMREL_API bool storeText(std::span<char> field, std::string_view text);
/// Stores as much as fits before one NUL and touches nothing after it; answers the length stored. For
/// captions and messages, never for paths or keys.
TAMREL_API std::size_t storeTextCut(std::span<char> field, std::string_view text);

/// A text field of a stored record: `Size` bytes, the NUL included.
template <std::size_t Size>
struct FixedText {
    static constexpr std::size_t kMaxLength = Size - 1;

    char chars[Size] = {};

    std::string_view view() const { return fieldText(chars); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    bool empty() const { return chars[0] == '\0'; }

    /// False, and no change, if the text is too long.
    [[nodiscard]] bool assign(std::string_view text) { return storeText(chars, text); }
    void assignCut(std::string_view text) { (void)assign(text.substr(0, kMaxLength)); }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    bool operator==(const FixedText& other) const { return view() == other.view(); }
};

}  // namespace tamrel
