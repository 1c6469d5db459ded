#include <iconv.h>

#include <algorithm>
#include <array>
#include <cassert>

#include "base/text.h"
#include "utf8.h"

namespace tamrel {
namespace {

constexpr int kFirstHighByte = 0x80;
using UnicodeTable = std::array<char32_t, 256>;
using ByteTable = std::array<char, 256>;

/// A byte that the code page leaves undefined stands for the character of its own number.
UnicodeTable loadCodePage(const char* name) {
    const iconv_t converter = iconv_open("UTF-32LE", name);
    assert(converter != reinterpret_cast<iconv_t>(-1));
    UnicodeTable table;
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = static_cast<char32_t>(code);
        char byte = static_cast<char>(code);
        char* in = &byte;
        char* out = reinterpret_cast<char*>(&table[code]);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof table[code];
        iconv(converter, &in, &inLeft, &out, &outLeft);
    }
    iconv_close(converter);
    return table;
}

const UnicodeTable& ansiCharacters() {
    static const UnicodeTable table = loadCodePage("CP1252");
    return table;
}

const UnicodeTable& oemCharacters() {
    static const UnicodeTable table = loadCodePage("CP437");
    return table;
}

std::optional<char> findByte(const UnicodeTable& table, char32_t character) {
    const auto found = std::ranges::find(table, character);
    if (found == table.end()) return std::nullopt;
    return static_cast<char>(found - table.begin());
}

char lookAlike(char32_t character) {
    constexpr std::u32string_view kLacking =
        U"ÀÁÂÃÈÊËÌÍÎÏÐÒÓÔÕØÙÚÛÝŸŠŽãðõøýšž©®×¹³¦‚‘’´„“”–—\u00AD•…‹›ˆ˜─═│║∙";
    constexpr std::string_view kPlain = "AAAAEEEIIIIDOOOOOUUUYYSZadooyszcrx13|,'''\"\"\"---*.<>^~-=||.";
    static_assert(kLacking.size() == kPlain.size());
    if (const std::size_t place = kLacking.find(character); place != kLacking.npos) return kPlain[place];
    const bool isBoxCorner = character >= U'┌' && character <= U'╬';
    return isBoxCorner ? '+' : '_';
}

ByteTable makeConversion(const UnicodeTable& from, const UnicodeTable& to) {
    ByteTable table;
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = findByte(to, from[code]).value_or(lookAlike(from[code]));
    return table;
}

bool isAscii(char character) {
    return static_cast<unsigned char>(character) < kFirstHighByte;
}

/// Plain ASCII never loads a table, which keeps the start of small programs quick.
std::string convert(std::string_view text, const ByteTable& (*table)()) {
    std::string result(text);
    for (char& character : result)
        if (!isAscii(character)) character = table()[static_cast<unsigned char>(character)];
    return result;
}

}  // namespace

std::string ansiToOem(std::string_view ansi) {
    return convert(ansi, []() -> const ByteTable& {
        static const ByteTable table = makeConversion(ansiCharacters(), oemCharacters());
        return table;
    });
}

std::string oemToAnsi(std::string_view oem) {
    return convert(oem, []() -> const ByteTable& {
        static const ByteTable table = makeConversion(oemCharacters(), ansiCharacters());
        return table;
    });
}

char32_t ansiToUnicode(char ansi) {
    return isAscii(ansi) ? ansi : ansiCharacters()[static_cast<unsigned char>(ansi)];
}

char32_t oemToUnicode(char oem) {
    return isAscii(oem) ? oem : oemCharacters()[static_cast<unsigned char>(oem)];
}

std::optional<char> unicodeToAnsi(char32_t character) {
    if (character < kFirstHighByte) return static_cast<char>(character);
    // Where the code page agrees with Unicode, as for most accented letters, there is nothing to search.
    const UnicodeTable& table = ansiCharacters();
    if (character < table.size() && table[character] == character) return static_cast<char>(character);
    return findByte(table, character);
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string utf8;
    utf8.reserve(ansi.size());
    while (!ansi.empty()) {
        // ASCII is the same in both, and nearly all of most texts.
        const std::size_t plain =
            std::ranges::find_if(ansi, [](char c) { return !isAscii(c); }) - ansi.begin();
        utf8.append(ansi.substr(0, plain));
        if (plain == ansi.size()) break;
        base::appendUtf8(utf8, ansiToUnicode(ansi[plain]));
        ansi.remove_prefix(plain + 1);
    }
    return utf8;
}

std::string utf8ToAnsi(std::string_view utf8) {
    std::string ansi;
    while (!utf8.empty()) {
        const base::Utf8Character next = base::decodeUtf8(utf8);
        ansi += unicodeToAnsi(next.value).value_or('?');
        utf8.remove_prefix(next.length);
    }
    return ansi;
}

}  // namespace tamrel
