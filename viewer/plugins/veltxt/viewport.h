#pragma once

// Which part of the document the window shows, and the scroll bars that tell it.

#include <optional>

#include "page.h"

namespace tamrel::veltxt {

/// A click left of the text selects whole lines.
constexpr int kLeftMargin = 12;
constexpr int kHorizontalStep = 60;

class Viewport {
public:
    Viewport(HWND viewer, LineSource& source) : viewer_(viewer), source_(source) {}

    /// Laid out when it is first asked for after a change, which also ends the life of its lines.
    const Page& page();
    /// The lines, or the window's size, have changed.
    void refresh();

    TextPosition top() const { return top_; }
    int column() const { return column_; }
    /// Where in the window a line's x 0 lies.
    int origin() const { return kLeftMargin - kHorizontalStep * column_; }

    /// WM_VSCROLL and WM_HSCROLL.
    void scrollVertically(WPARAM code, int thumb = 0);
    void scrollHorizontally(WPARAM code, int thumb = 0);
    /// The arrows of the vertical bar go faster the longer they are used; this slows them down again.
    void resetLineStep() { lineStep_ = 1; }
    /// By exactly one line; up for a negative direction.
    void scrollLine(int direction);

    /// Scrolls as little as will show all of the line that holds a position.
    void revealLine(TextPosition position);
    /// Makes that line the top line, unless it is in view.
    void jumpToLine(TextPosition position);
    /// Scrolls sideways as little as will show this stretch, or at least its left end.
    void revealSpan(int left, int right);

private:
    void setTop(const TextLine* line);
    void setColumn(int column);
    void stepLines(int direction, int count);
    void pageDown();
    const TextLine* topOfPageEndingWith(const TextLine* last);
    void prefetch(int direction);

    void updateBars();
    void updateHorizontalBar(std::uint32_t viewFlags);
    void updateVerticalBar(std::uint32_t viewFlags);
    bool wholeDocumentFits();
    int thumbPosition();

    HWND viewer_;
    LineSource& source_;
    Page page_;
    bool pageIsStale_ = true;
    bool updatingBars_ = false;
    TextPosition top_ = 0;
    int column_ = 0;
    int lastColumn_ = 0;
    int lineStep_ = 1;
};

}  // namespace tamrel::veltxt
