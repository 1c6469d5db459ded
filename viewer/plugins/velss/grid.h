#pragma once

#include <memory>

#include "layout.h"

namespace tamrel::velss {

/// A loaded table in its window: the position, the selection, and what the host is told of them.
class Grid {
public:
    explicit Grid(SSTABLE& record);

    SSTABLE& table;
    SSDISP& display;
    const HWND window;

    Layout layout() const { return Layout(table); }
    SSCELL cellAt(CellAddress address) const;
    std::string headingOf(int column) const;

    /// Brings the widths, the position and the scroll bars in line with the table and the window.
    void settle();
    /// The same, and repaints.
    void refresh();

    void scrollTo(CellAddress topLeft);
    void scrollVertically(WPARAM code, int thumb);
    void scrollHorizontally(WPARAM code, int thumb);
    void setColumnWidth(int column, int width);

    /// Makes a cell current and selects it, or its row or column.
    void select(CellAddress cell, TableScope scope = TableScope::kDocument);
    void extendSelectionTo(CellAddress cell);
    void selectEverything();
    bool hasRangeSelected() const;
    /// Selects a cell; one that is out of sight becomes the first of its row or column.
    void showCell(CellAddress cell, TableScope scope = TableScope::kDocument);
    /// Scrolls as little as will bring a cell into sight.
    void reveal(CellAddress cell);

    void copy() const;
    void openCell();
    void showPopupMenu(Point point) const;
    /// Nothing when the source takes no requests.
    std::optional<LRESULT> askSource(SourceRequest request, std::uint32_t value = 0) const;

    void showPosition() const;
    /// False unless the current cell has an object that can be described.
    bool showObject() const;
    void showCount() const;
    void showQuery() const;
    void notifyParent(ParentNotice notice, LPARAM value = 0) const;

private:
    int rowsPerThumbStep() const;
    void updateScrollBars();
    void selectionChanged();

    std::shared_ptr<SSTABLE> share_;
};

}  // namespace tamrel::velss
