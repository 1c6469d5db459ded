#include "base/character_sets.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "utf8.h"

namespace tamrel {
namespace {

constexpr std::pair<std::uint8_t, const char*> kCodePages[] = {
    {kAnsiCharSet, "CP1252"},    {kMacintoshCharSet, "MACINTOSH"},    {kGreekCharSet, "CP1253"},
    {kTurkishCharSet, "CP1254"}, {kVietnameseCharSet, "CP1258"},      {kHebrewCharSet, "CP1255"},
    {kArabicCharSet, "CP1256"},  {kBalticCharSet, "CP1257"},          {kCyrillicCharSet, "CP1251"},
    {kThaiCharSet, "CP874"},     {kCentralEuropeanCharSet, "CP1250"}, {kOemCharSet, "CP437"}};

/// CP1258 combines some characters from two bytes; alone, each byte still has its own character.
CharSetTable load(const char* name) {
    CharSetTable table;
    const iconv_t converter = iconv_open("UTF-32LE", name);
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = static_cast<char32_t>(code);
        if (converter == reinterpret_cast<iconv_t>(-1)) continue;
        char byte = static_cast<char>(code);
        char* in = &byte;
        char32_t character = 0;
        char* out = reinterpret_cast<char*>(&character);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof character;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0)
            table[code] = character;
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    return table;
}

/// Each byte's character in UTF-8, which takes at most three bytes for a character of a code page, and the
/// length in the fourth.
using Utf8Table = std::array<std::array<char, 4>, 256>;

Utf8Table encode(const CharSetTable& table) {
    Utf8Table encoded{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        std::string utf8;
        base::appendUtf8(utf8, table[code]);
        std::memcpy(encoded[code].data(), utf8.data(), std::min<std::size_t>(utf8.size(), 3));
        encoded[code][3] = static_cast<char>(std::min<std::size_t>(utf8.size(), 3));
    }
    return encoded;
}

struct Tables {
    std::array<const CharSetTable*, 256> bySet{};
    std::array<const Utf8Table*, 256> utf8BySet{};
    std::array<CharSetTable, std::size(kCodePages)> tables;
    std::array<Utf8Table, std::size(kCodePages)> utf8Tables;

    Tables() {
        for (std::size_t index = 0; index < tables.size(); ++index) {
            tables[index] = load(kCodePages[index].second);
            utf8Tables[index] = encode(tables[index]);
        }
        bySet.fill(&tables[0]);
        utf8BySet.fill(&utf8Tables[0]);
        for (std::size_t index = 0; index < tables.size(); ++index) {
            bySet[kCodePages[index].first] = &tables[index];
            utf8BySet[kCodePages[index].first] = &utf8Tables[index];
        }
    }
};

/// How many of the first bytes are ASCII, eight at a time as far as that goes.
std::size_t asciiLength(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t length = 0;
    for (std::uint64_t word = 0; length + sizeof word <= text.size(); length += sizeof word) {
        std::memcpy(&word, text.data() + length, sizeof word);
        if (const std::uint64_t others = word & kHighBits) return length + std::countr_zero(others) / 8;
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    return length;
}

const Tables& tables() {
    static const Tables all;
    return all;
}

}  // namespace

const CharSetTable& charactersOfCharSet(std::uint8_t charSet) {
    return *tables().bySet[charSet];
}

bool isOtherCodePage(std::uint8_t charSet) {
    return &charactersOfCharSet(charSet) != &charactersOfCharSet(kAnsiCharSet);
}

void appendCharSetText(std::string& utf8, std::string_view text, std::uint8_t charSet) {
    // ASCII is copied as it stands, for most text is nothing else. Past the first other byte, eight bytes
    // are copied at once and kept as far as they are ASCII, and each other byte's character, three bytes at
    // most, is copied from a table, four bytes at once.
    const std::size_t ascii = asciiLength(text);
    utf8.append(text.data(), ascii);
    if (ascii == text.size()) return;
    const Utf8Table& table = *tables().utf8BySet[charSet];
    const std::size_t before = utf8.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    utf8.resize(before + 3 * (text.size() - ascii) + sizeof kHighBits);
    char* out = utf8.data() + before;
    for (std::size_t at = ascii; at < text.size();) {
        if (std::uint64_t word = 0; at + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + at, sizeof word);
            std::memcpy(out, &word, sizeof word);
            const std::uint64_t high = word & kHighBits;
            const std::size_t run = high == 0 ? sizeof word : std::countr_zero(high) / 8;
            out += run;
            at += run;
            if (run == sizeof word) continue;
        } else if (static_cast<unsigned char>(text[at]) < 0x80) {
            *out++ = text[at++];
            continue;
        }
        const std::array<char, 4>& character = table[static_cast<unsigned char>(text[at++])];
        std::memcpy(out, character.data(), character.size());
        out += character[3];
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
}

}  // namespace tamrel
