#include "winword/winword_reader.h"

#include <algorithm>
#include <utility>

#include "winword/complex_part.h"
#include "winword/format_pages.h"
#include "winword/pictures.h"
#include "winword/style_sheet.h"

namespace tamrel::veldoc {
namespace {

struct ParagraphRecord {
    unsigned style = 0;
    ByteView changes;
};

/// Behind a length in words: the style, six bytes of line heights before 6.0, and the changes.
ParagraphRecord parseParagraphRecord(ByteView record, bool word6) {
    const ByteView rest = bytesFrom(record, 1);
    const ByteView body = rest.first(std::min<std::size_t>(2 * byteAt(record, 0), rest.size()));
    if (word6) return {wordAt(body, 0), bytesFrom(body, 2)};
    return {byteAt(body, 0), bytesFrom(body, 7)};
}

class WinWordReader {
public:
    WinWordReader(ByteSource& source, const FileInformation& block, const FontNames& fonts,
                  StyleSheet& styles, ObjectServices& services, Document& document)
        : source_(source),
          block_(block),
          fonts_(fonts),
          styles_(styles),
          document_(document),
          pictures_(source, block.word6, services, document) {}

    Status read(std::span<const StoredPiece> pieces) {
        TAMREL_TRY(characters_.loadCharacterRuns(source_, block_));
        TAMREL_TRY(paragraphs_.loadParagraphRuns(source_, block_));
        for (const StoredPiece& piece : pieces) addPiece(piece);
        return {};
    }

private:
    void addPiece(const StoredPiece& piece) {
        const std::uint32_t end = piece.range.position + piece.range.length;
        for (std::uint32_t position = piece.range.position; position < end;) {
            const FormatPages::Run run = paragraphs_.find(position);
            const Formatting paragraph = paragraphFormatting(run.record, piece);
            const std::uint32_t paragraphEnd = std::min(run.end, end);
            while (position < paragraphEnd) position = addRun(position, paragraphEnd, paragraph);
        }
    }

    Formatting paragraphFormatting(ByteView record, const StoredPiece& piece) {
        auto [style, changes] = parseParagraphRecord(record, block_.word6);
        if (block_.word6 && style == 0 && changes.empty()) style = passedStyle_;
        passedStyle_ = piece.passesStyleOn ? style : 0;

        Formatting formatting = styles_.formattingOf(style);
        applyChanges(changes, block_.word6, formatting);
        applyChanges(piece.changes, block_.word6, formatting);
        joinTable(formatting);
        return formatting;
    }

    /// A row defines its cells at its end, so the cells before it point to columns that are filled later.
    /// Each row has its own, since rows may merge cells differently.
    void joinTable(Formatting& formatting) {
        const std::vector<ByteView> changes = std::exchange(formatting.tableChanges, {});
        const std::uint8_t flags = formatting.format.tableFlags;
        if (flags == 0) {
            table_ = {};
            return;
        }
        // Every piece of a row's end says so; the row after it begins with a piece that does not.
        if (!table_.row || (table_.rowEnded && !(flags & kFormatEndsRow)))
            table_.startRow(document_.rows.emplace_back());
        for (const ByteView change : changes) table_.apply(change);
        formatting.format.row = table_.row;
        if (flags & kFormatEndsRow) table_.rowEnded = true;
    }

    /// Adds the characters from `position` on that share a format, and answers where they end.
    std::uint32_t addRun(std::uint32_t position, std::uint32_t limit, Formatting formatting) {
        const FormatPages::Run run = characters_.find(position);
        ByteReader record(run.record);
        applyCharacterProperties(record.bytes(record.u8()), block_.word6, formatting);

        std::uint32_t end = std::min(run.end, limit);
        if (formatting.character.special) {
            end = position + 1;
            formatting.format.object = pictures_.readSpecialCharacter(position, formatting.character);
        }
        const TextFormat* format = document_.formats.enter(formatting.format, fonts_.fontOf(formatting));
        document_.pieces.append(position, end - position, format);
        return end;
    }

    ByteSource& source_;
    const FileInformation& block_;
    const FontNames& fonts_;
    StyleSheet& styles_;
    Document& document_;
    FormatPages characters_;
    FormatPages paragraphs_;
    PictureReader pictures_;
    TableColumns table_;
    unsigned passedStyle_ = 0;
};

}  // namespace

Status readWinWord(ByteSource& source, const FileInformation& block, ObjectServices& services,
                   Document& document) {
    const auto readTable = [&](FileRange range) { return source.readExactly(range.position, range.length); };
    TAMREL_ASSIGN(const Bytes fontTable, readTable(block.fontNames));
    TAMREL_ASSIGN(const Bytes sheet, readTable(block.styleSheet));
    const FontNames fonts(fontTable, block.word6, block.macintosh);
    StyleSheet styles(sheet, block, fonts);
    WinWordReader reader(source, block, fonts, styles, services, document);

    if (!block.complex) {
        const StoredPiece whole{{block.textStart, block.textLength}};
        return reader.read({&whole, 1});
    }
    TAMREL_ASSIGN(const Bytes complexPart, readTable(block.complexPart));
    TAMREL_ASSIGN(const auto pieces, parseComplexPart(complexPart, block, source.length()));
    return reader.read(pieces);
}

}  // namespace tamrel::veldoc
