/*
 * Puts together one rich document per type from the builders of the fixtures. The Word samples,
 * plain and fast-saved, share winWordSample, whose character properties point into the data by
 * fixed offsets. Text, offsets and piece lengths depend on each other, and the format tests expect
 * the exact text, so a change to one needs the others checked.
 */
#include "testing/fixtures.h"

namespace tamrel::veldoc {
namespace {

/// Character properties of a mark whose picture or object lies at `offset` of the document's data.
std::string pointingTo(std::size_t offset, bool oleObject, bool word6) {
    const auto position = static_cast<std::uint32_t>(WinWordFile::kDataPosition + offset);
    ByteWriter properties;
    if (word6)
        properties.u8(68).u8(4).u32(position).text(oleObject ? "\x76\x01" : "");
    else
        properties.u8(0).u8(2).padTo(13).u8(oleObject ? 4 : 0).u32(position);
    return std::string(asText(properties.view()));
}

WinWordFile winWordSample(DocumentType type) {
    const bool word6 = type == DOCTYPE_WINWORD6;
    const std::string bold = word6 ? raw("\x55\x01\x5D\x01\x00\x63\x18") : raw("\x01\0\0\0\x01\0\x18");
    const std::string inTable = "\x18\x01";
    const std::string rowEnd =
        raw("\x18\x01\x19\x01\xBE\x08\x00\x02\x00\x00\xA0\x05\x40\x0B\xC2\x01\x01\xD0\x02");

    WinWordFile document{.type = type, .fonts = {"Times", "Arial"}};
    // Styles 1 and 2 are each based on the other, so a reader that follows the bases must stop by
    // itself.
    document.styles = {{}, {2, "\x05\x01", bold}, {1, "\x11\xD0\x02"}};
    // The offsets given to pointingTo below must match: the metafile at 0, the bitmap at 0x80, the
    // object at 0x100, with 16 zero bytes ahead of its description at 0x110.
    ByteWriter data;
    data.bytes(metafilePicture()).padTo(0x80).bytes(bitmapPicture()).padTo(0x110);
    document.data = data.bytes(ole1Description("Paintbrush", "", "", asBytes("data"))).take();
    // The first paragraph has 10 bytes, the second 16 and the others 36 together; sampleFastSave
    // cuts its pieces at these borders.
    document.paragraphs = {
        {{{"A heading\r"}}, 1},
        {{{"Plain and "}, {"bold", bold}, {"\1", pointingTo(0x80, false, word6)}, {"\r"}}, 0, "\x15\xF0\x01"},
        {{{"\x13", word6 ? "\x75\x01" : ""},
          {"EMBED Paintbrush"},
          {"\x14", pointingTo(0x100, true, word6)},
          {"\1", pointingTo(0, false, word6)},
          {"\x15\r"}}},
        {{{"one\7"}, {"two\vlines\7"}}, 0, inTable},
        {{{"\7"}}, 0, rowEnd},
    };
    return document;
}

Bytes wordPerfectSample() {
    // "bold" is a literal of its own because its b would be read as part of the hex escape before
    // it.
    const std::string area = raw("\xC1\xE0\0\0\0\0\0\0\xC1Title\n\xC3\x0C\xC3") + "bold" + "\xC4\x0C\xC4" +
                             wordPerfectCode(0x01D1, 39, {{29, "\1"}, {32, "\x58\x02"}}) +
                             "caf\xC0\x29\x01\xC0\r" + wordPerfectCode(0x06D0, 10, {{5, "\3"}}) + "right\f" +
                             wordPerfectCode(0x00DA, 80, {{8, "\x14\x05\x8A\x02"}, {53, "CHART"}}) + "end" +
                             wordPerfectCode(0x02DC, 12);
    ByteWriter boxes;
    // The box is named "Chart" but the code in the text says "CHART", so it is found only if case
    // is ignored.
    boxes.u16(1).u16(4).u16(1).u8(5).text("Chart").bytes(ole1Description("Graph", "", "", asBytes("data")));
    // The font packet holds two records of 86 bytes. The second has 9 at its byte 18, the offset
    // of "Times" in the name packet: 7 letters and 2 NULs come before it.
    return wordPerfectFile(area, {{15, ByteWriter().writeAt(86 + 18, std::uint16_t{9}).padTo(172).take()},
                                  {7, toBytes(asBytes(raw("Courier\0\0Times  (TT)\0")))},
                                  {8, ByteWriter().u16(1).u32(3).text("wpg").take()},
                                  {21, boxes.take()}});
}

}  // namespace

Bytes sampleDocument(DocumentType type) {
    switch (type) {
    case DOCTYPE_OTHER: return toBytes(asBytes(raw("MZ\0\0\x90\x81\xFF\1\2 a program\0\0\x1A\r")));
    case DOCTYPE_TEXT: return toBytes(asBytes("Plain text,\r\n\tin two lines and a\fpage.\n"));
    case DOCTYPE_WORDDOS:
        // The literals are split where a hex escape would swallow the letters behind it, such as
        // the "caf" after \xFF.
        return wordDosFile(
            "Word for DOS:\xFF"
            "caf\x82\xC4"
            "bar\r\n\x0Enext\x1F\r\n");
    case DOCTYPE_WRITE:
        return writeDocument({{"head\r\n", 0x02},
                              {"one\r\n"},
                              {"picture", 0x10},
                              {writeObject("Paintbrush", asBytes(std::string_view("data"))), 0x10},
                              {"two\r\n"}},
                             true);
    case DOCTYPE_AMIPRO:
        return amiProFile("@Body@<+!>a<<b<-!> <\\A>@@<[><:p>\r\n\r\n<:F\r\nnote<<\r\n>c\r\n>\r\n");
    case DOCTYPE_WORDPERFECT: return wordPerfectSample();
    default: return winWordSample(type).build();
    }
}

Bytes sampleFastSave(DocumentType type) {
    WinWordFile document = winWordSample(type);
    document.propertyLists = {"\x05\x02"};
    // The first two paragraphs trade places: 16 bytes from 10, then 10 from 0, then the remaining
    // 36 from 26. The moved heading alone carries a reference.
    document.pieces = {{10, 16}, {0, 10, 1}, {26, 36}};
    return document.build();
}

}  // namespace tamrel::veldoc
