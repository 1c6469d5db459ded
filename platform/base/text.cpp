/*
 * Works on text of one byte per character: case mapping, comparison, searching, splitting, number
 * parsing and storing in fixed fields. Comparison and search all go through folded(), which looks
 * bytes up in a table built at compile time, so they agree on which letters are equal. The
 * functions keep no state between calls. Those that return a string_view point into the caller's
 * text, which must outlive the result.
 */
#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace tamrel {
namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
};

constexpr CaseTables kAnsiCase = [] {
    CaseTables tables{};
    // Every byte starts as its own partner, so digits, signs and letters without a counterpart
    // pass through both tables unchanged.
    for (int code = 0; code < 256; ++code) tables.upper[code] = tables.lower[code] = code;
    const auto pair = [&](int capital, int small) {
        tables.upper[small] = capital;
        tables.lower[capital] = small;
    };
    constexpr int kCaseDistance = 'a' - 'A';
    constexpr int kMultiplicationSign = 0xD7;
    for (int code = 'A'; code <= 'Z'; ++code) pair(code, code + kCaseDistance);
    // 0xD7 stands among the capitals but is no letter; paired, it would become 0xF7, the division
    // sign.
    for (int code = 0xC0; code <= 0xDE; ++code)
        if (code != kMultiplicationSign) pair(code, code + kCaseDistance);
    pair(0x8A, 0x9A);  // S with caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z with caron
    pair(0x9F, 0xFF);  // Y with diaeresis
    return tables;
}();

// The cast matters: where char is signed, 0xE4 would otherwise be a negative index.
unsigned char folded(char character) {
    return kAnsiCase.lower[static_cast<unsigned char>(character)];
}

bool sameIgnoringCase(char a, char b) {
    return folded(a) == folded(b);
}

template <typename Function>
std::string mapped(std::string_view text, Function function) {
    std::string result(text);
    for (char& character : result) character = function(character);
    return result;
}

// std::from_chars() takes a minus sign but no plus. "+-5" keeps its plus and so fails to parse,
// instead of being read as -5.
std::string_view withoutPlusSign(std::string_view number) {
    return number.starts_with('+') && !number.starts_with("+-") ? number.substr(1) : number;
}

}  // namespace

char toUpper(char ansi) {
    return static_cast<char>(kAnsiCase.upper[static_cast<unsigned char>(ansi)]);
}

char toLower(char ansi) {
    return static_cast<char>(folded(ansi));
}

std::string toUpper(std::string_view ansi) {
    return mapped(ansi, [](char character) { return toUpper(character); });
}

std::string toLower(std::string_view ansi) {
    return mapped(ansi, [](char character) { return toLower(character); });
}

// A letter is a byte that changes with case. Sharp s has no capital in this page, so it has to be
// named.
bool isLetter(char ansi) {
    constexpr char kSharpS = '\xDF';
    return toUpper(ansi) != toLower(ansi) || ansi == kSharpS;
}

std::string toUpperAscii(std::string_view text) {
    return mapped(text, [](char c) { return c >= 'a' && c <= 'z' ? toUpper(c) : c; });
}

std::string toLowerAscii(std::string_view text) {
    return mapped(text, [](char c) { return c >= 'A' && c <= 'Z' ? toLower(c) : c; });
}

// A text that is a prefix of the other sorts first: "AB" against "abc" gives -1. Otherwise only
// the sign counts. Because letters are folded to small ones, '_' (0x5F) sorts before 'A' (folded
// to 0x61).
int compareIgnoringCase(std::string_view a, std::string_view b) {
    const auto [inA, inB] = std::ranges::mismatch(a, b, sameIgnoringCase);
    if (inA == a.end()) return inB == b.end() ? 0 : -1;
    return inB == b.end() ? 1 : folded(*inA) - folded(*inB);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, sameIgnoringCase);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // substr() stops at the end of the text, so a text shorter than the prefix differs in length
    // and is not equal.
    return equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::size_t findIgnoringCase(std::string_view text, std::string_view wanted, std::size_t from) {
    if (from > text.size()) return text.npos;
    const auto found =
        std::search(text.begin() + from, text.end(), wanted.begin(), wanted.end(), sameIgnoringCase);
    // An empty wanted text is found at `from`, even at the very end, where the result of the
    // search looks the same as a failure.
    return found == text.end() && !wanted.empty() ? text.npos : found - text.begin();
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    // For a text of blanks alone, min() turns npos into the full length and everything is removed;
    // below, npos + 1 then wraps to 0 and gives an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Empty pieces are kept: "a," gives "a" and "", since start may equal the size once. An empty
    // text gives no pieces at all.
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> splitWords(std::string_view text, std::string_view separators) {
    // Every path comes through here. find_first_of() would make a call for each character.
    constexpr std::size_t kUsualCount = 8;
    const auto isSeparator = [&](char character) {
        return std::ranges::find(separators, character) != separators.end();
    };
    std::vector<std::string> words;
    words.reserve(kUsualCount);
    // Unlike split(), this skips runs of separators, so no word is ever empty.
    for (auto start = std::ranges::find_if_not(text, isSeparator); start != text.end();) {
        const auto end = std::ranges::find_if(start, text.end(), isSeparator);
        words.emplace_back(start, end);
        start = std::ranges::find_if_not(end, text.end(), isSeparator);
    }
    return words;
}

std::string join(std::span<const std::string> pieces, std::string_view separator) {
    std::string text;
    // The first piece is told by its address, not its value, so equal pieces still get separators
    // between them.
    for (const std::string& piece : pieces)
        text.append(&piece == pieces.data() ? "" : separator).append(piece);
    return text;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // The search goes on behind each match and never enters the inserted text, so replacing "a" by
    // "aa" ends. "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t found; !from.empty() && (found = text.find(from)) != text.npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::optional<std::int64_t> parseInteger(std::string_view text, int base) {
    text = withoutPlusSign(trim(text));
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The number must fill the whole trimmed text; an empty text or an overflow gives nothing too.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int32_t leadingInteger(std::string_view text) {
    using Limits = std::numeric_limits<std::int32_t>;
    text = withoutPlusSign(trim(text));
    std::int32_t value = 0;
    // On overflow from_chars() leaves the value alone, so the sign picks the limit. Without any
    // digits the value stays 0.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? Limits::min() : Limits::max();
    return value;
}

bool storeText(std::span<char> field, std::string_view text) {
    // The terminator needs a place as well, so a text as long as the field is refused, with the
    // field untouched.
    if (text.size() >= field.size()) return false;
    std::ranges::fill(field.subspan(storeTextCut(field, text)), '\0');
    return true;
}

std::size_t storeTextCut(std::span<char> field, std::string_view text) {
    if (field.empty()) return 0;
    const std::size_t length = std::min(text.size(), field.size() - 1);
    // move() allows the text to lie inside the field itself.
    std::char_traits<char>::move(field.data(), text.data(), length);
    field[length] = '\0';
    return length;
}

}  // namespace tamrel
