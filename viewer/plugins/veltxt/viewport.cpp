/*
 * Scrolls the window over the document by moving a top position and a sideways column. A change of
 * top goes through refresh, which marks the page stale; page() then lays it out at the next
 * request, so lines taken from an earlier page must not be kept. A change of column only repaints,
 * because page coordinates do not depend on it. Vertical moves by line or page end by asking for
 * more text in their direction.
 */
#include "viewport.h"

#include <algorithm>

#include "window/window.h"

namespace tamrel::veltxt {
namespace {

constexpr int kLongestLineStep = 6;
// What a page to the side leaves out of the window's width.
constexpr int kSidePageAllowance = 17;

}  // namespace

const Page& Viewport::page() {
    if (pageIsStale_) {
        page_ = Page(source_, top_, GetClientRect(viewer_).height());
        pageIsStale_ = false;
        // The position asked for may lie inside a line; from here on top_ is the beginning of the
        // line shown first.
        if (!page_.lines.empty()) top_ = page_.lines.front()->first;
    }
    return page_;
}

void Viewport::refresh() {
    pageIsStale_ = true;
    InvalidateRect(viewer_, {}, false);
    updateBars();
}

void Viewport::setTop(const TextLine* line) {
    // Callers pass on lookups that may find nothing, such as the line before the first; the view
    // then stays where it is.
    if (!line) return;
    top_ = line->first;
    refresh();
}

void Viewport::setColumn(int column) {
    column = std::clamp(column, 0, lastColumn_);
    if (column == column_) return;
    column_ = column;
    InvalidateRect(viewer_, {}, false);
    updateBars();
}

void Viewport::scrollHorizontally(WPARAM code, int thumb) {
    const int width = GetClientRect(viewer_).width() - kSidePageAllowance;
    // One column less than fits, so that some of the old view remains: a client width of 617
    // leaves 600, which is 10 columns and a step of 9. A narrow window still moves by 1.
    const int pageStep = std::max(width / kHorizontalStep - 1, 1);
    switch (code) {
    case SB_LINEUP: return setColumn(column_ - 1);
    case SB_LINEDOWN: return setColumn(column_ + 1);
    case SB_PAGEUP: return setColumn(column_ - pageStep);
    case SB_PAGEDOWN: return setColumn(column_ + pageStep);
    case SB_THUMBPOSITION: return setColumn(thumb);
    case SB_TOP: return setColumn(0);
    case SB_BOTTOM: return setColumn(width < kLeftMargin + page().widest ? lastColumn_ : column_);
    }
}

void Viewport::scrollVertically(WPARAM code, int thumb) {
    const int maximum = GetScrollRange(viewer_, SB_VERT).maximum;
    // The end of the bar must show the last full page, not a position worked out by proportion.
    if (code == SB_THUMBPOSITION && thumb >= maximum) code = SB_BOTTOM;
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        stepLines(code == SB_LINEUP ? -1 : 1, lineStep_);
        // Repeated steps move 1, 2, 3 and so on up to 6 lines, until resetLineStep is called.
        lineStep_ = std::min(lineStep_ + 1, kLongestLineStep);
        return;
    case SB_PAGEUP:
        if (const TextLine* top = source_.at(top_)) setTop(topOfPageEndingWith(source_.before(*top)));
        return prefetch(-1);
    case SB_PAGEDOWN: return pageDown();
    case SB_THUMBPOSITION: {
        // Computed in 64 bits, as length times thumb may not fit in 32. A length of 200000 with
        // thumb 25 of 100 gives 50000; a maximum of 0 cannot divide.
        const std::int64_t position =
            std::int64_t{source_.length()} * std::max(thumb, 0) / std::max(maximum, 1);
        return setTop(source_.at(static_cast<TextPosition>(position), LineRequest::kThumb));
    }
    case SB_TOP: return setTop(source_.at(0, LineRequest::kRegenerate));
    case SB_BOTTOM: {
        const TextLine* last = source_.at(kLastCharacter, LineRequest::kPreceding);
        if (last && !source_.isClosing(*last)) last = source_.after(*last);
        return setTop(topOfPageEndingWith(last));
    }
    }
}

void Viewport::scrollLine(int direction) {
    stepLines(direction, 1);
}

void Viewport::stepLines(int direction, int count) {
    const TextLine* line = source_.at(top_);
    for (; line && count > 0; --count) {
        // Must be read before line moves on. Downward, a step ends after leaving a table line;
        // upward, on reaching one, whatever is left of count.
        const bool leavesRow = line->flags & kLineInTable;
        line = direction < 0 ? source_.before(*line) : source_.after(*line);
        if (line) top_ = line->first;
        // A row may be many lines high, so it is a whole step.
        if (line && (direction < 0 ? line->flags & kLineInTable : leavesRow)) break;
    }
    refresh();
    prefetch(direction);
}

void Viewport::pageDown() {
    const PlacedLine* last = page().lastVisible();
    // The last visible line becomes the next top. If that is already the top line, the view would
    // not move, so it goes on by one line instead.
    if (!last || last == &page_.lines.front()) return scrollLine(1);
    setTop(source_.at(last->layout->first));
    prefetch(1);
}

// Adds up heights from last upward until the next line no longer fits. With room for 290 and lines
// of 100, two fit. The last line itself counts even if it is taller than the window, so there is
// always a top.
const TextLine* Viewport::topOfPageEndingWith(const TextLine* last) {
    if (!last) return nullptr;
    TextPosition top = last->first;
    int room = GetClientRect(viewer_).height() - kTopMargin;
    for (const TextLine* line = last; line; line = source_.before(*line)) {
        room -= source_.layoutOf(*line)->outerHeight();
        if (room < 0) break;
        top = line->first;
    }
    return source_.at(top);
}

// Asks ahead of need, so that a window's height of lines is at hand in the direction of scrolling.
void Viewport::prefetch(int direction) {
    if (page().lines.empty()) return;
    const TextLine* edge = source_.at(direction < 0 ? top_ : page_.lines.back()->first);
    if (!edge) return;
    const WordGENTXTBUF& held = *source_.held();
    // Compares the height held beyond the edge with the page's height. Downward, a total of 1000
    // with the edge's foot at 700 leaves 300, so a page of 400 sends a request. Nothing is
    // requested past either end of the document.
    if (direction < 0 && held.first > 0 && edge->foot - edge->height < page_.height)
        source_.request(LineRequest::kPreceding, top_);
    else if (direction > 0 && !held.reachedEnd && held.totalHeight - edge->foot < page_.height)
        source_.request(LineRequest::kPrefetchForward, top_);
}

// A line above the view becomes the top line; one below it, or cut off at the bottom, becomes the
// last line of the page.
void Viewport::revealLine(TextPosition position) {
    if (position < top_) return setTop(source_.at(position, LineRequest::kPreceding));
    const PlacedLine* shown = page().lineOf(position);
    if (!shown || shown->bottom() > page_.height) setTop(topOfPageEndingWith(source_.at(position)));
}

void Viewport::jumpToLine(TextPosition position) {
    const PlacedLine* shown = page().lineOf(position);
    if (!shown || shown->bottom() > page_.height) setTop(source_.at(position));
}

void Viewport::revealSpan(int left, int right) {
    const int beyond = origin() + right - GetClientRect(viewer_).width();
    // Rounds up to whole columns. From column 0 in a window 500 wide, a right of 700 lies 212
    // beyond the edge and wants column 4; a left of 150 then limits it to 2, so the left end stays
    // in view.
    const int wanted = beyond > 0 ? column_ + (beyond + kHorizontalStep - 1) / kHorizontalStep : column_;
    setColumn(std::min(wanted, std::max(left, 0) / kHorizontalStep));
}

}  // namespace tamrel::veltxt
