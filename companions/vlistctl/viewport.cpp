/*
 * Keeps a window of consecutive items from a source, and a partly estimated scroll position, by
 * asking for the neighbours of items it already holds. show and long scrolls place one item as the
 * first line, and fill grows the window from there, first downwards and then upwards. Short
 * scrolls move the window one item at a time. All these ways end in settlePosition, which corrects
 * the position against the source. The count is read only by show, so scrolling works with the
 * count of that moment.
 */
#include "viewport.h"

#include <algorithm>
#include <cstdlib>

#include "base/text.h"

namespace tamrel::vlistctl {
namespace {

// Up to so many items are stepped over one by one, which is exact; beyond that, places are estimated.
constexpr int kLongestWalk = 300;

constexpr std::int64_t kWhole = 100;

}  // namespace

std::optional<int> Viewport::selectedLine() const {
    if (!selection_) return {};
    const auto line = std::ranges::find(lines_, selection_->id, &VListItem::id);
    if (line == lines_.end()) return {};
    return static_cast<int>(line - lines_.begin());
}

void Viewport::setHeight(int lines) {
    height_ = std::max(lines, 1);
    const int selected = selectedLine().value_or(0);
    for (int above = selected - height_ + 1; above > 0; --above, ++position_) lines_.pop_front();
    while (std::ssize(lines_) > height_) lines_.pop_back();
    fill();
}

void Viewport::show(const std::optional<VListItem>& item) {
    selection_ = item;
    count_ = source_.count();
    startAt(selection_, selection_ ? positionOf(*selection_) : 0);
}

void Viewport::startAt(const std::optional<VListItem>& top, int position) {
    lines_.clear();
    if (top) lines_.push_back(*top);
    position_ = position;
    fill();
}

int Viewport::positionOf(const VListItem& item) {
    std::optional<VListItem> above = item;
    for (int steps = 0; steps < kLongestWalk; ++steps) {
        above = source_.before(*above);
        if (!above) return steps;
    }
    // Searches for the lowest percent whose item does not sort before this one. If low ends at 40
    // with a count of 50,000, the answer is 20,000. It is never below kLongestWalk, since the walk
    // has already passed that many items.
    std::int64_t low = 0;
    for (std::int64_t high = kWhole; low < high;) {
        const std::int64_t middle = (low + high) / 2;
        const std::optional<VListItem> there = source_.atPercent(static_cast<int>(middle));
        if (there && compareIgnoringCase(there->key, item.key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::max(static_cast<int>(low * count_ / kWhole), kLongestWalk);
}

// Adds lines below and, at the end of the list, above, until the view is full.
void Viewport::fill() {
    while (!lines_.empty() && std::ssize(lines_) < height_) {
        std::optional<VListItem> next = source_.after(lines_.back());
        if (!next) break;
        lines_.push_back(*std::move(next));
    }
    while (!lines_.empty() && std::ssize(lines_) < height_ && stepUp()) {
    }
    settlePosition();
}

// The count may be wrong and the position a guess, so both yield to what the source really has.
void Viewport::settlePosition() {
    const bool moreAbove = !lines_.empty() && source_.before(lines_.front());
    const bool moreBelow = !lines_.empty() && source_.after(lines_.back());
    // If the count says 8 for a height of 10 although there are items on both sides, the two flags
    // add up to 2, which leaves 1 as a middle position for the clamp below.
    lastPosition_ = moreAbove || moreBelow ? std::max(count_ - height_, moreAbove + moreBelow) : 0;
    if (!moreAbove)
        position_ = 0;
    else if (!moreBelow)
        position_ = lastPosition_;
    else
        position_ = std::clamp(position_, 1, lastPosition_ - 1);
}

bool Viewport::stepDown() {
    std::optional<VListItem> next = source_.after(lines_.back());
    if (!next) return false;
    lines_.push_back(*std::move(next));
    lines_.pop_front();
    ++position_;
    return true;
}

bool Viewport::stepUp() {
    std::optional<VListItem> previous = source_.before(lines_.front());
    if (!previous) return false;
    lines_.push_front(*std::move(previous));
    if (std::ssize(lines_) > height_) lines_.pop_back();
    --position_;
    return true;
}

void Viewport::scrollBy(int lines) {
    if (lines_.empty()) return;
    for (int left = std::abs(lines); left > 0 && (lines > 0 ? stepDown() : stepUp());) --left;
    settlePosition();
}

void Viewport::scrollTo(int position) {
    if (position <= 0) return startAt(source_.first(), 0);
    if (position >= lastPosition_) return startAt(source_.last(), lastPosition_);
    if (std::abs(position - position_) <= kLongestWalk) return scrollBy(position - position_);
    // Position 12,345 of 50,000 asks for 24 percent, yet 12,345 is kept as the position.
    const std::optional<VListItem> top = source_.atPercent(static_cast<int>(position * kWhole / count_));
    startAt(top ? top : source_.last(), position);
}

void Viewport::selectLine(int line) {
    if (line >= 0 && line < std::ssize(lines_)) selection_ = lines_[line];
}

void Viewport::moveSelection(int lines) {
    if (!selectedLine()) show(selection_);
    if (lines_.empty()) return;
    const int lastLine = static_cast<int>(lines_.size()) - 1;
    const int wanted = selectedLine().value_or(0) + lines;
    const int line = std::clamp(wanted, 0, lastLine);
    scrollBy(wanted - line);
    selectLine(line);
}

}  // namespace tamrel::vlistctl
