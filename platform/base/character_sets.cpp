#include "base/character_sets.h"

#include <iconv.h>

#include <bit>
#include <cstring>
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

struct Tables {
    std::array<const CharSetTable*, 256> bySet{};
    std::array<CharSetTable, std::size(kCodePages)> tables;

    Tables() {
        for (std::size_t index = 0; index < tables.size(); ++index)
            tables[index] = load(kCodePages[index].second);
        bySet.fill(&tables[0]);
        for (std::size_t index = 0; index < tables.size(); ++index)
            bySet[kCodePages[index].first] = &tables[index];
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
    // ASCII is copied as it stands, a stretch at a time, for most text is nothing else.
    const CharSetTable* table = nullptr;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t ascii = at + asciiLength(text.substr(at));
        utf8.append(text.data() + at, ascii - at);
        if (ascii == text.size()) break;
        if (!table) table = &charactersOfCharSet(charSet);
        base::appendUtf8(utf8, (*table)[static_cast<unsigned char>(text[ascii])]);
        at = ascii + 1;
    }
}

}  // namespace tamrel
