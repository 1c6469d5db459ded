/*
 * Pins down the text helpers at their edges: conversion between code pages and UTF-8, fixed
 * fields, number parsing, formatting and the byte reader. Expected values are written as raw
 * bytes, so the encoding of this source does not matter. The character set test also builds its
 * expectations from the table of characters with a UTF-8 encoder of its own.
 */
#include "base/text.h"

#include "base/bytes.h"
#include "base/character_sets.h"
#include "base/format.h"
#include "testing/test.h"

namespace tamrel {
namespace {

TEST(TextTest, ConvertsBetweenTheCodePages) {
    // A character that the target page lacks becomes a similar one where there is one: \xC0 loses
    // its accent, and the euro sign \x80 becomes an underscore.
    EXPECT_EQ(ansiToOem("M\xFCller \xC0\x80"), "M\x81ller A_");
    EXPECT_EQ(oemToAnsi("M\x81ller \xDA\xC4"), "M\xFCller +-");
    EXPECT_EQ(ansiToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
    // The euro sign fits. The four question marks stand for one whole character outside the page
    // (E6 96 87), then C0 and AF, refused one byte at a time, and the cut-off C3.
    EXPECT_EQ(utf8ToAnsi("\xE2\x82\xAC\xE6\x96\x87\xC0\xAF\xC3"), "\x80????");
    EXPECT_TRUE(equalIgnoringCase("\xC4rger", "\xE4RGER"));
    EXPECT_EQ(toUpperAscii("\xE4rger"), "\xE4RGER");
}

TEST(TextTest, ReadsTheBytesOfAFontInItsCharacterSet) {
    const std::pair<std::uint8_t, std::string> cases[] = {
        {kCyrillicCharSet, "\xD0\x9A\xD0\xBE"},         // К о
        {kGreekCharSet, "\xCE\x9A\xCE\xBE"},            // Κ ξ
        {kBalticCharSet, "\xC5\xB9\xC4\xAB"},           // Ź ī
        {kCentralEuropeanCharSet, "\xC4\x98\xC3\xAE"},  // Ę î
        {kMacintoshCharSet, "\xC2\xA0\xC3\x93"},        // no-break space, Ó
        {kAnsiCharSet, "\xC3\x8A\xC3\xAE"},
        {kSymbolCharSet, "\xC3\x8A\xC3\xAE"},  // drawn as signs; its bytes read as ANSI
        {99, "\xC3\x8A\xC3\xAE"},              // unknown
    };
    for (const auto& [charSet, expected] : cases) {
        // The leading "a" shows that the function appends and keeps what the text already held.
        std::string utf8 = "a";
        appendCharSetText(utf8, "\xCA\xEE", charSet);
        EXPECT_EQ(utf8, "a" + expected) << int{charSet};
    }
    // Long stretches of ASCII are taken eight bytes at a time, up to the first byte that is not.
    for (const std::size_t place : {0, 6, 7, 8, 9, 15, 16, 17, 40}) {
        // The places lie on both sides of the boundaries at 8 and 16. Place 40 is the single byte
        // left after five full groups of eight.
        std::string bytes(41, 'x');
        bytes[place] = '\xCA';
        std::string utf8;
        appendCharSetText(utf8, bytes, kCyrillicCharSet);
        EXPECT_EQ(utf8, std::string(place, 'x') + "\xD0\x9A" + std::string(40 - place, 'x')) << place;
    }
    // Every byte of a page in one text, ASCII among the others: one, two and three bytes of UTF-8 each.
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += {static_cast<char>(byte), 'a'};
    for (const std::uint8_t charSet : {kAnsiCharSet, kOemCharSet, kGreekCharSet, kThaiCharSet}) {
        std::string expected;
        for (const char byte : everyByte) {
            const char32_t character = charactersOfCharSet(charSet)[static_cast<unsigned char>(byte)];
            if (character < 0x80) {
                expected += static_cast<char>(character);
            } else if (character < 0x800) {
                // U+041A gives 0xC0 | 0x10 and 0x80 | 0x1A, which is D0 9A.
                expected +=
                    {static_cast<char>(0xC0 | character >> 6), static_cast<char>(0x80 | (character & 0x3F))};
            } else {
                expected += {static_cast<char>(0xE0 | character >> 12),
                             static_cast<char>(0x80 | (character >> 6 & 0x3F)),
                             static_cast<char>(0x80 | (character & 0x3F))};
            }
        }
        std::string utf8 = "a";
        appendCharSetText(utf8, everyByte, charSet);
        EXPECT_EQ(utf8, "a" + expected) << int{charSet};
    }
    EXPECT_FALSE(isOtherCodePage(kDefaultCharSet));
    EXPECT_TRUE(isOtherCodePage(kOemCharSet));
}

TEST(TextTest, ATextThatDoesNotFitIsRefusedWhole) {
    FixedText<4> field;
    EXPECT_TRUE(field.assign("ABC"));
    EXPECT_FALSE(field.assign("WXYZ"));
    EXPECT_EQ(field, "ABC");
    // The shorter text must also clear what "ABC" left behind it, as the next line checks byte by
    // byte.
    EXPECT_TRUE(field.assign("X"));
    EXPECT_EQ(asText(bytesOf(field)), std::string_view("X\0\0\0", 4));
}

TEST(TextTest, ReadsNumbers) {
    EXPECT_EQ(parseInteger(" +12 "), 12);
    EXPECT_EQ(parseInteger("12x"), std::nullopt);
    EXPECT_EQ(leadingInteger(" -12x"), -12);
    EXPECT_EQ(leadingInteger("99999999999"), INT32_MAX);
}

TEST(FormatTest, LongMeans32BitsAndBadFormatsAreHarmless) {
    // As a 64-bit value, -2 would print sixteen digits; here it prints eight.
    EXPECT_EQ(formatText("%s%08lX", "ABC", std::int64_t{-2}), "ABCFFFFFFFE");
    EXPECT_EQ(formatText("%ld %lu %u %x", 0xFFFFFFFFu, -1, Le16(7), std::int16_t{-1}),
              "-1 4294967295 7 ffff");
    EXPECT_EQ(formatText("[%-4s|%.1s|%*d|%c|%.1f|100%%]", "\xE4\xF6", "\xE4\xF6", 3, 5, '\xE9', 0.5),
              "[\xE4\xF6  |\xE4|  5|\xE9|0.5|100%]");
    // The %s meets an integer, and from there on the format comes out as it stands, even the %d
    // that has an integer left to print.
    EXPECT_EQ(formatText("%s %n %d %", 1, 2), "%s %n %d %");
}

TEST(ByteReaderTest, AReadPastTheEndFailsForGood) {
    const Bytes image = ByteWriter().u16(0x0102).terminatedText("AB").text("CD").take();
    ByteReader reader(image);
    EXPECT_EQ(reader.u16(), 0x0102);
    EXPECT_EQ(reader.terminatedText(), "AB");
    EXPECT_TRUE(reader.ok());
    // "CD" has no terminator, so this read fails. Neither byte of 0x0102 is zero, so the 0 read
    // after seek(0) shows that going back does not revive the reader.
    EXPECT_EQ(reader.terminatedText(), "");
    EXPECT_EQ(reader.seek(0).u8(), 0);
    EXPECT_FALSE(reader.ok());
    // 1 + SIZE_MAX wraps round to 0, so a check that merely added the two would accept this skip.
    EXPECT_FALSE(ByteReader(image).skip(1).skip(SIZE_MAX).ok());
}

}  // namespace
}  // namespace tamrel
