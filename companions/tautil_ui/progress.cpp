#include "tautil/progress.h"

#include <algorithm>

#include "base/clock.h"
#include "velgui/range_controls.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

constexpr std::int64_t kLateMilliseconds = 500;
constexpr std::int64_t kPumpMilliseconds = 50;
constexpr int kFull = 100;
constexpr int kWidthInCharacters = 56;

DialogTemplate progressLayout(const ProgressOptions& options) {
    using namespace ui;
    std::vector<Node> rows{
        Text{ProgressBox::kText, options.text}, Value{ProgressBox::kDetail}.hidden(),
        FillBar{ProgressBox::kBar}.range(0, options.total > 0 ? kFull : 0).width(kWidthInCharacters)};
    if (options.cancellable) rows.push_back(Buttons{Cancel{}});
    return {options.caption, Column(std::move(rows))};
}

}  // namespace

class ProgressBox::Box : public Dialog {
public:
    Box(HWND owner, ProgressOptions options)
        : Dialog(progressLayout(options)), owner_(owner), options_(std::move(options)) {
        if (!options_.appearsLate) refresh();
    }

    void setDetail(std::string_view detail) { detail_ = detail; }
    bool cancelled() const { return cancelled_; }

    void advance(std::int64_t position) {
        const int before = std::exchange(percent_, percentOf(position));
        const std::int64_t waited = Clock::ticks() - lastRefresh_;
        if (opened_ ? percent_ != before || waited >= kPumpMilliseconds : waited >= kLateMilliseconds)
            refresh();
    }

private:
    // The box stays until the work has really stopped.
    void onCancel() override {
        if (!options_.cancellable) return;
        cancelled_ = true;
        enable(IDCANCEL, false);
    }

    void onOk() override {}

    int percentOf(std::int64_t position) const {
        if (options_.total <= 0) return 0;
        return static_cast<int>(std::clamp<std::int64_t>(position, 0, options_.total) * kFull /
                                options_.total);
    }

    void refresh() {
        if (!std::exchange(opened_, true)) open(owner_, true);
        RangeControl(item(kBar)).setValue(percent_);
        setText(kDetail, detail_);
        if (!detail_.empty()) show(kDetail);
        PumpMessages();
        lastRefresh_ = Clock::ticks();
    }

    HWND owner_;
    ProgressOptions options_;
    std::string detail_;
    int percent_ = 0;
    std::int64_t lastRefresh_ = Clock::ticks();
    bool opened_ = false;
    bool cancelled_ = false;
};

ProgressBox::ProgressBox(HWND owner, ProgressOptions options)
    : box_(std::make_unique<Box>(owner, std::move(options))) {}

ProgressBox::~ProgressBox() = default;

bool ProgressBox::update(std::int64_t position) {
    box_->advance(position);
    return !cancelled();
}

bool ProgressBox::update(std::int64_t position, std::string_view detail) {
    box_->setDetail(detail);
    return update(position);
}

bool ProgressBox::cancelled() const {
    return box_->cancelled();
}

}  // namespace tamrel
