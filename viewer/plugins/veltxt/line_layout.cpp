/*
 * Turns a generated line into placed pieces and cells, and answers where its characters stand. The
 * constructor takes the shown text first, then sets the line as a single row or, when a run brings
 * table columns, flows each cell's runs into rows of their own. Both ways gather pieces around a
 * baseline and shift them once the row's height is known. Character indexes count shown text alone
 * and mean the same in pieces, cells, searching and copying, so what is shown is decided by one
 * helper.
 */
#include "line_layout.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <span>

#include "base/character_sets.h"

namespace tamrel::veltxt {
namespace {

constexpr int kFallbackCellWidth = 50;
constexpr int kCellInset = 6;
constexpr int kCellPadding = 10;  // above and below its text together

// Sizes come from the document, and their sums must not overflow.
constexpr int kLargestSize = 0x7FFF;
// Keeps the sign, so -40000 becomes -32767 and -20 stays as it is. For positions and indents,
// which may be negative.
int offsetOf(int value) {
    return std::clamp(value, -kLargestSize, kLargestSize);
}
// For sizes and gaps, where a negative value becomes 0.
int extentOf(int value) {
    return std::clamp(value, 0, kLargestSize);
}

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\0';
}

// Everything that counts characters goes through here: the line's text, its length, the setters
// and the copying. A second rule elsewhere would shift the indexes against each other. Runs that
// are not text show nothing, and the row's end mark is dropped only where the format has table
// flags.
std::string_view shownText(const TextRun& run) {
    std::string_view text = run.isText() ? run.text : std::string_view();
    if (run.format && run.format->tableFlags != 0 && text.ends_with(kRowEndMark)) text.remove_suffix(1);
    return text;
}

struct Scan {
    bool ascii = true;
    bool lineEnds = false;
};

/// Sixteen or eight bytes at a time, for the text may be long.
Scan scanText(std::string_view text) {
    std::size_t at = 0;
    bool high = false;
    bool ends = false;
#if defined(__SSE2__)
    // What the blocks hold is gathered in two registers and looked at once, at the end.
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i feeds = _mm_set1_epi8('\n');
    __m128i highs = _mm_setzero_si128();
    __m128i lineEnds = _mm_setzero_si128();
    const auto gather = [&](std::size_t start) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
        highs = _mm_or_si128(highs, block);
        lineEnds = _mm_or_si128(lineEnds,
                                _mm_or_si128(_mm_cmpeq_epi8(block, returns), _mm_cmpeq_epi8(block, feeds)));
    };
    // Text shorter than 16 bytes skips the blocks and is left to the loops below. With 40 bytes,
    // blocks start at 0 and 16, and the last one at 24 covers the remaining 8 together with 8
    // already seen; reading some twice does no harm, as the results are only or-ed.
    for (; at + 16 <= text.size(); at += 16) gather(at);
    // The last block ends where the text does, and may overlap the one before it.
    if (at != 0 && at < text.size()) {
        gather(text.size() - 16);
        at = text.size();
    }
    // The mask collects the top bit of each byte, which is set for everything outside ASCII.
    high = _mm_movemask_epi8(highs) != 0;
    ends = _mm_movemask_epi8(lineEnds) != 0;
#endif
    constexpr std::uint64_t kEveryByte = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const auto matches = [](std::uint64_t word, std::uint8_t byte) {
        // A byte equal to the wanted one becomes zero. Subtracting 1 from each byte then borrows
        // into the top bit of a zero byte, and `~equal` discards bytes whose top bit was set
        // before. A borrow can mark a neighbour too, but only when there is a real match.
        const std::uint64_t equal = word ^ (kEveryByte * byte);
        return ((equal - kEveryByte) & ~equal & kHighBits) != 0;
    };
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        // Copying avoids an unaligned read through a cast pointer.
        std::memcpy(&word, text.data() + at, sizeof word);
        high |= (word & kHighBits) != 0;
        ends |= matches(word, '\r') || matches(word, '\n');
    }
    for (; at < text.size(); ++at) {
        high |= static_cast<unsigned char>(text[at]) >= 0x80;
        ends |= text[at] == '\r' || text[at] == '\n';
    }
    return {!high, ends};
}

const TextFormat& formatOf(const TextRun& run) {
    static const TextFormat kPlain;
    return run.format ? *run.format : kPlain;
}

// Sets pieces side by side on a common baseline, one row below the other.
class RowSetter {
public:
    // `rowStart_` marks the first piece of the open row, so pieces of earlier rows and cells in
    // the same vector are left alone.
    RowSetter(LineLayout& layout, const LayoutStyle& style, int top)
        : pieces_(layout.pieces), style_(style), rowStart_(pieces_.size()), top_(top) {}

    int x() const { return x_; }
    int bottom() const { return top_; }
    bool rowIsEmpty() const { return rowStart_ == pieces_.size(); }
    void skip(int gap) { x_ += gap; }

    const Font& fontOf(const TextRun& run) const {
        return run.font && !style_.draft ? *run.font : style_.baseFont;
    }

    void addText(const TextRun& run, std::size_t index, std::string_view text) {
        const Font& font = fontOf(run);
        const TextMetrics metrics = font.metrics();
        // Until the row ends, y is measured from the baseline at 0: text reaches up by its ascent
        // and down by the rest of its height. Tabs are measured from `x_`, the place before
        // alignment.
        const Rect box = Rect::at(x_, -metrics.ascent, font.tabbedTextWidth(text, x_), metrics.height);
        add({{index, index + text.size()}, box, font, 0, style_.indexOf(formatOf(run).object)});
    }

    // Does nothing unless the run is a picture that takes room in the line.
    void addPicture(const TextRun& run, std::size_t index) {
        const TextObject* object = pictureOf(run);
        if (!object || style_.draft || isAnchored(*object)) return;
        const Rect box = boxOf(*object);
        // The picture stands on the baseline and holds no characters, so the text's indexes run on
        // as if it were not there. A negative left offset is ignored, which keeps it from covering
        // the piece before it.
        add({{index, index},
             Rect::at(x_ + std::max(box.left, 0), -box.height(), box.width(), box.height()),
             {},
             0,
             style_.indexOf(object),
             true});
    }

    // Moves the row right by `shift` and rests it on the foot of a band at least `height` high.
    void endRow(int shift, int height) {
        // Say the text has ascent 12 and height 15, and the band is 20 high. The extent is -12 to
        // 3, the baseline falls at 20 - 3 = 17, and the text fills 5 to 20. In draft mode the
        // baseline is 12, so the text starts at the top.
        const std::span row = std::span(pieces_).subspan(rowStart_);
        Rect extent;
        for (const LineLayout::Piece& piece : row) {
            extent.top = std::min(extent.top, piece.box.top);
            extent.bottom = std::max(extent.bottom, piece.box.bottom);
        }
        height = std::max(height, extent.height());
        const int baseline = style_.draft ? top_ - extent.top : top_ + height - extent.bottom;
        for (LineLayout::Piece& piece : row) {
            piece.box = piece.box.offset(shift, baseline);
            // Later measuring subtracts this from the shifted box, and so finds the x that the
            // tabs were first measured from.
            piece.tabOrigin = shift;
        }
        top_ += height;
        rowStart_ = pieces_.size();
        x_ = 0;
    }

private:
    void add(const LineLayout::Piece& piece) {
        x_ = piece.box.right;
        pieces_.push_back(piece);
    }

    std::vector<LineLayout::Piece>& pieces_;
    const LayoutStyle& style_;
    std::size_t rowStart_;
    int top_;
    int x_ = 0;
};

// A room of 100 and a width of 31 give 50 - 15 = 35 when centred and 69 on the right. Text wider
// than the room gives 0 when centred, but a negative shift on the right.
int alignmentShift(Justification justification, int room, int width) {
    if (justification == Justification::kCentre) return std::max(room / 2 - width / 2, 0);
    return justification == Justification::kRight ? room - width : 0;
}

// The format that places a line: that of the first run that shows something, else of the last.
const TextFormat& leadingFormat(std::span<const TextRun> runs) {
    // The runs must not be empty, since the last one is the fallback.
    const auto shown =
        std::ranges::find_if(runs, [](const TextRun& run) { return !run.text.empty() || pictureOf(run); });
    return formatOf(shown != runs.end() ? *shown : runs.back());
}

void setText(LineLayout& layout, const TextLine& line, const LayoutStyle& style) {
    const TextFormat plain;
    const TextFormat& format = style.draft || line.runs.empty() ? plain : leadingFormat(line.runs);
    RowSetter row(layout, style, 0);
    // Indents apply only to lines that start from the left. A first line may hang: a left indent
    // of 40 and a first-line indent of -15 start it at 25, while -60 would start it at 0.
    if (format.justification != Justification::kCentre && format.justification != Justification::kRight) {
        const int firstLine = line.flags & kLineBeginsParagraph ? offsetOf(format.firstLineIndent) : 0;
        row.skip(std::max(extentOf(format.leftIndent) + firstLine, 0));
    }
    std::size_t index = 0;
    for (const TextRun& run : line.runs) {
        row.addPicture(run, index);
        const std::string_view text = shownText(run);
        if (text.empty()) continue;
        // Text that follows earlier text in the line is set off by its run's second indent; the
        // first shown text is not.
        if (index > 0 && !style.draft) row.skip(extentOf(formatOf(run).secondIndent));
        row.addText(run, index, text);
        index += text.size();
    }
    const int shift = alignmentShift(format.justification, style.pageWidth, row.x());
    layout.width = std::max(row.x() + shift, 0);
    // A line without pieces or a given height still gets height 1.
    row.endRow(shift, std::max(extentOf(line.height), 1));
    layout.height = row.bottom();
}

// Flows a cell's runs into its width, word by word. Answers the height that they take.
int setCell(LineLayout& layout, std::span<const TextRun> runs, LineLayout::Cell& cell,
            const LayoutStyle& style) {
    // The inset is taken off on both sides: a cell 100 wide leaves 88 for text.
    const int room = cell.right - cell.left - 2 * kCellInset;
    const Justification justification =
        style.draft ? Justification::kLeft : leadingFormat(runs).justification;
    RowSetter rows(layout, style, kCellPadding / 2);
    const auto endRow = [&](const TextRun& run) {
        const int shift = std::max(alignmentShift(justification, room, rows.x()), 0);
        // A row without pieces has no extent, so an empty line inside a cell takes the height of
        // the run's font.
        rows.endRow(cell.left + kCellInset + shift,
                    rows.rowIsEmpty() ? rows.fontOf(run).metrics().height : 0);
    };

    for (const TextRun& run : runs) {
        std::size_t index = cell.characters.end;
        rows.addPicture(run, index);
        std::string_view text = shownText(run);
        // The tab is counted before it is cut off, so it keeps its index although it is never
        // drawn.
        cell.characters.end += text.size();
        if (text.ends_with('\t')) text.remove_suffix(1);
        while (!text.empty()) {
            // Takes a word together with the spaces after it: "ab  cd" gives a `wordEnd` of 2 and
            // `taken` of 4, leaving "cd". A line feed at the front gives 0 for both, which ends
            // the row and consumes that one character, so the loop always advances.
            const std::size_t wordEnd = std::min(text.find_first_of(" \n"), text.size());
            std::size_t taken = std::min(text.find_first_not_of(' ', wordEnd), text.size());
            if (taken == 0) {
                endRow(run);
                taken = 1;
            } else {
                // The spaces after the word do not count towards the fit. A word wider than the
                // cell is set on an empty row all the same, and sticks out.
                if (!rows.rowIsEmpty() &&
                    rows.x() + rows.fontOf(run).textWidth(text.substr(0, wordEnd)) > room)
                    endRow(run);
                rows.addText(run, index, text.substr(0, taken));
            }
            text.remove_prefix(taken);
            index += taken;
        }
    }
    // Closes the last row. A bottom still at the upper padding means that no row was ended yet, so
    // even an empty cell gets one.
    if (!rows.rowIsEmpty() || rows.bottom() == kCellPadding / 2) endRow(runs.back());
    return rows.bottom() + kCellPadding / 2;
}

// Without a run that names at least one column the line is set as ordinary text, even if it is
// flagged as part of a table.
const TableRow* columnsOf(const TextLine& line) {
    if (!(line.flags & kLineInTable)) return nullptr;
    for (const TextRun& run : line.runs)
        if (const TableRow* row = formatOf(run).row; row && row->cellCount() > 0) return row;
    return nullptr;
}

void setTableRow(LineLayout& layout, const TextLine& line, const TableRow& columns,
                 const LayoutStyle& style) {
    // A table may hang into the page's margin; ours is no place to draw in.
    const int shift = -std::min(offsetOf(columns.edges.front()), 0);
    std::size_t index = 0;
    for (std::span<const TextRun> rest = line.runs; !rest.empty();) {
        // A cell's runs go up to and including the first whose text ends with a tab, or to the end
        // of the line.
        std::size_t count = 1;
        while (count < rest.size() && !rest[count - 1].text.ends_with('\t')) ++count;
        const std::span runs = rest.first(count);
        rest = rest.subspan(count);

        const std::size_t column = layout.cells.size();
        const bool hasEdges = column < columns.cellCount();
        if (!hasEdges && index == layout.text.size()) break;  // the mark that ends the row
        // A cell beyond the known columns starts at the right end of what has been set so far, and
        // gets the fallback width below.
        LineLayout::Cell cell{{index, index},
                              hasEdges ? offsetOf(columns.edges[column]) + shift : layout.width};
        // A cell spans those merged into it, and they take no room of their own.
        std::size_t spanEnd = column + 1;
        while (hasEdges && spanEnd < columns.cellCount() && columns.isMerged(spanEnd)) ++spanEnd;
        // With edges 0, 100, 200, 300 and the second cell merged, the first spans 0 to 200 and the
        // second becomes 200 to 200. A lookup by x then never lands on the second, as the first
        // already answers for x below 200. `spanEnd` may equal the cell count, so there must be
        // one more edge than cells.
        if (hasEdges) cell.right = offsetOf(columns.edges[spanEnd]) + shift;
        if (hasEdges && columns.isMerged(column) && !layout.cells.empty())
            cell.left = cell.right = layout.cells.back().right;
        else if (cell.right <= cell.left)
            cell.right = cell.left + kFallbackCellWidth;

        layout.height = std::max(layout.height, setCell(layout, runs, cell, style));
        layout.width = std::max(layout.width, cell.right);
        layout.cells.push_back(cell);
        index = cell.characters.end;
    }
}

}  // namespace

std::string textOf(const TextLine& line) {
    std::string text;
    for (const TextRun& run : line.runs) text += shownText(run);
    return text;
}

// Equals the size of the line's text without building the string.
std::size_t shownLengthOf(const TextLine& line) {
    std::size_t length = 0;
    for (const TextRun& run : line.runs) length += shownText(run).size();
    return length;
}

bool appendUnicodeText(std::string& utf8, const TextLine& line, IndexRange part, std::uint8_t baseCharSet) {
    std::size_t start = 0;
    bool lineEnds = false;
    for (const TextRun& run : line.runs) {
        const std::string_view text = shownText(run);
        // Cuts the wanted part down to this run. For part 4 to 9 and runs of 6 and 5 characters,
        // the first gives 4 to 6 and the second 6 to 9, its own first three.
        const std::size_t begin = std::max(part.begin, start);
        const std::size_t end = std::min(part.end, start + text.size());
        if (begin < end) {
            const std::string_view characters = text.substr(begin - start, end - begin);
            const Scan scan = scanText(characters);
            lineEnds |= scan.lineEnds;
            // ASCII is the same in every character set.
            if (scan.ascii)
                utf8 += characters;
            else
                appendCharSetText(utf8, characters, run.font ? run.font->charSet : baseCharSet);
        }
        start += text.size();
    }
    return lineEnds;
}

TextObject* pictureOf(const TextRun& run) {
    return run.kind == RunKind::kMetafile || run.kind == RunKind::kBitmap ? formatOf(run).object : nullptr;
}

bool isAnchored(const TextObject& object) {
    return (object.placement & kObjectAnchorMask) != 0;
}

// Each size comes from the box or from the object itself, as its flag says, and a negative one
// loses its sign. Clamping before `std::abs` matters, because the smallest int has no positive
// counterpart.
Rect boxOf(const TextObject& object) {
    const int width = object.placement & kObjectUsesBoxWidth ? object.box.cx : object.width;
    const int height = object.placement & kObjectUsesBoxHeight ? object.box.cy : object.height;
    return Rect::at(offsetOf(object.boxPosition.x), offsetOf(object.boxPosition.y), std::abs(offsetOf(width)),
                    std::abs(offsetOf(height)));
}

// The text must be there before the body runs, since the table setter compares its index with the
// text's length.
LineLayout::LineLayout(const TextLine& line, const LayoutStyle& style)
    : first(line.first),
      last(line.last),
      afterPageBreak(line.flags & kLineAfterPageBreak),
      spaceBefore(line.flags & kLineBeginsParagraph ? extentOf(line.spaceBefore) : 0),
      spaceAfter(line.flags & kLineEndsParagraph ? extentOf(line.spaceAfter) : 0),
      text(veltxt::textOf(line)) {
    if (const TableRow* columns = columnsOf(line))
        setTableRow(*this, line, *columns, style);
    else
        setText(*this, line, style);
}

int LineLayout::outerHeight() const {
    return spaceBefore + (afterPageBreak ? kPageBreakHeight : 0) + height + spaceAfter;
}

std::string_view LineLayout::textOf(const Piece& piece) const {
    return std::string_view(text).substr(piece.characters.begin,
                                         piece.characters.end - piece.characters.begin);
}

// An index on the border of two pieces belongs to the earlier one, so with pieces 0 to 5 and 5 to
// 9, index 5 gives the right end of the first. Past all pieces, or in a line without any, the
// answer is the line's width.
int LineLayout::xOf(std::size_t index) const {
    if (isTableRow()) return cellOf(index).left + kCellInset;
    const auto piece =
        std::ranges::find_if(pieces, [=](const Piece& each) { return index <= each.characters.end; });
    if (piece == pieces.end()) return width;
    const std::string_view before = textOf(*piece).substr(0, index - piece->characters.begin);
    return piece->box.left + piece->font.tabbedTextWidth(before, piece->box.left - piece->tabOrigin);
}

std::size_t LineLayout::characterAt(int x) const {
    // Binary search over right edges, which must not decrease along the text. With edges at 8, 16
    // and 24, x = 15 gives 1 and x = 16 gives 2. The index is recovered from the character's
    // address.
    const auto found = std::ranges::partition_point(text, [&](const char& character) {
        return xOf(static_cast<std::size_t>(&character - text.data()) + 1) <= x;
    });
    return static_cast<std::size_t>(found - text.begin());
}

// With characters 8 wide, x = 11 is 3 from the gap at 8 and 5 from that at 16, so it gives 1; x =
// 13 gives 2. The exact middle goes to the left gap.
std::size_t LineLayout::gapNear(int x) const {
    const std::size_t index = characterAt(x);
    return index < text.size() && x - xOf(index) > xOf(index + 1) - x ? index + 1 : index;
}

// Only for table rows: without cells there is no last one to fall back on.
const LineLayout::Cell& LineLayout::cellAt(int x) const {
    const auto cell = std::ranges::find_if(cells, [=](const Cell& each) { return x < each.right; });
    return cell != cells.end() ? *cell : cells.back();
}

// The end is exclusive, so with cells 0 to 4 and 4 to 9, index 4 is in the second. The end of the
// text falls to the last cell.
const LineLayout::Cell& LineLayout::cellOf(std::size_t index) const {
    const auto cell =
        std::ranges::find_if(cells, [=](const Cell& each) { return index < each.characters.end; });
    return cell != cells.end() ? *cell : cells.back();
}

// In "one two", index 5 gives 4 to 7, while the blank at 3 gives the empty range 3 to 3. The empty
// range lets the next-word search start from a blank too.
IndexRange LineLayout::wordAt(std::size_t index) const {
    if (index >= text.size() || isBlank(text[index])) return {index, index};
    IndexRange word{index, index};
    while (word.begin > 0 && !isBlank(text[word.begin - 1])) --word.begin;
    while (word.end < text.size() && !isBlank(text[word.end])) ++word.end;
    return word;
}

std::size_t LineLayout::nextWord(std::size_t index) const {
    index = wordAt(index).end;
    while (index < text.size() && isBlank(text[index])) ++index;
    return index;
}

// Steps back over blanks first, so from the start of a word it reaches the one before: in "one
// two", 4 leads to 0 and 6 to 4.
std::size_t LineLayout::previousWord(std::size_t index) const {
    while (index > 0 && isBlank(text[index - 1])) --index;
    return index > 0 ? wordAt(index - 1).begin : 0;
}

}  // namespace tamrel::veltxt
