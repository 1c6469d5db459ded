#include "src/scroll_bars.h"

#include "src/client_view.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

constexpr int kInitialMaximum = 100;
constexpr int kPagesPerRange = 10;

WindowScrollBar* barOf(HWND window, ScrollBar bar) {
    const ClientView* view = viewOf(window);
    return view != nullptr ? &view->scrollBar(bar) : nullptr;
}

}  // namespace

WindowScrollBar::WindowScrollBar(HWND window, ScrollBar bar, QWidget* parent)
    : QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, parent),
      window_(window),
      message_(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL) {
    setRange(0, kInitialMaximum);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QScrollBar::actionTriggered, this, &WindowScrollBar::onAction);
    connect(this, &QScrollBar::sliderPressed, this, [this] { tracked_ = sliderPosition(); });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        report(SB_THUMBPOSITION, tracked_);
        report(SB_ENDSCROLL, position_);
        setValue(position_);
    });
}

void WindowScrollBar::setPosition(int position) {
    position_ = std::clamp(position, minimum(), maximum());
    if (!isSliderDown()) setValue(position_);
}

void WindowScrollBar::onAction(int action) {
    switch (action) {
    case SliderSingleStepSub: report(SB_LINEUP, position_); break;
    case SliderSingleStepAdd: report(SB_LINEDOWN, position_); break;
    case SliderPageStepSub: report(SB_PAGEUP, position_); break;
    case SliderPageStepAdd: report(SB_PAGEDOWN, position_); break;
    case SliderToMinimum: report(SB_TOP, position_); break;
    case SliderToMaximum: report(SB_BOTTOM, position_); break;
    default: tracked_ = sliderPosition(); report(isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION, tracked_);
    }
    if (!isSliderDown()) setValue(position_);
}

}  // namespace window

void SetScrollRange(HWND window, ScrollBar bar, int minimum, int maximum, int page) {
    window::WindowScrollBar* scrollBar = window::barOf(window, bar);
    if (scrollBar == nullptr) return;
    scrollBar->setRange(minimum, maximum);
    const auto span = std::int64_t{maximum} - minimum;
    scrollBar->setPageStep(
        page > 0 ? page : static_cast<int>(std::max<std::int64_t>(span / window::kPagesPerRange, 1)));
    scrollBar->setPosition(scrollBar->position());
    ShowScrollBar(window, bar, maximum > minimum);
}

ScrollRange GetScrollRange(HWND window, ScrollBar bar) {
    const auto* scrollBar = window::barOf(window, bar);
    return scrollBar != nullptr ? ScrollRange{scrollBar->minimum(), scrollBar->maximum()} : ScrollRange{};
}

void SetScrollPos(HWND window, ScrollBar bar, int position) {
    if (auto* scrollBar = window::barOf(window, bar)) scrollBar->setPosition(position);
}

int GetScrollPos(HWND window, ScrollBar bar) {
    const auto* scrollBar = window::barOf(window, bar);
    return scrollBar != nullptr ? scrollBar->position() : 0;
}

void ShowScrollBar(HWND window, ScrollBar bar, bool show) {
    auto* scrollBar = window::barOf(window, bar);
    if (scrollBar == nullptr || scrollBar->isHidden() != show) return;
    scrollBar->setVisible(show);
    window::arrange(*window::find(window));
}

void EnableScrollBar(HWND window, ScrollBar bar, bool enable) {
    if (auto* scrollBar = window::barOf(window, bar)) scrollBar->setEnabled(enable);
}

}  // namespace tamrel
