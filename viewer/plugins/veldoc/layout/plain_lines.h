#pragma once

#include <array>
#include <string>

#include "document/byte_source.h"
#include "document/piece_table.h"
#include "layout/line_breaker.h"

namespace tamrel::veldoc {

/// The lines of a plain text straight from the file's bytes, a stretch at a time: a line that is far
/// narrower than the limit needs no measuring, and a plain text has no formats, fields or tables. Each line
/// is what LineBreaker makes of it, so the two may take turns.
class PlainTextLines {
public:
    /// Whether a document's text can be read so: plain text, as it lies in the file.
    static bool canRead(DocumentType type, const PieceTable& pieces);

    /// Reads the file into `block`, which may hold bytes of an earlier reader's.
    PlainTextLines(ByteSource& source, Bytes& block, TextPosition textLength, DocumentType type, bool oemText,
                   const CharacterWidths& widths, int widthLimit);

    /// Where the line that begins at `start` ends, with its shown characters in `text`. False when the file
    /// cannot be read (status() tells), and for a byte that only LineBreaker knows.
    bool take(TextPosition start, std::string& text, TextPosition& end);
    const Status& status() const { return status_; }

private:
    enum class Kind : std::uint8_t { kShown, kBlank, kDropped, kLineEnd, kOther };

    /// The line so far, as LineBreaker keeps it.
    struct Line {
        std::int64_t width = 0;
        bool hasText = false;
        bool hasWord = false;
        bool afterBlank = false;
    };

    /// Makes the block hold the line that begins at `start`, and what follows its longest possible end.
    bool holdLineAt(TextPosition start);
    /// Whether the line ends before this byte, which is no line end.
    bool isFullBefore(const Line& line, std::uint8_t byte) const;
    void put(Line& line, std::string& text, std::uint8_t byte) const;
    int widthOf(std::uint8_t byte) const { return widths_[static_cast<std::uint8_t>(shown_[byte])]; }
    /// How many of the bytes from the start are shown as themselves, and so go to a line as they stand.
    std::size_t selfLength(const std::uint8_t* bytes, std::size_t size) const;
    /// How many more characters a line of `length` characters may take and still be narrower than the limit,
    /// however wide they are.
    std::size_t unmeasuredRoom(std::size_t length) const {
        return unmeasuredLength_ > length ? unmeasuredLength_ - length : 0;
    }
    /// Of characters that are shown as themselves.
    std::int64_t sumOfWidths(const std::uint8_t* characters, std::size_t count) const;

    ByteSource& source_;
    TextPosition textLength_;
    bool cutsAnywhere_;  ///< A file of no known type has no words to keep whole.
    const CharacterWidths& widths_;
    int widthLimit_;
    int widestCharacter_ = 0;
    int sameWidth_ = 0;                 ///< of every character, in a font of fixed pitch; else 0
    std::size_t unmeasuredLength_ = 0;  ///< the most characters of a line that is narrower than the limit
    bool printableAreThemselves_ = true;
    std::array<bool, 256> isItself_{};  ///< shown or a blank, as the byte it is
    std::array<Kind, 256> kinds_{};
    std::array<char, 256> shown_{};

    Status status_;
    Bytes& block_;
    TextPosition blockStart_ = 0;
    std::size_t blockLength_ = 0;
};

}  // namespace tamrel::veldoc
