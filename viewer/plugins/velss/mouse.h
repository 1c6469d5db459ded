#pragma once

#include <utility>

#include "grid.h"

namespace tamrel::velss {

/// Selecting, sizing columns and double clicks.
class Mouse {
public:
    /// Repeats the last move while a selection is dragged outside the cells.
    static constexpr int kScrollTimer = 1;

    explicit Mouse(Grid& grid) : grid_(grid) {}

    /// So that the click which brings the focus leaves a selected range alone.
    void ignoreNextClick(bool ignore) { ignoresNextClick_ = ignore; }
    /// Whether this click, on the cells or on a scroll bar, is that one.
    bool takeIgnoredClick() { return std::exchange(ignoresNextClick_, false); }

    void onPress(Point point);
    void onMove(Point point);
    void onRelease(Point point);
    void onDoubleClick(Point point);
    void onTimer() { onMove(lastPoint_); }
    void endDrag();

    /// 0 for the ordinary one.
    HCURSOR cursorAt(Point point) const;
    /// Marks where the edge of the column that is being sized would go.
    void paintSizingLine(Canvas& canvas) const;

private:
    void startSelecting(Point point, const Layout& layout);
    void dragSelection(Point point);
    Rect sizingLine() const;

    Grid& grid_;
    bool ignoresNextClick_ = false;
    bool isSelecting_ = false;
    std::optional<int> sizedColumn_;
    Point pressPoint_;
    Point lastPoint_;
};

}  // namespace tamrel::velss
