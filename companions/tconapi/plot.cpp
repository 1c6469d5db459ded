/*
 * Draws a Plot as bars or as a stepped curve, with its grid, marks, legend and limits. The
 * constructor of PlotPainter fixes the scale and the drawing area from the highest figure, and
 * paint() then works from back to front, so that later parts cover earlier ones. Steps, marks and
 * grid line up because they all get their pixels from xOf() and yOf(). A painter lasts for one
 * call of drawPlot() and holds only references to the canvas and the plot.
 */
#include "plot.h"

#include <algorithm>

namespace tamrel::tconapi {
namespace {

constexpr Color kValueColor{0x2F, 0x7D, 0xD1};
constexpr Color kLimitColor{0xD6, 0x45, 0x3D};
constexpr int kMargin = 20;
constexpr int kGap = 6;
constexpr int kLineWidth = 2;
constexpr int kMostGridLines = 6;

/// 1, 2, 5, 10, 20, 50 ...: the smallest that needs few enough lines.
std::int64_t gridStepFor(std::int64_t highest) {
    // For 130 the steps 1 to 20 fail, since 20 * 6 is only 120, and 50 is taken. The comparison is
    // strict, so the axis, which ends above the highest value, has at most six steps.
    for (std::int64_t decade = 1;; decade *= 10)
        for (const int factor : {1, 2, 5})
            if (highest < decade * factor * kMostGridLines) return decade * factor;
}

class PlotPainter {
public:
    PlotPainter(Canvas& canvas, const Plot& plot) : canvas_(canvas), plot_(plot) {
        // Starting at 1 keeps top_ above zero when all values are 0, as yOf() divides by it.
        // Limits count too, so that their lines fit into the area.
        std::int64_t highest = 1;
        for (const Plot::Step& step : plot.steps)
            highest = std::max<std::int64_t>({highest, step.value, step.limit.value_or(0)});
        gridStep_ = gridStepFor(highest);
        // Rounds up to the next grid line strictly above the highest value: 130 with a step of 50
        // gives 150, and 100 with a step of 20 gives 120.
        top_ = (highest / gridStep_ + 1) * gridStep_;
        // Room is left for the label of top_ on the left, three lines of text above and the line
        // of marks below.
        area_ = {kMargin + font_.textWidth(std::to_string(top_)) + kGap, kMargin + 3 * lineHeight_ + kGap,
                 canvas.size().cx - kMargin, canvas.size().cy - kMargin - lineHeight_};
    }

    void paint() {
        canvas_.fill(Rect::at(0, 0, canvas_.size().cx, canvas_.size().cy), paper_);
        canvas_.setFont(font_.bold());
        write({kMargin, kMargin}, plot_.heading, ink_);
        canvas_.setFont(font_);
        write({kMargin, kMargin + lineHeight_ + kLineWidth}, plot_.subheading, quietInk_);
        // A window too small for the chart gets the headings alone. drawMarks() relies on this,
        // since it divides by the width of the area.
        if (area_.empty()) return;
        drawGrid();
        drawMarks();
        if (plot_.steps.empty()) return drawNotice();
        drawLegend();
        // The limits follow, so that bars or curve do not hide them, and the figures come last to
        // stay readable.
        plot_.hasBars ? drawBars() : drawCurve();
        drawLimits();
        if (plot_.hasBars) writeFigures();
    }

private:
    int xOf(std::int64_t place) const {
        // Multiplies before dividing to keep precision, and in 64 bits: 31 days are 2,678,400
        // seconds, which times 1000 pixels is more than an int holds. The length of the plot must
        // not be 0.
        return area_.left + static_cast<int>(place * area_.width() / plot_.length);
    }
    int yOf(std::int64_t value) const {
        // Pixels count downwards, so 0 lies on the bottom edge and top_ on the top edge.
        return area_.bottom - static_cast<int>(value * area_.height() / top_);
    }
    Rect columnOf(const Plot::Step& step, int value) const {
        // A step too short for the scale still gets one pixel, so that it does not vanish.
        return {xOf(step.from), yOf(value), std::max(xOf(step.to), xOf(step.from) + 1), area_.bottom};
    }

    void write(Point at, std::string_view text, Color color) {
        canvas_.setTextColors(color);
        canvas_.textOut(at, text);
    }

    void drawGrid() {
        for (std::int64_t value = 0; value <= top_; value += gridStep_) {
            const std::string text = std::to_string(value);
            canvas_.fill(Rect::at(area_.left, yOf(value), area_.width(), 1),
                         blend(paper_, ink_, value == 0 ? 45 : 10));
            write({area_.left - kGap - font_.textWidth(text), yOf(value) - lineHeight_ / 2}, text, quietInk_);
        }
    }

    void drawMarks() {
        int widest = 0;
        for (const Plot::Mark& mark : plot_.marks) widest = std::max(widest, font_.textWidth(mark.text));
        // Writes every stride-th mark so that labels do not overlap. 60 marks with a widest label
        // of 40 need 58 * 60 = 3480 pixels; in an area 600 wide the stride is 3480 / 600 + 1 = 6.
        const std::size_t stride = (widest + 3 * kGap) * plot_.marks.size() / area_.width() + 1;
        for (std::size_t number = 0; number < plot_.marks.size(); number += stride) {
            const Plot::Mark& mark = plot_.marks[number];
            const int x = xOf(mark.place);
            const int width = font_.textWidth(mark.text);
            canvas_.fill(Rect::at(x, area_.bottom, 1, kGap - kLineWidth), quietInk_);
            // Centres the label under its mark but keeps it kGap inside the canvas. If it is wider
            // than that, the left edge wins and the start of the text stays visible.
            const int left = std::max(kGap, std::min(x - width / 2, canvas_.size().cx - kGap - width));
            write({left, area_.bottom + kGap}, mark.text, quietInk_);
        }
    }

    void drawNotice() {
        canvas_.setTextColors(quietInk_, paper_);
        canvas_.drawText(area_, plot_.notice, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    void drawLegend() {
        // Entries are laid from right to left, with right moving on after each, so the first one
        // added stands outermost.
        int right = area_.right;
        const auto addEntry = [&](std::string_view label, Color color, int swatchHeight) {
            right -= font_.textWidth(label);
            write({right, kMargin}, label, ink_);
            right -= 3 * kGap;
            canvas_.fill(Rect::at(right, kMargin + (lineHeight_ - swatchHeight) / 2, 2 * kGap, swatchHeight),
                         color);
            right -= kMargin;
        };
        if (std::ranges::any_of(plot_.steps, [](const Plot::Step& step) { return step.limit.has_value(); }))
            addEntry(plot_.limitLabel, kLimitColor, kLineWidth);
        addEntry(plot_.valueLabel, kValueColor, 2 * kGap);
    }

    void drawBars() {
        for (const Plot::Step& step : plot_.steps) {
            const Rect column = columnOf(step, step.value);
            // Takes a sixth of the width off each side: a column of 60 pixels gives a bar of 40.
            canvas_.fill(column.inflated(-column.width() / 6, 0), kValueColor);
        }
    }

    void writeFigures() {
        for (const Plot::Step& step : plot_.steps) {
            const Rect column = columnOf(step, step.value);
            const std::string text = std::to_string(step.value);
            // A figure wider than its column is left out, as it would run into its neighbours.
            if (const int spare = column.width() - font_.textWidth(text); spare > 0)
                write({column.left + spare / 2, column.top - lineHeight_ - kLineWidth}, text, ink_);
        }
    }

    void drawCurve() {
        // The areas are filled in a pass of their own, so that none covers the line of a
        // neighbouring step.
        for (const Plot::Step& step : plot_.steps)
            canvas_.fill(columnOf(step, step.value), blend(paper_, kValueColor, 30));
        int previous = area_.bottom;
        for (const Plot::Step& step : plot_.steps) {
            const Rect column = columnOf(step, step.value);
            // high is the smaller number, as pixels count downwards. Both names refer to previous
            // and column.top, so previous may change only after they have been used.
            const auto [high, low] = std::minmax(previous, column.top);
            canvas_.fill({column.left, high - 1, column.left + 1, low + 1}, kValueColor);
            canvas_.fill(Rect::at(column.left, column.top - 1, column.width(), kLineWidth), kValueColor);
            previous = column.top;
        }
    }

    void drawLimits() {
        for (const Plot::Step& step : plot_.steps) {
            if (!step.limit) continue;
            const Rect column = columnOf(step, *step.limit);
            canvas_.fill(Rect::at(column.left, column.top - 1, column.width(), kLineWidth), kLimitColor);
        }
    }

    Canvas& canvas_;
    const Plot& plot_;
    // Members are initialised in the order of their declaration: lineHeight_ needs font_, and
    // quietInk_ needs paper_ and ink_, so those have to stay ahead.
    const Font font_ = Font::system();
    const int lineHeight_ = font_.metrics().height;
    const Color paper_ = GetSysColor(COLOR_WINDOW);
    const Color ink_ = GetSysColor(COLOR_WINDOWTEXT);
    const Color quietInk_ = blend(paper_, ink_, 60);
    std::int64_t gridStep_ = 1;
    std::int64_t top_ = 1;
    Rect area_;
};

}  // namespace

void drawPlot(Canvas& canvas, const Plot& plot) {
    PlotPainter(canvas, plot).paint();
}

}  // namespace tamrel::tconapi
