/*
 * Builds whole documents in memory, byte by byte, for the readers to be tried on. Small helpers
 * each make one record, page or table, and the public functions lay these out at the positions
 * that the headers name. Where text has format pages, they are gathered in a writer of their own:
 * a page needs the file positions of its text, yet must lie behind all of it. Header fields that
 * depend on later sizes are filled in with writeAt when the size is known, so the order of
 * appending decides the stored positions.
 */
#include "testing/fixtures.h"

#include <algorithm>

namespace tamrel::veldoc {
namespace {

std::uint16_t word(std::size_t value) {
    return static_cast<std::uint16_t>(value);
}
std::uint32_t dword(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}
// Rounds up to a multiple of the unit, and leaves a multiple as it is: 130 by 128 gives 256, and
// 256 stays 256.
std::size_t roundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

/// A page of runs that begin at `start`, each with its length and its record.
Bytes formatPage(std::size_t start, const std::vector<std::pair<std::size_t, Bytes>>& runs,
                 std::size_t entrySize) {
    ByteWriter page;
    page.u32(dword(start));
    // Advances `start` itself, so that each end is also the start of the next run, and n runs give
    // n + 1 positions.
    for (const auto& run : runs) page.u32(dword(start += run.first));
    const std::size_t entries = page.size();
    page.zeros(runs.size() * entrySize);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // An entry holds its record's offset halved to fit in a byte, so records must begin at
        // even offsets. With one run and entries of 1 byte, the entry lies at 8, the record at 10,
        // and the entry holds 5.
        page.padTo(roundUp(page.size(), 2));
        page.writeAt(entries + i * entrySize, static_cast<std::uint8_t>(page.size() / 2))
            .bytes(runs[i].second);
    }
    // The last byte of the 512 counts the runs; positions, entries and records must fit in the 511
    // before it.
    return page.padTo(511).u8(runs.size()).take();
}

// The length takes one byte, so the text may have at most 255.
Bytes counted(std::string_view text) {
    return ByteWriter().u8(text.size()).text(text).take();
}

Bytes paragraphRecord(const WinWordFile::Paragraph& paragraph, bool word6) {
    ByteWriter body;
    body.u8(paragraph.style).zeros(word6 ? 1 : 6).text(paragraph.changes);
    // The count is in words, and a body of odd length borrows the closing zero: a 6.0 record with
    // 3 bytes of changes has a body of 5, is counted as 3 words, and the zero is its sixth byte.
    return ByteWriter().u8(roundUp(body.size(), 2) / 2).bytes(body.view()).u8(0).take();
}

// Three lists run in parallel, so a style has the same number in each. The sizes ahead of the
// first two include their own two bytes; the third begins with the number of styles instead.
Bytes oldStyleSheet(const std::vector<WinWordFile::Style>& styles) {
    ByteWriter characters, paragraphs, bases, sheet;
    for (const auto& style : styles) {
        characters.bytes(counted(style.characterProperties));
        // The seven zeros take the room of the style byte and the six zeros that paragraphRecord
        // puts ahead of the changes.
        paragraphs.bytes(counted(std::string(7, '\0') + style.changes));
        bases.u8(0).u8(style.basedOn);
    }
    sheet.u16(0).u16(2).u16(word(characters.size() + 2)).bytes(characters.view());
    sheet.u16(word(paragraphs.size() + 2)).bytes(paragraphs.view());
    return sheet.u16(word(styles.size())).bytes(bases.view()).take();
}

Bytes word6StyleSheet(const std::vector<WinWordFile::Style>& styles) {
    ByteWriter sheet;
    sheet.u16(14).zeros(14);
    for (const auto& style : styles) {
        ByteWriter entry;
        // The base style sits above the low four bits, which hold 1 here: a style based on 2 gets
        // 0x21.
        entry.u16(0).u16(word(style.basedOn << 4 | 1)).u16(2).u16(0).bytes(counted("Any")).u16(0);
        // The size covers the two zero bytes and the changes but not the padding, which keeps the
        // character properties at an even offset.
        entry.u16(word(style.changes.size() + 2)).u16(0).text(style.changes).zeros(style.changes.size() % 2);
        entry.u16(word(style.characterProperties.size())).text(style.characterProperties);
        sheet.u16(word(entry.size())).bytes(entry.view());
    }
    return sheet.take();
}

// The positions stay zero and only the page numbers are filled in: 3 pages from page 4 on give 16
// zero bytes, then 4, 5 and 6.
Bytes binTable(std::size_t firstPage, std::size_t count) {
    ByteWriter table;
    table.zeros(4 * (count + 1));
    for (std::size_t i = 0; i < count; ++i) table.u16(word(firstPage + i));
    return table.take();
}

// Property lists come first, each tagged 1, then the piece table, tagged 2. `textLength` is an
// output: it runs through the piece boundaries and ends as their total, so lengths of 16, 10 and
// 36 give 0, 16, 26 and 62.
Bytes complexPart(const WinWordFile& document, std::uint32_t& textLength) {
    ByteWriter part, table;
    for (const std::string& list : document.propertyLists) part.u8(1).u16(word(list.size())).text(list);
    table.u32(textLength = 0);
    for (const auto& piece : document.pieces) table.u32(textLength += piece.length);
    for (const auto& piece : document.pieces)
        table.u16(0).u32(WinWordFile::kTextPosition + piece.offset).u16(piece.reference);
    part.u8(2).u16(word(table.size())).zeros(document.type == DOCTYPE_WINWORD6 ? 2 : 0);
    return part.bytes(table.view()).take();
}

Bytes picture(std::uint16_t mappingMode, ByteView data) {
    ByteWriter header;
    // The header states its size twice over, as part of the total and by itself. An inch by half
    // an inch is given as 2540 by 1270 hundredths of a millimetre here, and as 1440 by 720 twips
    // at 28.
    header.u32(dword(36 + data.size())).u16(36).u16(mappingMode).u16(2540).u16(1270);
    header.padTo(16).u16(16).u16(2).u16(2).u8(1).u8(1).padTo(28).u16(1440).u16(720);
    return header.padTo(36).bytes(data).take();
}

}  // namespace

Bytes writeDocument(const std::vector<WriteParagraph>& paragraphs, bool withObjects) {
    ByteWriter file, pages;
    // The word at 96 must not be zero, or the file is detected as Word for DOS.
    file.u16(withObjects ? 0xBE32 : 0xBE31).padTo(96).u16(1).padTo(128);
    for (const WriteParagraph& paragraph : paragraphs) {
        const std::size_t page = pages.size();
        pages.u32(dword(file.size())).u32(dword(file.size() + paragraph.text.size()));
        // The offset 60 counts from byte 4 of the page, so it leads to the record at 64. There 17
        // is the length of what follows, with the kind as the last byte. 0xFFFF stands for no
        // record.
        pages.u16(paragraph.kind == 0 ? 0xFFFF : 60).padTo(page + 64).u8(17).zeros(16).u8(paragraph.kind);
        pages.padTo(page + 127).u8(1);
        // Appended last, since the positions above are taken from the size before this text.
        file.text(paragraph.text);
    }
    // The end of the text is stored before the padding is added; the page numbers are taken after
    // it. With 2 bytes of text the end is 130, and the pages of two paragraphs run from number 2
    // up to 4.
    file.writeAt(14, dword(file.size())).padTo(roundUp(file.size(), 128));
    file.writeAt(18, word(file.size() / 128)).bytes(pages.view());
    return file.writeAt(20, word(file.size() / 128)).take();
}

Bytes wordDosFile(std::string_view text) {
    return ByteWriter()
        .u16(0xBE31)
        .writeAt(14, dword(128 + text.size()))
        .padTo(128)
        .text(text)
        .zeros(8)
        .take();
}

Bytes amiProFile(std::string_view text) {
    return ByteWriter().text("[ver]\r\n\t4\r\n[sty]\r\n\t\r\n[files]\r\n[edoc]\r\n").text(text).take();
}

Bytes wordPerfectFile(std::string_view area, const std::vector<WordPerfectPacket>& packets,
                      std::uint8_t majorVersion) {
    // The index header is itself an entry of 10 bytes, hence one more than there are packets. Four
    // packets make 5 entries, and their data begins at 16 + 50 = 66.
    const std::size_t entries = packets.size() + 1;
    ByteWriter file;
    file.text("\xFFWPC").u32(0).u8(1).u8(10).u8(majorVersion).padTo(16);
    file.u16(0xFFFB).u16(word(entries)).u16(word(10 * entries)).u32(0);
    std::size_t position = 16 + 10 * entries;
    for (const auto& [type, data] : packets) {
        file.u16(type).u32(dword(data.size())).u32(dword(position));
        position += data.size();
    }
    for (const WordPerfectPacket& packet : packets) file.bytes(packet.data);
    // After the loop `position` is the end of the packet data, which is where the text area
    // begins.
    return file.writeAt(4, dword(position)).text(area).take();
}

// The stored length leaves out the four bytes of code and length, so `size` must be at least 4.
// Fields must end within `size`, or the string grows and the length no longer fits it.
std::string wordPerfectCode(std::uint16_t code, std::uint16_t size,
                            const std::vector<std::pair<std::size_t, std::string>>& fields) {
    std::string bytes(asText(ByteWriter().u16(code).u16(size - 4).padTo(size).view()));
    for (const auto& [offset, field] : fields) bytes.replace(offset, field.size(), field);
    return bytes;
}

Bytes WinWordFile::build() const {
    const bool word6 = type == DOCTYPE_WINWORD6;
    ByteWriter file, characterPages, paragraphPages;
    file.u16(word6 ? 0xA5DC : type == DOCTYPE_WINWORD1 ? 0xA59B : 0xA5DB).u16(word6 ? 101 : 45);
    if (macintosh) file.writeAt(18, std::uint8_t{1});
    // The data has only the 0x200 bytes between the two positions; more would push the text away
    // from the position stored at 24.
    file.writeAt(24, kTextPosition).padTo(kDataPosition).bytes(data).padTo(kTextPosition);
    for (const Paragraph& paragraph : paragraphs) {
        const std::size_t start = file.size();
        std::vector<std::pair<std::size_t, Bytes>> runs;
        for (const Run& run : paragraph.runs) {
            runs.emplace_back(run.text.size(), counted(run.properties));
            file.text(run.text);
        }
        characterPages.bytes(formatPage(start, runs, 1));
        paragraphPages.bytes(
            formatPage(start, {{file.size() - start, paragraphRecord(paragraph, word6)}}, word6 ? 7 : 1));
    }
    file.writeAt(28, dword(file.size())).padTo(roundUp(file.size(), 512));
    // Page numbers count units of 512 from the start of the file: text that ends at 1086 is padded
    // to 1536, and its first page is 3.
    const std::size_t firstPage = file.size() / 512;
    file.bytes(characterPages.view()).bytes(paragraphPages.view());
    file.writeAt(88, dword(file.size()));

    const auto addTable = [&](std::size_t oldOffset, std::size_t word6Offset, const Bytes& table) {
        // The size of the file, read before the table is appended, is the table's position.
        const std::size_t offset = word6 ? word6Offset : oldOffset;
        file.writeAt(offset, dword(file.size())).writeAt(offset + 4, word(table.size())).bytes(table);
    };
    const std::size_t listed = pieces.empty() ? 1 : paragraphs.size();
    addTable(94, 96, word6 ? word6StyleSheet(styles) : oldStyleSheet(styles));
    addTable(160, 184, binTable(firstPage, listed));
    addTable(166, 192, binTable(firstPage + paragraphs.size(), listed));
    ByteWriter fontTable;
    fontTable.u16(0);
    for (std::size_t number = 0; number < fonts.size(); ++number) {
        std::string entry = "\x20" + std::string(word6 ? 4 : 1, '\0') + fonts[number];
        // Byte 3 is among the four zeros ahead of the name, so the character set does not move the
        // name.
        if (word6 && number < fontCharSets.size()) entry[3] = static_cast<char>(fontCharSets[number]);
        fontTable.bytes(counted(entry));
    }
    addTable(178, 208, fontTable.take());
    if (!pieces.empty()) {
        std::uint32_t textLength = 0;
        // Must run before the next line, which stores the text length that complexPart works out.
        addTable(type == DOCTYPE_WINWORD1 ? 274 : 286, 352, complexPart(*this, textLength));
        file.writeAt(10, word(4)).writeAt(52, textLength);
    }
    return file.take();
}

Bytes metafileBytes() {
    ByteWriter metafile;
    // Sizes are in words: 9 for the header, then records of 5, 7 and 3, in all 24, with 7 as the
    // largest. Parameters are stored last first, so 50 is the height and 100 the width.
    metafile.u16(1).u16(9).u16(0x300).u32(24).u16(0).u32(7).u16(0);
    metafile.u32(5).u16(0x020C).u16(50).u16(100);                // the window's extent
    metafile.u32(7).u16(0x0418).u16(50).u16(100).u16(0).u16(0);  // an ellipse
    return metafile.u32(3).u16(0).take();
}

Bytes metafilePicture() {
    return picture(8, metafileBytes());
}

Bytes bitmapPicture() {
    return picture(99, Bytes{0xF0, 0x0F, 0x0F, 0xF0});
}

std::string writeObject(std::string_view className, ByteView nativeData) {
    const Bytes metafile = metafileBytes();
    ByteWriter object;
    object.u16(0xE4).padTo(10).u16(1440).u16(720).padTo(40).u32(0x0501).u32(2);
    object.bytes(ole1Description(className, "", "", nativeData)).u32(0x0501).u32(5);
    // The 13 counts the closing NUL of the name, and the size below adds the 8 bytes of the
    // picture header to the metafile.
    object.u32(13).terminatedText("METAFILEPICT").u32(2540).u32(static_cast<std::uint32_t>(-1270));
    object.u32(dword(8 + metafile.size())).u16(8).u16(2540).u16(1270).u16(0).bytes(metafile);
    return std::string(asText(object.view()));
}

Bytes ole1Description(std::string_view className, std::string_view topic, std::string_view item,
                      ByteView data) {
    ByteWriter description;
    for (const std::string_view name : {className, topic, item}) {
        // A length includes the NUL, 11 for "Paintbrush"; an empty name is a zero length with no
        // bytes behind it.
        description.u32(dword(name.empty() ? 0 : name.size() + 1));
        if (!name.empty()) description.terminatedText(name);
    }
    return description.u32(dword(data.size())).bytes(data).take();
}

}  // namespace tamrel::veldoc
