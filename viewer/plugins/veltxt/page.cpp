/*
 * Lays out the window's page by walking down the line source from a top position, then answers
 * which line or object lies at a point. A helper hands out the figures in step with that walk,
 * since a figure's place depends on its anchor line. The page shares ownership of the layouts, so
 * it does not depend on the source's line pointers staying valid.
 */
#include "page.h"

#include <algorithm>
#include <span>

namespace tamrel::veltxt {
namespace {

// Hands out the figures as the walk down the page comes to their anchors.
class FigurePlacer {
public:
    FigurePlacer(LineSource& source, Page& page)
        : figures_(source.figures()), waiting_(figures_), page_(page) {}

    int lowestBottom() const { return lowestBottom_; }

    // Those whose anchors have scrolled out at the top may still reach into the window.
    void placeAbove(LineSource& source, const TextLine& topLine) {
        // Splits the figures at the top line: with anchors 10, 40 and 90 and a top line that
        // starts at 40, only 10 takes the upward walk. That walk keeps to held lines, since a
        // request would invalidate the line pointers.
        const auto above = std::ranges::lower_bound(figures_, topLine.first, {}, &Figure::anchor);
        waiting_ = {above, figures_.end()};
        const TextLine* line = &topLine;
        int y = kTopMargin;
        for (auto figure = std::make_reverse_iterator(above); figure != figures_.rend(); ++figure) {
            while (line->first > figure->anchor && line != source.held()->lines.data())
                y -= source.layoutOf(*--line)->outerHeight();
            if (line->first > figure->anchor) return;
            const LineLayout& anchor = *source.layoutOf(*line);
            // y is the top of the line's outer box, but a figure hangs from the text. With y =
            // -60, an outer height of 30, a space after of 4 and a text height of 20, the text
            // begins at -54.
            place(*figure, y + anchor.outerHeight() - anchor.spaceAfter - anchor.height);
        }
    }

    void placeAt(const PlacedLine& line) {
        for (; !waiting_.empty() && waiting_.front().anchor <= line->last; waiting_ = waiting_.subspan(1))
            place(waiting_.front(), line.top);
    }

private:
    void place(const Figure& figure, int anchorTop) {
        const Rect box = figure.box.offset(0, anchorTop);
        if (box.bottom <= 0) return;
        page_.figures.push_back({figure.object, box});
        page_.widest = std::max(page_.widest, box.right);
        lowestBottom_ = std::max(lowestBottom_, box.bottom);
    }

    // Must stay declared before `waiting_`, which is initialised as a view into it.
    std::vector<Figure> figures_;
    std::span<const Figure> waiting_;
    Page& page_;
    int lowestBottom_ = 0;
};

}  // namespace

Page::Page(LineSource& source, TextPosition top, int windowHeight) : height(windowHeight) {
    const TextLine* line = source.at(top);
    if (!line) return;
    FigurePlacer figurePlacer(source, *this);
    figurePlacer.placeAbove(source, *line);

    for (int y = kTopMargin; line; line = y < height ? source.after(*line) : nullptr) {
        PlacedLine placed{source.layoutOf(*line)};
        y += placed->spaceBefore;
        if (placed->afterPageBreak) {
            // The page break goes below the figures placed so far, so that none of them crosses
            // it.
            placed.rule = std::max(y, figurePlacer.lowestBottom()) + LineLayout::kPageBreakHeight / 2;
            y = *placed.rule + LineLayout::kPageBreakHeight / 2;
        }
        placed.top = y;
        placed.outerBottom = y = placed.bottom() + placed->spaceAfter;
        figurePlacer.placeAt(placed);
        widest = std::max(widest, placed->width);
        showsEnd = source.isClosing(*line);
        lines.push_back(std::move(placed));
    }
}

const PlacedLine* Page::lineAt(int y) const {
    // A box ends just before its outerBottom: with bottoms 20 and 40, y = 20 finds the second
    // line. A y above the first line finds the first.
    const auto line = std::ranges::upper_bound(lines, y, {}, &PlacedLine::outerBottom);
    return line != lines.end() ? &*line : nullptr;
}

const PlacedLine* Page::lineOf(TextPosition position) const {
    const auto line = std::ranges::find_if(
        lines, [=](const PlacedLine& each) { return each->first <= position && position <= each->last; });
    return line != lines.end() ? &*line : nullptr;
}

const PlacedLine* Page::lastVisible() const {
    if (lines.empty()) return nullptr;
    const PlacedLine& last = lines.back();
    // Only the last line can be cut off, so the one before it is whole. With top 90 and height 20,
    // a text line needs a window higher than 100 to count.
    const int mustShow = last->isTableRow() ? last.top : last.top + last->height / 2;
    return mustShow < height || lines.size() == 1 ? &last : &last - 1;
}

const PlacedLine* Page::lineNear(int y) const {
    const PlacedLine* line = lineAt(y);
    return line ? std::min(line, lastVisible()) : lastVisible();
}

std::optional<PlacedObject> Page::objectAt(Point point) const {
    for (const PlacedObject& figure : figures)
        if (figure.box.contains(point)) return figure;
    if (const PlacedLine* line = lineAt(point.y)) {
        for (const LineLayout::Piece& piece : line->layout->pieces) {
            const Rect box = piece.box.offset(0, line->top);
            if (piece.object && point.x >= box.left && point.x < box.right)
                return PlacedObject{*piece.object, box, piece.isPicture};
        }
    }
    return {};
}

}  // namespace tamrel::veltxt
