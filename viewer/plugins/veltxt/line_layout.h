#pragma once

// Where the characters, pictures and cells of one generated line stand. x counts from the line's origin,
// y from its top.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "viewer/text_records.h"

namespace tamrel::veltxt {

/// An entry of the document's object table. Unlike a pointer, it outlasts a rebuild of the document.
using ObjectIndex = std::size_t;

/// Characters of a line's text, from `begin` up to `end`.
struct IndexRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool empty() const { return end <= begin; }
};

/// What can be searched and copied of a line. It has no more characters than the line has positions.
std::string textOf(const TextLine& line);
std::size_t shownLengthOf(const TextLine& line);
/// Characters `part` of `textOf(line)` in UTF-8, each read in the character set of its run's font (the base
/// font's for a run without one). Answers whether they hold a CR or an LF.
bool appendUnicodeText(std::string& utf8, const TextLine& line, IndexRange part, std::uint8_t baseCharSet);

/// The object of a run that is a picture, else null.
TextObject* pictureOf(const TextRun& run);
bool isAnchored(const TextObject& object);
/// On the screen, from the place where it occurs or is anchored.
Rect boxOf(const TextObject& object);

struct LayoutStyle {
    Font baseFont;
    bool draft = false;  ///< The base font only; no pictures, indents or alignment.
    int pageWidth = 0;   ///< What lines are centred in.
    std::function<std::optional<ObjectIndex>(const TextObject*)> indexOf;
};

/// It points into nothing of the parser's, so it stays valid when the lines are generated anew.
struct LineLayout {
    /// A stretch of text in one font, or a picture.
    struct Piece {
        IndexRange characters;
        Rect box;
        Font font;
        int tabOrigin = 0;
        std::optional<ObjectIndex> object;
        bool isPicture = false;
    };
    struct Cell {
        IndexRange characters;
        int left = 0;
        int right = 0;
    };

    LineLayout(const TextLine& line, const LayoutStyle& style);

    bool isTableRow() const { return !cells.empty(); }
    /// With the paragraph's spacing and the band of a page break.
    int outerHeight() const;
    std::string_view textOf(const Piece& piece) const;

    /// The left edge of a character, or the right edge of the text. In a table, the start of its cell's text.
    int xOf(std::size_t index) const;
    /// The gap between two characters that is nearest to x.
    std::size_t gapNear(int x) const;
    /// The text's length when x is right of the last one.
    std::size_t characterAt(int x) const;
    /// Of a table row; the nearest when there is none.
    const Cell& cellAt(int x) const;
    const Cell& cellOf(std::size_t index) const;

    /// Empty when the character is a blank.
    IndexRange wordAt(std::size_t index) const;
    std::size_t nextWord(std::size_t index) const;
    std::size_t previousWord(std::size_t index) const;

    static constexpr int kPageBreakHeight = 16;

    TextPosition first;
    TextPosition last;
    bool afterPageBreak;
    int spaceBefore;
    int spaceAfter;
    int height = 0;
    int width = 0;  ///< To its right end.
    std::string text;
    std::vector<Piece> pieces;
    std::vector<Cell> cells;
};

}  // namespace tamrel::veltxt
