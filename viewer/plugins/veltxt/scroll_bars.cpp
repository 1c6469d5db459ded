// The part of Viewport that keeps the scroll bars true.

#include <algorithm>

#include "viewer/messages.h"
#include "viewport.h"
#include "window/window.h"

namespace tamrel::veltxt {
namespace {

// The vertical bar tells a share of the document's characters, for nobody knows how many lines it has.
constexpr int kThumbSteps = 100;

void setBar(HWND viewer, ScrollBar bar, int maximum, bool enabled) {
    if (GetScrollRange(viewer, bar).maximum != maximum) SetScrollRange(viewer, bar, 0, maximum);
    EnableScrollBar(viewer, bar, enabled);
}

}  // namespace

void Viewport::updateBars() {
    // A bar that comes or goes resizes the window, which leads back here.
    if (updatingBars_ || page().lines.empty() || !source_.isReady()) return;
    const std::uint32_t viewFlags = source_.record()->fileInfo->allViewFlags();
    updatingBars_ = true;
    updateHorizontalBar(viewFlags);
    updateVerticalBar(viewFlags);
    updatingBars_ = false;
}

void Viewport::updateHorizontalBar(std::uint32_t viewFlags) {
    const int excess = kLeftMargin + page().widest - GetClientRect(viewer_).width();
    const bool needed = excess >= 0 || column_ > 0;
    const bool disabled = !needed && (viewFlags & (kViewDisableScrollBars | kViewDisableHorizontalBar));
    const bool hidden =
        !needed && !disabled && (viewFlags & kViewHideScrollBars) && !(viewFlags & kViewKeepScrollBars);

    lastColumn_ = needed ? std::max(column_, excess >= 0 ? excess / kHorizontalStep + 2 : 1) : 0;
    setBar(viewer_, SB_HORZ, hidden ? 0 : std::max(lastColumn_, 1), !disabled);
    SetScrollPos(viewer_, SB_HORZ, column_);
}

void Viewport::updateVerticalBar(std::uint32_t viewFlags) {
    if (wholeDocumentFits()) {
        const int lineCount = static_cast<int>(source_.held()->lines.size());
        const bool disabled = viewFlags & kViewDisableScrollBars;
        const bool hidden = !disabled && !(viewFlags & kViewKeepScrollBars) &&
                            (viewFlags & (kViewHideScrollBars | kViewHideVerticalBar));
        // Whoever has scrolled by other means needs the bar to come back.
        const bool idle = top_ == 0;
        setBar(viewer_, SB_VERT, hidden && idle ? 0 : lineCount, !(disabled && idle));
    } else {
        setBar(viewer_, SB_VERT, kThumbSteps, true);
    }
    SetScrollPos(viewer_, SB_VERT, thumbPosition());
}

bool Viewport::wholeDocumentFits() {
    const WordGENTXTBUF* held = source_.held();
    if (!held || held->first != 0 || !held->reachedEnd) return false;
    int room = GetClientRect(viewer_).height();
    return std::ranges::all_of(held->lines, [&](const TextLine& line) {
        return (room -= source_.layoutOf(line)->outerHeight()) >= 0;
    });
}

int Viewport::thumbPosition() {
    if (page().lines.empty() || top_ == 0) return 0;
    const int maximum = GetScrollRange(viewer_, SB_VERT).maximum;
    if (page_.showsEnd) return maximum;
    const std::int64_t middle = (std::int64_t{top_} + page_.lines.front()->last) / 2;
    return static_cast<int>(middle * maximum / std::max<std::int64_t>(source_.length(), 1));
}

}  // namespace tamrel::veltxt
