/*
 * Turns a font description into cached glyphs and uses them to measure, break and draw text. Each
 * byte of a text is looked up by itself, without kerning or ligatures, and has a whole-pixel
 * width, so the width of a line is the sum of its characters apart from tabs. Measuring, breaking
 * and drawing all move the pen through the same `advance`, which keeps drawn text inside its
 * measured box. Glyphs are found on first use, which is why even measuring changes the object.
 */
#include "drawing/typeface.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <map>

#include "window/qt_drawing.h"

namespace tamrel::window {
namespace {

constexpr int kCharactersPerTab = 8;
// A document can name any number of fonts; the cache starts afresh when it holds this many.
constexpr std::size_t kMaxCachedTypefaces = 256;

using FontBytes = std::array<char, sizeof(Font)>;

std::map<FontBytes, std::shared_ptr<Typeface>>& cache() {
    // Glyphs must be gone before Qt's font engines are, and Qt may end after static objects have.
    static auto* const typefaces = new std::map<FontBytes, std::shared_ptr<Typeface>>;
    // `of` leaves an entry behind, so the map is empty only on first use or after an application
    // has ended. The routine is thus registered once per application and not at every lookup.
    if (typefaces->empty()) qAddPostRoutine([] { typefaces->clear(); });
    return *typefaces;
}

bool isBlank(char character) {
    return character == ' ' || character == '\t';
}

}  // namespace

std::shared_ptr<Typeface> Typeface::of(const Font& font) {
    auto& typefaces = cache();
    // Fonts share a typeface only when all their bytes agree.
    const auto key = std::bit_cast<FontBytes>(font);
    if (const auto found = typefaces.find(key); found != typefaces.end()) return found->second;
    // Typefaces still in use survive this, since their holders share ownership.
    if (typefaces.size() >= kMaxCachedTypefaces) typefaces.clear();
    return typefaces.emplace(key, std::make_shared<Typeface>(font)).first->second;
}

Typeface::Typeface(const Font& font)
    : font_(toQFont(font)), characters_(characterSetOf(font)), faces_{QRawFont::fromFont(font_)} {
    const QFontMetricsF measured(font_);
    // Rounded up so that no row is cut off: 11.2 above and 2.6 below the baseline give 12 + 3 = 15
    // rows.
    metrics_.ascent = std::max(1, static_cast<int>(std::ceil(measured.ascent())));
    metrics_.descent = static_cast<int>(std::ceil(measured.descent()));
    metrics_.height = metrics_.ascent + metrics_.descent;
    // Has to come after the fonts and the character set are in place, because it looks up a glyph.
    // It must not be 0: tab stops are computed modulo a multiple of it.
    metrics_.averageCharWidth = std::max(1, widthOf('x'));
}

const Typeface::Glyph& Typeface::glyph(char character) {
    const auto code = static_cast<std::uint8_t>(character);
    // The slots never move, so the returned reference stays valid while other glyphs are looked
    // up.
    if (!glyphs_[code]) glyphs_[code] = findGlyph(QChar(characters_[code]));
    return *glyphs_[code];
}

Typeface::Glyph Typeface::findGlyph(QChar character) {
    Glyph found;
    // Index 0 is the font's sign for a missing glyph. If no other face has the character either,
    // it stays 0 in face 0 and that sign is drawn.
    found.index = faces_[0].glyphIndexesForString(character).value(0);
    if (found.index == 0) {
        // Only a layout searches the other faces.
        QTextLayout layout(character, font_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        if (const QList<QGlyphRun> runs = layout.glyphRuns(); !runs.isEmpty()) {
            found.face =
                static_cast<std::size_t>(std::ranges::find(faces_, runs[0].rawFont()) - faces_.begin());
            // The index equals the old size, so it is right once the face is appended. Glyphs hold
            // indexes because growing the vector may move the faces.
            if (found.face == faces_.size()) faces_.push_back(runs[0].rawFont());
            found.index = runs[0].glyphIndexes().value(0);
        }
    }
    found.naturalWidth = faces_[found.face].advancesForGlyphIndexes({found.index}).value(0).x();
    // Layout counts in whole pixels: 6.4 becomes 6. The minimum of 1 makes every character move
    // the pen.
    found.width = std::max(1, qRound(found.naturalWidth));
    return found;
}

std::int64_t Typeface::advance(std::int64_t from, char character, bool expandTabs) {
    if (character != '\t' || !expandTabs) return from + widthOf(character);
    const int stop = kCharactersPerTab * metrics_.averageCharWidth;
    // Adding `stop` keeps the remainder positive left of the origin. With stops every 64, -24
    // gives 40 and the tab lands on 0; 16 lands on 64; a pen already on 64 goes on to 128.
    const std::int64_t pastStop = (from % stop + stop) % stop;
    return from - pastStop + stop;
}

int Typeface::widthOf(std::string_view line, std::optional<int> start) {
    // `start` both places the line and turns tabs on. With 8-pixel cells, a tab and a letter from
    // 16 reach 64 and then 72, and the result is the distance, 56.
    std::int64_t x = start.value_or(0);
    for (const char character : line) x = advance(x, character, start.has_value());
    // Half the range, so that a caller can still add a position to it.
    return static_cast<int>(std::min<std::int64_t>(x - start.value_or(0), INT_MAX / 2));
}

// The length of the leading words that fit, but at least of the first: words are not split.
std::size_t Typeface::fittingWords(std::string_view line, int boxWidth, bool expandTabs) {
    std::int64_t x = 0;
    std::size_t lastWordEnd = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        x = advance(x, line[i], expandTabs);
        if (isBlank(line[i])) {
            // Marks the first blank after a word; further blanks and leading ones leave the mark
            // alone. Blanks never cause a break themselves, so they may hang over the edge. With
            // 8-pixel cells and a box of 64, "one two three" marks 3 and 7, and the first letter
            // of "three" reaches 72, so 7 is returned.
            if (i > 0 && !isBlank(line[i - 1])) lastWordEnd = i;
        } else if (x > boxWidth && lastWordEnd > 0) {
            return lastWordEnd;
        }
    }
    return line.size();
}

std::vector<std::string_view> Typeface::breakLines(std::string_view text, int boxWidth, unsigned flags) {
    // The text stays whole, line breaks included, and even an empty text gives one line here;
    // below it gives none.
    if ((flags & DT_SINGLELINE) != 0) return {text};
    // The lines are views into `text`, which has to outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::string_view paragraph = text.substr(0, text.find_first_of("\r\n"));
        text.remove_prefix(paragraph.size());
        // Takes "\r\n" as one break, otherwise a single character, or nothing at the end of the
        // text.
        text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<std::size_t>(text.size(), 1));
        // The body runs once even for an empty paragraph, so a blank line is kept: "a\r\n\nb\n"
        // gives "a", "" and "b". A non-empty paragraph always loses at least one character here,
        // so the loop ends.
        do {
            const std::size_t length = (flags & DT_WORDBREAK) != 0
                                           ? fittingWords(paragraph, boxWidth, (flags & DT_EXPANDTABS) != 0)
                                           : paragraph.size();
            lines.push_back(paragraph.substr(0, length));
            // Blanks at a break are dropped from the next line, while those that begin a paragraph
            // stay.
            paragraph.remove_prefix(length);
            while (!paragraph.empty() && isBlank(paragraph.front())) paragraph.remove_prefix(1);
        } while (!paragraph.empty());
    }
    return lines;
}

// Each word starts and ends where the whole widths put it. Inside it the letters keep their natural
// proportions, or the rounding would show on a dense screen and on paper.
void Typeface::draw(QPainter& painter, Point topLeft, std::string_view line, std::optional<int> start,
                    int rightEdge) {
    struct Run {
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    // Keyed by face, because a glyph run can hold glyphs of one raw font only.
    std::map<std::size_t, Run> runs;

    const int origin = start.value_or(0);
    // The right edge measured from the tab origin, as `x` is, plus one line height of slack.
    // Widened before subtracting, so that extreme coordinates do not overflow.
    const std::int64_t limit = std::int64_t{rightEdge} - topLeft.x + origin + metrics_.height;
    std::int64_t x = origin;
    while (!line.empty() && x <= limit) {
        std::size_t length = 0;
        std::int64_t end = x;
        qreal naturalWidth = 0;
        // Takes one word, or one blank by itself: "ab c" is drawn as "ab", " " and "c". It takes
        // at least one character, so the outer loop moves on, and a very long word is cut once it
        // passes the limit.
        do {
            naturalWidth += glyph(line[length]).naturalWidth;
            end = advance(end, line[length++], start.has_value());
        } while (length < line.size() && end <= limit && !isBlank(line[length]) && !isBlank(line[0]));

        // Natural widths 6.4 and 7.3 make 13.7 but count as 6 + 7 = 13, so both are scaled by
        // about 0.95 and the second letter starts near 6.1. A word without natural width is left
        // unscaled to avoid dividing by zero.
        const qreal stretch = naturalWidth > 0 ? static_cast<qreal>(end - x) / naturalWidth : 1;
        auto pen = static_cast<qreal>(x - origin);
        for (const char character : line.substr(0, length)) {
            const Glyph& shown = glyph(character);
            runs[shown.face].indexes.push_back(shown.index);
            runs[shown.face].positions.emplace_back(pen, 0);
            pen += shown.naturalWidth * stretch;
        }
        line.remove_prefix(length);
        x = end;
    }

    for (const auto& [face, run] : runs) {
        QGlyphRun glyphs;
        glyphs.setRawFont(faces_[face]);
        glyphs.setGlyphIndexes(run.indexes);
        glyphs.setPositions(run.positions);
        // Glyph positions are relative to the baseline, so the ascent is added to the top.
        painter.drawGlyphRun(QPointF(topLeft.x, qreal(topLeft.y) + metrics_.ascent), glyphs);
    }
    drawRules(painter, topLeft, static_cast<int>(x - origin));
}

void Typeface::drawRules(QPainter& painter, Point topLeft, int width) const {
    const int thickness = std::max(1, metrics_.height / 18);
    const int baseline = topLeft.y + metrics_.ascent;
    const auto rule = [&](int y) { painter.fillRect(topLeft.x, y, width, thickness, painter.pen().color()); };
    // Never starts below the last row of the line, baseline + descent - 1, even in a font with
    // hardly any descent.
    if (font_.underline()) rule(baseline + std::min(thickness, metrics_.descent - 1));
    if (font_.strikeOut()) rule(baseline - metrics_.ascent * 3 / 10);
}

}  // namespace tamrel::window
