// Detection, and the text that each format shows.

#include "testing/fixtures.h"
#include "testing/loaded_document.h"
#include "testing/test.h"

namespace tamrel::veldoc {
namespace {

Bytes file(std::string_view text) {
    return toBytes(asBytes(text));
}

// The type of the value decides how many bytes are overwritten: one for std::uint8_t, four for
// 100000U. The bytes passed in stay unchanged.
Bytes patched(const Bytes& bytes, std::size_t offset, auto value) {
    return ByteWriter().bytes(bytes).writeAt(offset, value).take();
}

TEST(Detection, TellsFormatsByTheirFirstBytes) {
    const std::string padding(30, ' ');
    // Several cases sit on either side of a limit. Write needs the whole word at 96, so 97 bytes
    // are too few and 98 enough, and a zero there means Word for DOS. "[sty]" may begin at 15 but
    // not at 16, in either case of letters, while "[ver]" must be in small ones. Of 100 bytes, 10
    // high ones still pass as text and 11 do not.
    const std::pair<std::string, DocumentType> cases[] = {
        {"\x9B\xA5", DOCTYPE_WINWORD1},
        {"\xDB\xA5", DOCTYPE_WINWORD2},
        {"\x31\xBE" + std::string(95, 'x'), DOCTYPE_WORDDOS},
        {"\x31\xBE" + std::string(96, 'x'), DOCTYPE_WRITE},
        {"\x31\xBE" + std::string(96, '\0'), DOCTYPE_WORDDOS},
        {raw("\xFFWPC\0\0\0\0\1\n\0\0\0\0\0\0"), DOCTYPE_WORDPERFECT},
        {raw("\xFFWPC\0\0\0\0\1\x16\0\0\0\0\0\0"), DOCTYPE_OTHER},
        {"[ver]0123456789[STY]" + padding, DOCTYPE_AMIPRO},
        {"[ver]0123456789a[sty]" + padding, DOCTYPE_TEXT},
        {"[VER][sty]" + padding, DOCTYPE_TEXT},
        {std::string(90, 'a') + std::string(10, '\xE9'), DOCTYPE_TEXT},
        {std::string(89, 'a') + std::string(11, '\xE9'), DOCTYPE_OTHER},
    };
    for (const auto& [header, type] : cases) EXPECT_EQ(DetectDocumentFormat(asBytes(header)), type) << header;
}

TEST(Formats, ShowTheirText) {
    // The head is 12 + 4080 = 4092 bytes long, so the six bytes of the marker straddle offset
    // 4096.
    const std::string longHead = "[ver]\r\n[sty]" + std::string(4080, ' ');
    // A tab ahead of a line's text leaves no character in what is shown; behind text it gives
    // '\t'.
    const std::string tab = raw("\xC1\2\0\0\0\0\0\0\xC1");
    const std::string indent = raw("\xC2\0\0\0\0\0\0\0\0\0\xC2");
    const std::string cell = wordPerfectCode(0x00DC, 19);
    // A row code is followed by the code of its first cell, which must not add a tab: row, a,
    // cell, b shows as "a\tb", and an empty last cell still leaves its tab.
    const std::string row = wordPerfectCode(0x01DC, 12) + cell;
    const std::string rowOnNewPage = wordPerfectCode(0x01DD, 12) + cell;
    const std::string tableEnd = wordPerfectCode(0x02DC, 12);
    // In `shown`, '|' stands between lines as LoadedDocument::text() joins them. The patched
    // offsets follow from the fixtures: two Write paragraphs of one letter end at 130, so their
    // pages begin at 256 and 384. That makes 383 the entry count of the first page and 388 the end
    // position in the second. In the WordPerfect file, 22 is the last field of the index header,
    // and 16 leads back to the index itself.
    const struct {
        const char* what;
        Bytes bytes;
        std::string shown;
    } cases[] = {
        {"line ends", file("a\r\nb\rc\n\rd\fe"), "a|b|c||d|e"},
        {"filtered bytes", file(raw("a\0b\x7F\x81\xA9\xE9\1")), "ab\xE9\1"},
        {"DOS hyphen and space", wordDosFile("\xC4\xFF"), "- "},
        {"DOS letters and marks", wordDosFile("\x81\x82\2\x1F\x0Ex"), "\xFC\xE9|x"},
        {"Write cuts", sampleDocument(DOCTYPE_WRITE), "one||two"},
        {"Write cuts next to each other",
         writeDocument({{"a"}, {"b", 0x10}, {"c", 0x04}, {"d"}, {"e", 0x10}}), "ad"},
        {"Write page of 255 entries", patched(writeDocument({{"a"}, {"b", 0x10}}), 383, std::uint8_t{255}),
         "a"},
        {"Write cut past the text", patched(writeDocument({{"a"}, {"b", 0x10}}), 388, 0xFFFFFFF0), "a"},
        {"Ami Pro escapes", amiProFile("<\\A><<@@</!><*b><*7><[>>x"), "\xC1<@aB[x"},
        {"Ami Pro markup", sampleDocument(DOCTYPE_AMIPRO), "a<b \xC1@[|||c|"},
        {"Ami Pro paragraphs", amiProFile("<:f240>\r\n@Body@a\r\n\r\nb\r\nc"), "a|b|c"},
        {"Ami Pro tag never closed", amiProFile("<" + std::string(1024, 'x') + "a"), "a"},
        {"Ami Pro marker across blocks", file(longHead + "[EDOC]\r\nfound"), "found"},
        {"WordPerfect characters", wordPerfectFile("\xC0\x1A\x01\xC0\xC0\x40\x04\xC0\xC0\xF0\x01\xC0"),
         "\xC1"},
        {"WordPerfect hard space and hyphen", wordPerfectFile("x\xA0y\xA9z"), "x y-z"},
        {"WordPerfect return at a page's end", wordPerfectFile("x\x8Cy\rz"), "x|y|z"},
        {"WordPerfect codes", sampleDocument(DOCTYPE_WORDPERFECT), "Title|boldcaf\xE9||right|end"},
        {"WordPerfect tabs and indents", wordPerfectFile(tab + "a" + tab + tab + "b\n1." + indent + "c"),
         "a\t\tb|1.\tc"},
        {"WordPerfect table",
         wordPerfectFile(row + "a" + cell + "b" + row + "c" + cell + rowOnNewPage + "d" + tableEnd + "e"),
         "a\tb|c\t|d|e"},
        {"WordPerfect byte 0", wordPerfectFile(raw("x\0y")), "xy"},
        {"WordPerfect code of length 0", wordPerfectFile(raw("x\xD3\1\0\0y"), {}, 2), "xy"},
        {"WordPerfect code cut short", wordPerfectFile("x\xD1\1\xFF\xFFy"), "x"},
        {"WordPerfect hidden text", wordPerfectFile(raw("x\xF1\0\0\0\xF1no\xF1\1\0\0\xF1y\xB4z"), {}, 2),
         "xy|z"},
        {"WordPerfect index in a loop", patched(wordPerfectFile("x"), 22, 16U), "x"},
        {"Word marks", WinWordFile{.paragraphs = {{{{"x\x1Ey\x1Fz\xA0\7\x0Ew\r\n"}}}}}.build(), "x-yz \t|w"},
        {"Word 2", sampleDocument(DOCTYPE_WINWORD2), "A heading|Plain and bold||one\ttwo\nlines\t\7"},
        {"Word 1 fast-saved", sampleFastSave(DOCTYPE_WINWORD1),
         "Plain and bold|A heading||one\ttwo\nlines\t\7"},
        {"Word 2 fast-saved", sampleFastSave(DOCTYPE_WINWORD2),
         "Plain and bold|A heading||one\ttwo\nlines\t\7"},
    };
    for (const auto& [what, bytes, shown] : cases) {
        // No type is given, so each case also depends on detection choosing the right reader.
        LoadedDocument loaded(bytes);
        EXPECT_OK(loaded.status) << what;
        EXPECT_EQ(loaded.text(), shown) << what;
    }
}

TEST(Formats, AreShownWholeWhenTheirHeaderIsOutOfRange) {
    // In turn: a Write text end beyond the file, a WordPerfect area that begins inside the header,
    // a Word text end of 400 before its start at 1024, a piece text length far too large, and an
    // Ami Pro file with no "[edoc]".
    for (const Bytes& bytes : {patched(sampleDocument(DOCTYPE_WRITE), 14, 100000U),
                               patched(sampleDocument(DOCTYPE_WORDPERFECT), 4, 3U),
                               patched(sampleDocument(DOCTYPE_WINWORD2), 28, 400U),
                               patched(sampleFastSave(DOCTYPE_WINWORD2), 52, ~0U),
                               file("[ver]\r\n[sty] and no marker of the text")}) {
        const LoadedDocument loaded(bytes);
        // The type stays that of the format, although all bytes of the file, header included,
        // count as text.
        EXPECT_FALSE(isPlainText(loaded.document.type));
        EXPECT_EQ(loaded.info.textLength, bytes.size());
    }
}

TEST(Formats, OemTextIsConvertedBeforeItIsFiltered) {
    // The 30 plain characters keep the 3 high bytes below the tenth that detection lets pass as
    // text.
    LoadedDocument loaded(file("plain letters, and the three: \x81\x82\x84"));
    loaded.oemText = true;
    // Unconverted, 0x81 would be filtered out, as the "filtered bytes" case shows, so the letters
    // appear only if conversion comes first.
    EXPECT_TRUE(loaded.text().ends_with(": \xFC\xE9\xE4"));
}

TEST(Formats, EndWithTextOrAnErrorWhereverTheyAreCut) {
    // Relies on the document types being numbered without gaps from DOCTYPE_OTHER to
    // DOCTYPE_WINWORD6.
    for (int number = DOCTYPE_OTHER; number <= DOCTYPE_WINWORD6; ++number) {
        const auto type = static_cast<DocumentType>(number);
        // Types without a fast save get an empty second document, for which the loop below does
        // nothing.
        for (const Bytes& whole : {sampleDocument(type), isWinWord(type) ? sampleFastSave(type) : Bytes()}) {
            // Word's tables are its last bytes.
            for (std::size_t size = 0; size<whole.size(); size += whole.size() - size> 400 ? 61 : 1) {
                // The type is passed in because a short beginning may no longer be detected as its
                // format.
                LoadedDocument loaded(toBytes(ByteView(whole).first(size)), type);
                if (loaded.status.ok())
                    EXPECT_LE(loaded.text().size(), 2 * size);
                else
                    EXPECT_EQ(loaded.status.error(), kReadFailure);
            }
        }
    }
}

TEST(WordPerfect, CodesSetUpTheFormatOfTheTextBehindThem) {
    LoadedDocument loaded(sampleDocument(DOCTYPE_WORDPERFECT));
    const std::vector<TextLine>& lines = loaded.request();
    // Five lines of text, the third of them empty, and the closing line that text() leaves out.
    ASSERT_EQ(lines.size(), 6U);

    EXPECT_EQ(lines[0].runs[0].format->justification, Justification::kCentre);
    // The name packet says "Courier"; the reader replaces it by a face that Windows has.
    EXPECT_EQ(lines[0].runs[0].font->face(), "Courier New");
    EXPECT_EQ(lines[0].flags, kLineBeginsParagraph | kLineEndsParagraph);
    EXPECT_EQ(lines[1].runs[0].format->justification, Justification::kLeft);
    EXPECT_EQ(lines[1].runs[0].font->weight, FW_BOLD);
    const Font& changed = *lines[1].runs[1].font;
    // The font change picks record 1, whose name loses its "(TT)" ending. Its size of 0x0258, or
    // 600, becomes 16 pixels, negative as Windows takes a character height.
    EXPECT_EQ(std::tuple(changed.face(), changed.height, changed.pitchAndFamily),
              std::tuple("Times", -16, FF_ROMAN));
    EXPECT_EQ(lines[3].runs[0].format->justification, Justification::kRight);
    // The form feed behind "right" ends the page, so the line of "end" carries the flag.
    EXPECT_TRUE(lines[4].flags & kLineAfterPageBreak);
    EXPECT_EQ(loaded.info.flags, kTextHasPageBreaks | kTextHasObjects | kTextHasAnchoredObjects);

    ASSERT_EQ(loaded.document.objects.size(), 1U);
    const TextObject& figure = loaded.document.objects[0];
    EXPECT_EQ(lines[4].runs[0].kind, RunKind::kMetafile);
    EXPECT_EQ(figure.box, (Size{100, 50}));
    // The figure has no character of its own in the shown text, so it is tied to the start of the
    // line it stands in.
    EXPECT_EQ(figure.anchor, lines[4].first);
    EXPECT_EQ(figure.className, "Graph");
}

TEST(Formats, AWriteObjectShowsWhereItsParagraphWas) {
    const std::string object = writeObject("Paintbrush", asBytes(std::string_view("data")));
    const std::pair<Bytes, std::size_t> cases[] = {
        {writeDocument({{"before\r\n"}, {object, 0x10}, {"after\r\n"}}, true), 1},
        {writeDocument({{"before\r\n"}, {"picture", 0x10}, {"after\r\n"}}, true), 0},
        // A description cut short leaves no object, and the text is read on.
        {writeDocument({{"before\r\n"}, {object.substr(0, 60), 0x10}, {"after\r\n"}}, true), 0},
    };
    // A case pairs a document with the number of objects expected. The cut at 60 bytes falls
    // inside the class name: 40 bytes of header, 8 of object start and 4 of length leave room for
    // 8 of its letters.
    for (const auto& [bytes, objects] : cases) {
        EXPECT_EQ(DetectDocumentFormat(bytes), DOCTYPE_WRITE);
        LoadedDocument loaded(bytes);
        ASSERT_OK(loaded.status);
        // The object's paragraph becomes a line without text, hence the two bars; a dropped
        // paragraph leaves no line at all.
        EXPECT_EQ(loaded.text(), objects ? "before||after" : "before|after");
        ASSERT_EQ(loaded.document.objects.size(), objects);
        if (objects == 0) continue;
        const TextObject& shown = loaded.document.objects[0];
        // The 1440 by 720 twips of the paragraph are an inch by half an inch, which is 96 by 48
        // pixels.
        EXPECT_EQ(std::tuple(shown.className, shown.kind, shown.dataSize, shown.width, shown.height),
                  std::tuple("Paintbrush", kObjectEmbedded, 4, 96, 48));
        EXPECT_TRUE(shown.metafile);
        // `dataPosition` counts from the start of the file, so the native data can be read
        // straight from the source.
        EXPECT_EQ(asText(*loaded.source.readExactly(shown.dataPosition, 4)), "data");
        EXPECT_EQ(loaded.request()[1].runs[0].kind, RunKind::kMetafile);
    }
}

TEST(WordPerfect, SizesAndIndentsEnd) {
    LoadedDocument loaded(
        wordPerfectFile(raw("\xC2\0\0\0\xB0\x04\0\0\0\0\xC2\xC3\1\xC3x\xC4\1\xC4y"
                            "\xC6\0\0\0\0\xC6z")));
    // The three letters x, y and z differ in format, so each is a run: x larger and indented, y
    // back at the normal size but still indented, z with neither.
    const std::vector<TextRun>& runs = loaded.request()[0].runs;
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].font->height, -23);
    EXPECT_EQ(runs[1].font->height, -13);
    // The indent code holds 0x04B0, or 1200, at its byte 4. It outlasts the change of size and
    // ends at the \xC6 code ahead of z.
    EXPECT_EQ(runs[1].format->leftIndent, 10);
    EXPECT_EQ(runs[2].format->leftIndent, 0);
}

}  // namespace
}  // namespace tamrel::veldoc
