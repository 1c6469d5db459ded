// Controls that show a whole number within a range: the spin button, the slider and the fill bar.
//
//     Form{{"Cleanup &Interval:", Row{Spin{kInterval}.range(5, 45, 5), Label{"minutes"}}}}
//
//     RangeControl(item(kInterval)).setValue(settings.interval);
//
// The user's changes lead to Dialog::onChange.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/dialog_template.h"

namespace tamrel {

constexpr std::string_view kSpinClass = "TGSpinButton:7:WIN";
constexpr std::string_view kSliderClass = "TGSlider:7:WIN";
constexpr std::string_view kFillBarClass = "TGFillbar:7:WIN";

// The code of the WM_COMMAND by which they notify a change.
constexpr int kRangeValueChanged = 1;

namespace ui {

// The range is 0 to 100 unless it is given.
template <class Self>
struct RangeElement : CustomElement<Self> {
    // The limits travel as the halves of the creation parameter, and the step as the class's style word.
    Self range(int minimum, int maximum, std::uint16_t step = 1) const {
        const std::uint64_t high = static_cast<std::uint32_t>(maximum);
        return this->parameter(static_cast<LPARAM>(high << 32 | static_cast<std::uint32_t>(minimum)))
            .style(step);
    }

protected:
    using CustomElement<Self>::CustomElement;
};

struct TAMREL_API Spin : RangeElement<Spin> {
    explicit Spin(int id);
};

// With its value beside it.
struct TAMREL_API Slider : RangeElement<Slider> {
    explicit Slider(int id);
};

// Shows how far some work has come. With the range 0 to 0 it only shows that work goes on.
struct TAMREL_API FillBar : RangeElement<FillBar> {
    explicit FillBar(int id);
};

}  // namespace ui

// A view of any of the three, like those of window/controls.h. The value is always within the range.
class TAMREL_API RangeControl {
public:
    explicit RangeControl(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    int value() const;
    void setValue(int value) const;
    void setRange(int minimum, int maximum) const;

    // Makes a spin button step through texts. Its value is then the index of the one that shows.
    void setTexts(const std::vector<std::string>& texts) const;

private:
    HWND window_;
};

}  // namespace tamrel
