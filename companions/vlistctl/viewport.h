#pragma once

#include <deque>
#include <optional>

#include "vlistctl/virtual_list.h"

namespace tamrel::vlistctl {

// The lines of a source that are in view, and the selection. No call reads more than a bounded number of
// items, however long the list is.
class Viewport {
public:
    explicit Viewport(VListSource& source) : source_(source) {}

    const std::deque<VListItem>& lines() const { return lines_; }
    const std::optional<VListItem>& selection() const { return selection_; }
    // The selected line; nothing when it is out of view.
    std::optional<int> selectedLine() const;

    // For the scroll bar: about how many items lie above the view, and how many can. Exact at both ends.
    int position() const { return position_; }
    int lastPosition() const { return lastPosition_; }

    int height() const { return height_; }
    void setHeight(int lines);

    // Reads the count and the lines anew, with `item` selected and as near the top as the list allows.
    void show(const std::optional<VListItem>& item);
    void showFirst() { show(source_.first()); }
    void showLast() { show(source_.last()); }

    void scrollBy(int lines);
    void scrollTo(int position);
    void selectLine(int line);
    // Scrolls as far as it takes to keep the selection in view.
    void moveSelection(int lines);

private:
    void startAt(const std::optional<VListItem>& top, int position);
    int positionOf(const VListItem& item);
    bool stepDown();
    bool stepUp();
    void fill();
    void settlePosition();

    VListSource& source_;
    std::deque<VListItem> lines_;
    std::optional<VListItem> selection_;
    int height_ = 1;
    int count_ = 0;
    int position_ = 0;
    int lastPosition_ = 0;
};

}  // namespace tamrel::vlistctl
