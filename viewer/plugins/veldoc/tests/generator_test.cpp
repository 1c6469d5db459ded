/*
 * Checks how a document's text is cut into lines, from an empty text to one of 32 MiB. The earlier
 * tests ask a LoadedDocument for the lines round a position and compare counts, flags, positions
 * and text with worked values. The later ones drive Generator itself, streaming a text in slices
 * through a callback. The broadest of them breaks the same text line by line with a LineBreaker,
 * which fills buffers of its own and so leaves those of the LoadedDocument alone, and wants both
 * lists to be equal.
 */
#include <algorithm>
#include <random>

#include "base/text.h"
#include "layout/text_reader.h"
#include "testing/fixtures.h"
#include "testing/loaded_document.h"
#include "testing/test.h"

namespace tamrel::veldoc {
namespace {

Bytes file(std::string_view text) {
    return toBytes(asBytes(text));
}

// A count of zero or less gives an empty string.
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
    // The closing line takes a position of its own behind the text. The two characters stand at 0
    // and 1, so info.last was 1 before the request and is 2 after it, while the length of the text
    // stays 2.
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
    // The spaces and the tab behind a word stay on its line, so the next line begins with the b.
    // For DOCTYPE_OTHER a single word of 70 letters is itself broken, after 70 - 11 = 59 of them,
    // which leaves 11 for the second line.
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
        // The lines ahead include the target's own. For kFollowing that is 11 + 20 = 31 lines with
        // the target at index 11. At position 0 there is nothing to go back to, so only the 20
        // remain.
        EXPECT_EQ(loaded.request(kind, 5000).size(), before + ahead);
        EXPECT_EQ(loaded.buffer.targetLine, before);
        EXPECT_EQ(loaded.request(kind, 0).size(), ahead);
    }
    const std::vector<TextLine>& end = loaded.request(LineRequest::kPreceding, kLastCharacter);
    EXPECT_TRUE(loaded.buffer.reachedEnd);
    // The text ends with a line end, so the closing line is empty and comes last. The last
    // character belongs to the line before it, hence size() - 2.
    EXPECT_EQ(loaded.buffer.targetLine, end.size() - 2);
}

TEST(Generator, ALongWordIsOneLineOfSeveralRuns) {
    LoadedDocument loaded(file(std::string(10000, 'x') + " y"));
    const TextLine& line = loaded.request()[0];
    EXPECT_EQ(line.runs.size(), 3U);
    // The space behind the word belongs to its line, which makes 10001 characters of width 12.
    EXPECT_EQ(line.measure, 12 * 10001);
}

TEST(Generator, HugeWordsAndParagraphsAreWalkedWithoutLossOrRepeat) {
    std::string numbers;
    for (int i = 0; i < 20000; ++i) numbers += std::to_string(i * 7) + ' ';
    // text() marks each break with a bar. The texts hold none themselves, so taking the bars out
    // must give back the input, and a character dropped or read twice where a word crosses some
    // inner limit shows as a difference.
    for (const std::string& text :
         {numbers, std::string(200000, 'x') + " tail", repeated(std::string(9000, 'x') + ' ', 30)})
        EXPECT_TRUE(replaceAll(LoadedDocument(file(text)).text(), "|", "") == text);
}

TEST(Generator, ARequestReadsLittleOfALargeFile) {
    for (const char filler : {'\0', 'x', '\n'}) {
        // The parentheses matter: they give 32 MiB of the filler, where braces could be taken for
        // a list of two values. With x there is no line end to be found on the way back from the
        // target, and with LF every character is a line.
        LoadedDocument loaded(Bytes(32 << 20, filler), DOCTYPE_TEXT);
        loaded.request(LineRequest::kThumb, 20 << 20);
        EXPECT_LT(loaded.source.bytesRead, 1U << 20);
    }
}

// A line by value. The TextLine it is taken from belongs to a buffer that is filled again or goes
// away, so the text is copied out.
struct Broken {
    TextPosition first = 0;
    TextPosition last = 0;
    std::string text;

    friend bool operator==(const Broken&, const Broken&) = default;
};

/// Characters of several widths, so that a line of few may be full.
LayoutMetrics narrowMetrics() {
    LayoutMetrics metrics{.baseLineHeight = 15, .lineWidth = 300, .screenHeight = 150};
    // Widths run from 3 to 9. An 'a' (97) has 97 % 7 = 6 and so 9, a 'b' (98) has 3 and a space
    // (32) has 7. A line of 300 therefore holds 33 letters 'a' but 100 letters 'b'.
    for (std::size_t byte = 0; byte < metrics.widths.size(); ++byte) metrics.widths[byte] = 3 + byte % 7;
    return metrics;
}

/// Each line from where the one before it ended, by the line breaker itself.
std::vector<Broken> breakEveryLine(LoadedDocument& loaded, const LayoutMetrics& metrics) {
    TextReader text(loaded.source, loaded.document.pieces);
    LineBreaker breaker(text, loaded.document.type, loaded.oemText, metrics.widths, metrics.lineWidth);
    std::vector<Broken> lines;
    for (TextPosition start = 0;;) {
        // A fresh buffer for each line, so that nothing carries over from the one before except
        // the start position.
        TxtGENBUFINFO info;
        WordGENTXTBUF buffer;
        LineBuilder builder(info, buffer, 15);
        builder.openLine(start, true);
        const LineBreaker::Line broken = breaker.breakLine(start, &builder);
        const TextLine& line = builder.closeLine(broken.end, broken.endsParagraph);
        // A line that takes no character is the end of the text. It is not added to the list, so
        // an empty text gives an empty list. A line with only a line end still moves on and is
        // kept.
        if (broken.end == start) return lines;
        lines.push_back({line.first, line.last, textOf(line)});
        start = broken.end;
    }
}

/// In slices of `budget` positions, and checks that the buffer stays as it was.
std::vector<Broken> streamEveryLine(LoadedDocument& loaded, const LayoutMetrics& metrics,
                                    std::size_t budget) {
    Generator generator(loaded.document, metrics, loaded.info, loaded.buffer);
    // Fills the buffer with an ordinary request first, so that there is something a stream could
    // disturb. The count is compared again at the end.
    EXPECT_OK(generator.generate(loaded.source, LineRequest::kRegenerate, 0, loaded.oemText));
    const std::size_t held = loaded.buffer.lines.size();
    std::vector<Broken> lines;
    TextStream stream{.budget = budget, .context = &lines};
    stream.take = [](void* context, const TextLine& line) {
        static_cast<std::vector<Broken>*>(context)->push_back({line.first, line.last, textOf(line)});
        return true;
    };
    // stream.next carries the position from one slice to the next. Each slice must move it or
    // reach the end; the limit on slices keeps a stream that does neither from hanging the test.
    for (int slices = 0; !stream.reachedEnd && slices < 100000; ++slices) {
        const TextPosition start = stream.next;
        EXPECT_OK(generator.stream(loaded.source, stream, loaded.oemText));
        EXPECT_TRUE(stream.next > start || stream.reachedEnd);
    }
    EXPECT_EQ(loaded.buffer.lines.size(), held);
    return lines;
}

TEST(Generator, AStreamBreaksEachLineAsTheLineBreakerDoes) {
    // The seed is fixed, so a failure comes back on the next run.
    std::mt19937 random(22);
    const std::string_view pieces[] = {"ab",   "word ", " ",    "\t", "\r\n", "\n",   "\r",   "\f",
                                       "\xE9", "\x85",  "\x01", "\0", "   ",  "\xA0", "\x7F", "Z"};
    // The long words lie close round 0xA000: with their CR LF the first takes 0xA001 characters
    // and the second exactly 0xA000, while the third is longer than that by itself.
    std::vector<std::string> texts = {"", "\r", "\r\n", "no line end",
                                      std::string(0x9FFF, 'x') + "\r\n" + std::string(0x9FFE, 'y') + "\r\n" +
                                          std::string(0xA100, 'z') + " end"};
    for (int count = 0; count < 60; ++count) {
        std::string text;
        const int length = std::uniform_int_distribution(1, 3000)(random);
        while (static_cast<int>(text.size()) < length)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        texts.push_back(text);
    }
    // Words whose widths add up to the limit exactly, now and then.
    for (int count = 0; count < 20; ++count) {
        std::string text;
        while (text.size() < 3000)
            text += std::string(std::uniform_int_distribution(1, 6)(random), "ab"[count % 2]) + ' ';
        texts.push_back(text);
    }
    // Text as users have it: words with letters of the upper half and tabs between them, short lines and
    // long ones that wrap many times, ended by CR LF, LF or CR.
    constexpr std::string_view kWords[] = {"the",
                                           "caf\xE9",
                                           "na\xEFve",
                                           "\xFC"
                                           "ber",
                                           "fox",
                                           "item\tvalue"};
    constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r"};
    for (const std::size_t lineLength : {12, 80, 2048}) {
        std::string text;
        for (std::size_t line = 0; text.size() < 6000; ++line) {
            const std::size_t end = text.size() + lineLength;
            // Steps of 5 through six words reach all of them, in the order 0, 5, 4, 3, 2, 1 on the
            // first line, and each line starts one word further on. A tab follows every third
            // word.
            for (std::size_t word = line; text.size() < end; word += 5) {
                text += kWords[word % std::size(kWords)];
                text += word % 3 == 0 ? '\t' : ' ';
            }
            text += kEnds[line % std::size(kEnds)];
        }
        texts.push_back(text);
    }
    // And in a font of fixed pitch, whose lines are measured by their length.
    LayoutMetrics fixedPitch{.baseLineHeight = 15, .lineWidth = 800, .screenHeight = 150};
    fixedPitch.widths.fill(8);
    for (const LayoutMetrics& metrics : {narrowMetrics(), fixedPitch}) {
        for (const std::string& text : texts) {
            for (const DocumentType type : {DOCTYPE_TEXT, DOCTYPE_OTHER, DOCTYPE_WORDDOS}) {
                for (const bool oemText : {false, true}) {
                    LoadedDocument loaded(type == DOCTYPE_WORDDOS ? wordDosFile(text) : file(text), type);
                    if (!loaded.status.ok()) continue;
                    loaded.oemText = oemText;
                    const std::vector<Broken> broken = breakEveryLine(loaded, metrics);
                    // The long words exceed the 700 positions of a slice, so equality also demands
                    // that the end of a slice never shows as the end of a line. A failure prints
                    // the case, not the lists.
                    EXPECT_TRUE(streamEveryLine(loaded, metrics, 700) == broken)
                        << type << oemText << text.size() << metrics.lineWidth;
                }
            }
        }
    }
}

TEST(Generator, AStreamEndsWhereItsTakerSays) {
    LoadedDocument loaded(file("one\r\ntwo\r\nthree"));
    Generator generator(loaded.document, narrowMetrics(), loaded.info, loaded.buffer);
    int taken = 0;
    TextStream stream{.budget = 1000, .context = &taken};
    // Returns false at the second line. That line still counts as taken, so stream.next stands
    // behind it, at 5 + 5 = 10, and the next call goes on with "three" up to 15.
    stream.take = [](void* context, const TextLine&) { return ++*static_cast<int*>(context) < 2; };
    ASSERT_OK(generator.stream(loaded.source, stream, false));
    EXPECT_EQ(std::tuple(taken, stream.next, stream.reachedEnd), std::tuple(2, 10U, false));
    stream.take = [](void*, const TextLine&) { return true; };
    ASSERT_OK(generator.stream(loaded.source, stream, false));
    EXPECT_EQ(std::tuple(stream.next, stream.reachedEnd), std::tuple(15U, true));
}

}  // namespace
}  // namespace tamrel::veldoc
