#include <algorithm>

#include "base/text.h"
#include "testing/fixtures.h"
#include "testing/loaded_document.h"
#include "testing/test.h"

namespace tamrel::veldoc {
namespace {

Bytes file(std::string_view text) {
    return toBytes(asBytes(text));
}

std::string repeated(std::string_view text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

TEST(Generator, ALineEndAloneGivesAnEmptyParagraphAndTheClosingLine) {
    LoadedDocument loaded(file("\r\n"));
    EXPECT_EQ(loaded.info.last, 1U);
    const std::vector<TextLine>& lines = loaded.request();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].flags, 0x0003);
    EXPECT_EQ(lines[1].flags, 0x0001);
    for (const TextLine& line : lines) {
        ASSERT_EQ(line.runs.size(), 1U);
        EXPECT_EQ(line.runs[0].length(), 16U);
    }
    EXPECT_EQ(std::tuple(lines[1].first, lines[1].last, lines[1].foot), std::tuple(2U, 2U, 30));
    EXPECT_EQ(std::tuple(loaded.buffer.last, loaded.info.last, loaded.info.textLength),
              std::tuple(2U, 2U, 2U));
}

TEST(Generator, AnEmptyTextIsItsClosingLine) {
    LoadedDocument loaded(wordDosFile(""));
    EXPECT_EQ(loaded.info.last, 0U);
    EXPECT_EQ(loaded.request(LineRequest::kPreceding, kLastCharacter).size(), 1U);
    EXPECT_TRUE(loaded.buffer.reachedEnd);
}

TEST(Generator, WrapsBehindTheWordThatFillsTheLine) {
    const std::string word(70, 'w');
    EXPECT_EQ(LoadedDocument(file("a " + word + " \tb " + word + " \r\nc")).text(),
              "a " + word + " \t|b " + word + " |c");
    EXPECT_EQ(LoadedDocument(wordDosFile(repeated("123456789 ", 4))).text(),
              repeated("123456789 ", 3) + "|123456789 ");
    EXPECT_EQ(LoadedDocument(file(word), DOCTYPE_OTHER).text(), word.substr(11) + '|' + word.substr(59));
}

TEST(Generator, EachKindOfRequestReachesSoFarBackAndAhead) {
    LoadedDocument loaded(file(repeated("12345678\r\n", 1000)));
    // The count backwards begins at the line before the target's.
    const std::tuple<LineRequest, std::size_t, std::size_t> cases[] = {
        {LineRequest::kRegenerate, 1, 40},     {LineRequest::kFollowing, 11, 20},
        {LineRequest::kSearchForward, 11, 40}, {LineRequest::kPreceding, 41, 20},
        {LineRequest::kCopy, 1, 40},           {LineRequest::kThumb, 11, 20},
    };
    for (const auto& [kind, before, ahead] : cases) {
        EXPECT_EQ(loaded.request(kind, 5000).size(), before + ahead);
        EXPECT_EQ(loaded.buffer.targetLine, before);
        EXPECT_EQ(loaded.request(kind, 0).size(), ahead);
    }
    const std::vector<TextLine>& end = loaded.request(LineRequest::kPreceding, kLastCharacter);
    EXPECT_TRUE(loaded.buffer.reachedEnd);
    EXPECT_EQ(loaded.buffer.targetLine, end.size() - 2);
}

TEST(Generator, ALongWordIsOneLineOfSeveralRuns) {
    LoadedDocument loaded(file(std::string(10000, 'x') + " y"));
    const TextLine& line = loaded.request()[0];
    EXPECT_EQ(line.runs.size(), 3U);
    EXPECT_EQ(line.measure, 12 * 10001);
}

TEST(Generator, HugeWordsAndParagraphsAreWalkedWithoutLossOrRepeat) {
    std::string numbers;
    for (int i = 0; i < 20000; ++i) numbers += std::to_string(i * 7) + ' ';
    for (const std::string& text :
         {numbers, std::string(200000, 'x') + " tail", repeated(std::string(9000, 'x') + ' ', 30)})
        EXPECT_TRUE(replaceAll(LoadedDocument(file(text)).text(), "|", "") == text);
}

TEST(Generator, ARequestReadsLittleOfALargeFile) {
    for (const char filler : {'\0', 'x', '\n'}) {
        LoadedDocument loaded(Bytes(32 << 20, filler), DOCTYPE_TEXT);
        loaded.request(LineRequest::kThumb, 20 << 20);
        EXPECT_LT(loaded.source.bytesRead, 1U << 20);
    }
}

}  // namespace
}  // namespace tamrel::veldoc
