/*
 * Checks what is read from Word documents of the formats WINWORD2 and WINWORD6: styles, fonts,
 * tables, fields, pictures and the tables that hold them together. Most tests build a small file
 * in memory, load it through the fixture and look at the runs and formats of its lines, once for
 * each format. Damaged input is made by changing a few bytes of a sound file, and the tests tell a
 * fault that fails the load from one that only costs a picture or some formats. The last two tests
 * need no document and check the reading of field instructions and the sharing of formats.
 */
#include "base/character_sets.h"
#include "document/object_description.h"
#include "testing/fixtures.h"
#include "testing/loaded_document.h"
#include "testing/test.h"

namespace tamrel::veldoc {
namespace {

class WinWord : public ::testing::TestWithParam<DocumentType> {
protected:
    bool word6() const { return GetParam() == DOCTYPE_WINWORD6; }

    const std::vector<TextLine>& load(Bytes bytes) {
        // Replaces the document loaded before, so lines and formats kept from an earlier load must
        // not be used after this. A failed status is reported but does not stop the test here.
        loaded.emplace(std::move(bytes), GetParam());
        EXPECT_OK(loaded->status);
        return loaded->request();
    }
    const std::vector<TextLine>& load(WinWordFile file) {
        file.type = GetParam();
        return load(file.build());
    }

    std::optional<LoadedDocument> loaded;
};

INSTANTIATE_TEST_SUITE_P(Versions, WinWord, ::testing::Values(DOCTYPE_WINWORD2, DOCTYPE_WINWORD6));

TEST_P(WinWord, FirstHeadingIsBoldUnderlinedAndTwelvePoint) {
    // The same heading style has a different number in the two formats.
    const std::uint8_t heading = word6() ? 1 : 254;
    const auto& lines = load({.paragraphs = {{{{"Text\r"}}}, {{{"Heading\r"}}, heading}}});
    const Font& text = *lines[0].runs[0].font;
    EXPECT_EQ(std::tuple(text.face(), text.height, text.weight), std::tuple("Times New Roman", -13, 0));
    // The second paragraph's pages are not in the bin tables.
    const Font& font = *lines[1].runs[0].font;
    // At 96 pixels to the inch twelve points are 12 * 96 / 72 = 16 pixels, and the ten points of
    // plain text are 13. Negative heights give the size of the characters without the leading.
    EXPECT_EQ(std::tuple(font.weight, font.underline, font.height), std::tuple(FW_BOLD, 1, -16));
    EXPECT_EQ(lines[1].spaceBefore, 16);
    EXPECT_EQ(lines[1].height, 19);
}

TEST_P(WinWord, StylesBasedOnEachOtherAreEachAppliedOnce) {
    const TextRun& heading = load(sampleDocument(GetParam()))[0].runs[0];
    EXPECT_EQ(heading.format->justification, Justification::kCentre);
    EXPECT_EQ(heading.format->leftIndent, 48);
    EXPECT_EQ(std::tuple(heading.font->face(), heading.font->weight, heading.font->height),
              std::tuple("Arial", FW_BOLD, -16));
}

TEST_P(WinWord, AnUnknownCodeKeepsTheChangesBeforeIt) {
    // The length of an unknown code cannot be known, so nothing behind it can be read either. The
    // alignment before 0xFF is kept, and the indent behind it is never applied.
    const TextFormat& format =
        *load({.paragraphs = {{{{"x\r"}}, 0, "\x05\x02\xFF\x11\xD0\x02"}}})[0].runs[0].format;
    EXPECT_EQ(format.justification, Justification::kRight);
    EXPECT_EQ(format.leftIndent, 0);
}

TEST_P(WinWord, AWrappedLineKeepsItsFormat) {
    std::string words;
    while (words.size() < 100) words += "word ";
    const auto& lines = load({.paragraphs = {{{{words + "\r"}}, 0, "\x11\xD0\x02"}}});
    EXPECT_EQ(textOf(lines[0]).size(), 40U);
    // The pointers are compared, not the contents: both lines share one entry for the format.
    EXPECT_EQ(lines[1].runs[0].format, lines[0].runs[0].format);
    // Of the 100 characters the first line takes 40, so the second is neither the first nor the
    // last line of its paragraph.
    EXPECT_EQ(lines[1].flags, 0);
}

TEST_P(WinWord, RunsKeepTheCharacterSetsOfTheirFonts) {
    // 6.0 names a character set for each font; before it, and in a font it leaves at 0, text is ANSI.
    const auto inFont = [&](char number) {
        // 6.0 has a code followed by a number of two bytes; in the older format the number is the
        // fifth byte of the properties.
        return word6() ? std::string{'\x5D', number, '\0'} : std::string(4, '\0') + number;
    };
    WinWordFile file{.paragraphs = {{{{"\xCA\xEE", inFont(1)}, {"\xC1\xE1", inFont(2)}, {"x\r", inFont(3)}}}},
                     .fonts = {"Times New Roman", "Arial Cyr", "Times New Roman Greek", "Arial"},
                     .fontCharSets = {0, kCyrillicCharSet, kGreekCharSet, kAnsiCharSet}};
    const auto charSetsOf = [](const TextLine& line) {
        std::vector<int> charSets;
        for (const TextRun& run : line.runs) charSets.push_back(run.font->charSet);
        return charSets;
    };
    const auto expected = word6() ? std::vector<int>{kCyrillicCharSet, kGreekCharSet, kAnsiCharSet}
                                  : std::vector<int>{kAnsiCharSet, kAnsiCharSet, kAnsiCharSet};
    EXPECT_EQ(charSetsOf(load(file)[0]), expected);

    // A document written on the Macintosh is in its character set, but for a font of symbols.
    file.macintosh = true;
    file.fontCharSets[3] = kSymbolCharSet;
    // In 6.0 the fonts that name a set of their own keep it even here. The older format takes no
    // set from the font, so all its runs follow the document.
    const auto mac = word6() ? std::vector<int>{kCyrillicCharSet, kGreekCharSet, kSymbolCharSet}
                             : std::vector<int>{kMacintoshCharSet, kMacintoshCharSet, kMacintoshCharSet};
    EXPECT_EQ(charSetsOf(load(file)[0]), mac);
}

TEST_P(WinWord, ATableRowIsOneLineOfCells) {
    const auto& lines = load({.paragraphs = {{{{"a\7"}}, 0, "\x18\x01"},
                                             {{{"b\r"}, {"c\7"}}, 0, "\x18\x01"},
                                             {{{"\7"}},
                                              0,
                                              raw("\x18\x01\x19\x01\xBE\x08\x00\x02\x88\xFF\xA0\x05\x40\x0B"
                                                  "\xC4\x01\x02\xD0\x02")},
                                             {{{"after\r"}}}}});
    std::vector<int> cells;
    for (const TextRun& run : lines[0].runs) cells.push_back(run.cell);
    // The end of a cell becomes a tab and a paragraph end inside a cell a space, so the row stays
    // one line. The mark that ends the row is counted as a cell behind the last, here 2.
    EXPECT_EQ(textOf(lines[0]), "a\tb c\t\7");
    EXPECT_EQ(cells, (std::vector{0, 1, 1, 2}));
    EXPECT_TRUE(lines[0].flags & kLineInTable);
    // The edges are given as -120, 1440 and 2880 twips and are moved to begin at 0, so the first
    // cell is 1560 / 15 = 104 pixels wide. The change behind them sets the second cell to 720
    // twips, 48 pixels, which puts its edge at 152 and not at 200.
    EXPECT_EQ(lines[0].runs[0].format->row->edges, (std::vector{0, 104, 152}));
    EXPECT_EQ(lines[1].runs[0].format->row, nullptr);
}

TEST_P(WinWord, EachRowMergesItsOwnCells) {
    const auto rowEnd = [](std::uint8_t second, std::uint8_t third) {
        ByteWriter definition;
        // The length is one more than the bytes that follow it: 1 for the count, 4 * 2 for the
        // edges and 3 * 10 for the cells make 39, written as 40.
        definition.u8(0xBE).u16(40).u8(3);
        for (const std::uint16_t twips : {0, 1440, 2880, 4320}) definition.u16(twips);
        for (const std::uint8_t flags : {std::uint8_t(second ? 0x01 : 0), second, third})
            definition.u16(flags).zeros(8);
        return "\x18\x01\x19\x01" + std::string(asText(definition.view()));
    };
    const auto& lines = load({.paragraphs = {{{{"Name\7"}}, 0, "\x18\x01"},
                                             {{{"\7"}}, 0, "\x18\x01"},
                                             {{{"v\7"}}, 0, "\x18\x01"},
                                             {{{"\7"}}, 0, rowEnd(0x02, 0)},
                                             {{{"a\7"}}, 0, "\x18\x01"},
                                             {{{"b\7"}}, 0, "\x18\x01"},
                                             {{{"c\7"}}, 0, "\x18\x01"},
                                             {{{"\7"}}, 0, rowEnd(0, 0)}}});
    const TableRow& merged = *lines[0].runs[0].format->row;
    const TableRow& plain = *lines[1].runs[0].format->row;
    EXPECT_EQ(merged.edges, (std::vector{0, 96, 192, 288}));
    // A cell is marked when it is joined to the one before it, so the first cell of the group
    // stays false. The second row has the same edges and must still get a row of its own.
    EXPECT_EQ(merged.merged, (std::vector{false, true, false}));
    EXPECT_EQ(plain.edges, merged.edges);
    EXPECT_EQ(plain.merged, (std::vector{false, false, false}));
}

TEST_P(WinWord, AFieldShowsItsResultOnly) {
    // The literals are split since a hex escape takes in every hex digit behind it, as the 7 would
    // be. The instructions of the first field lie in two runs, and each leaves an empty run; the
    // second field has no result to show.
    const auto& lines = load({.paragraphs = {{{{"p. \x13 PA"},
                                               {"GE \x14"
                                                "7\x15 of\x13LINK x\x15\r"}}}}});
    std::vector<std::pair<int, std::string>> runs;
    for (const TextRun& run : lines[0].runs) runs.emplace_back(static_cast<int>(run.kind), run.text);
    EXPECT_EQ(runs, (decltype(runs){{1, "p. "}, {4, ""}, {4, ""}, {5, "7"}, {8, " of"}, {6, ""}, {8, ""}}));
}

TEST_P(WinWord, PicturesAndObjectsAreRuns) {
    const auto& lines = load(sampleDocument(GetParam()));
    ASSERT_EQ(loaded->document.objects.size(), 2U);
    const TextObject& bitmap = loaded->document.objects[0];
    EXPECT_EQ(bitmap.bitmap.size(), (Size{16, 2}));
    EXPECT_EQ(lines[1].runs[2].kind, RunKind::kBitmap);

    const TextObject& object = loaded->document.objects[1];
    EXPECT_EQ(std::tuple(object.width, object.height, object.mappingMode), std::tuple(96, 48, 8));
    EXPECT_EQ(std::tuple(object.className, object.kind, object.dataSize),
              std::tuple("Paintbrush", kObjectEmbedded, 4));
    // The object holds only a position and a size; the data itself stays in the file.
    EXPECT_EQ(asText(*loaded->source.readExactly(object.dataPosition, 4)), "data");
    EXPECT_EQ(lines[2].height, 48);
    EXPECT_EQ(lines[2].measure, 96);
}

TEST_P(WinWord, ABadPictureIsLeftOut) {
    constexpr std::size_t kBitmap = WinWordFile::kDataPosition + 0x80;
    const std::pair<std::size_t, std::uint16_t> faults[] = {
        {kBitmap + 2, 0x7FFF},  // longer than the file
        {kBitmap + 4, 500},     // a header longer than the whole
        {kBitmap + 18, 3000},   // more rows than bits
    };
    for (const auto& [offset, value] : faults) {
        const auto& lines =
            load(ByteWriter().bytes(sampleDocument(GetParam())).writeAt(offset, value).take());
        EXPECT_EQ(loaded->document.objects.size(), 1U);
        EXPECT_EQ(textOf(lines[1]), "Plain and bold ");
    }
}

TEST_P(WinWord, PiecesAreCheckedAgainstTheFile) {
    WinWordFile file{.type = GetParam(), .paragraphs = {{{{"abcdef"}}}}, .propertyLists = {"\x05\x01"}};
    // Start, length and property list of each piece. The first gives "ef", centred by list 1, the
    // second nothing, and the third "ab" without a format, as there is no list 900. The fourth
    // lies outside the file and ends the text, so the "cd" of the last is not shown.
    file.pieces = {{4, 2, 1}, {0, 0}, {0, 2, 900}, {0x7FFF0000, 5}, {2, 2}};
    const auto& lines = load(file);
    EXPECT_EQ(loaded->text(), "efab");
    EXPECT_EQ(lines[0].runs[0].format->justification, Justification::kCentre);
    EXPECT_EQ(lines[0].runs[1].format->justification, Justification::kLeft);

    // A length of ~0U wraps round: the piece starts at 3 and ends at 2.
    file.pieces = {{0, 3}, {0, ~0U}, {0, 4}};  // the second ends before it begins
    EXPECT_EQ(LoadedDocument(file.build(), GetParam()).status.error(), kReadFailure);
}

TEST_P(WinWord, ABadTableFailsButABadPageOnlyLosesItsFormats) {
    const Bytes sound = WinWordFile{.type = GetParam(), .paragraphs = {{{{"text"}}}}}.build();
    for (const std::uint16_t length : {3, 0xFFFF}) {
        const Bytes bytes = ByteWriter().bytes(sound).writeAt(word6() ? 188 : 164, length).take();
        EXPECT_EQ(LoadedDocument(bytes, GetParam()).status.error(), kReadFailure);
    }
    // The last byte of a page of 512 holds the number of its runs, and 255 are more than a page
    // has room for.
    const std::size_t runCount = WinWordFile::kTextPosition + 2 * 512 - 1;
    EXPECT_EQ(textOf(load(ByteWriter().bytes(sound).writeAt(runCount, std::uint8_t{255}).take())[0]), "text");
}

TEST(FieldDescription, SplitsIntoClassFileAndItem) {
    const auto describe = [](const std::string& instructions) {
        MemorySource source(toBytes(asBytes(instructions)));
        TextObject object;
        readFieldDescription(source, 0, object);
        return std::tuple(int{object.kind}, object.className, object.linkedFile, object.item);
    };
    // The keyword is matched without regard to case, quotes keep the space in the path, doubled
    // backslashes become one and the switch at the end is dropped. Reading stops at 0x14.
    EXPECT_EQ(describe(" link Sheet \"C:\\\\MY FILES\\\\A.XLS\" R1C1 \\a\x14more"),
              std::tuple(1, "Sheet", "C:\\MY FILES\\A.XLS", "R1C1"));
    EXPECT_EQ(describe("EMBED Equation\x14more"), std::tuple(2, "Equation", "", ""));
    // The keyword must match as a whole word, so nothing is filled in here.
    EXPECT_EQ(describe("Embedded Equation\x14"), std::tuple(0, "", "", ""));
    // Only the first 1024 characters are read when no end mark comes: 6 for "Embed " and 1018 of
    // the name.
    EXPECT_EQ(describe("Embed " + std::string(5000, 'x')), std::tuple(2, std::string(1018, 'x'), "", ""));
}

TEST(FormatTable, ComparesExactlyButForTheCaseOfFaces) {
    FormatTable table;
    Font lower, upper;
    lower.setFace("arial");
    upper.setFace("ARIAL");
    // 65 and 97 are the codes of 'A' and 'a', so a comparison that ignored case over the whole
    // format would take the two indents for the same.
    const TextFormat* first = table.enter({.leftIndent = 65}, lower);
    EXPECT_NE(table.enter({.leftIndent = 97}, lower), first);
    // Adds 499 entries, after which the pointer from the first must still hold.
    for (std::int16_t height = 1; height < 500; ++height) table.enter({}, {.height = height});
    EXPECT_EQ(table.enter({.leftIndent = 65}, upper), first);
    // The spelling entered first is the one that stays.
    EXPECT_EQ(first->font->face(), "arial");
}

}  // namespace
}  // namespace tamrel::veldoc
