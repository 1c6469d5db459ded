// Turns samples into plots, and shows those. plot.cpp draws them.

#include "tconapi/chart.h"

#include <algorithm>

#include "base/format.h"
#include "plot.h"
#include "tautil/dates.h"
#include "tconapi/console.h"
#include "window/window.h"

namespace tamrel {
namespace {

using tconapi::Plot;

constexpr const char* kChartClass = "TConChartWindow";
constexpr std::int64_t kMostMarks = 60;

// Owns its plot, so each repaint draws the same figures without going back to whoever supplied
// them.
class ChartWindow : public Window {
public:
    explicit ChartWindow(Plot plot) : plot_(std::move(plot)) {}

private:
    bool onPaint() override {
        PaintCanvas canvas(handle());
        drawPlot(canvas, plot_);
        return true;
    }

    Plot plot_;
};

HWND show(HWND beside, Plot plot) {
    RegisterClass({.name = kChartClass,
                   .procedure = TCon_DefMDIChildProc,
                   .style = CS_HREDRAW | CS_VREDRAW,
                   .icon = Icon::Summary});
    const HWND window = TCon_CreateMDIChild(kChartClass, "Chart - " + GetWindowText(beside));
    // The window exists before its ChartWindow is attached, so the InvalidateRect below asks for a
    // paint that the plot can answer.
    Window::attach(window, std::make_unique<ChartWindow>(std::move(plot)));
    InvalidateRect(window);
    return window;
}

std::int64_t secondsOf(Timestamp moment) {
    return moment.toDateTime().toSeconds();
}

// Fills in the labels that both kinds of chart share. The steps, marks and length are left to the
// caller. A span within one day is written as a single date.
Plot emptyPlot(const ChartData& data, Timestamp first, Timestamp last) {
    const std::string from = TaUtil_FormatDate(first.date());
    const std::string to = TaUtil_FormatDate(last.date());
    return {.heading = data.heading,
            .subheading = from == to ? from : formatText("%s to %s", from, to),
            .valueLabel = data.valueLabel,
            .limitLabel = data.limitLabel};
}

std::string markText(Timestamp moment, TimeUnit unit) {
    return unit == TimeUnit::kHour ? Krnl_TimeFormat(moment.time(), false) : TaUtil_FormatDate(moment.date());
}

/// The axis runs over whole hours or, for more than a day, over whole days.
Plot plotOverTime(ChartData data) {
    std::vector<ChartSample>& samples = data.samples;
    // A sample without a valid date has no place on the axis. It has to go before the sort, since
    // the first and last samples set the range.
    std::erase_if(samples, [](const ChartSample& sample) { return !sample.start.date().isValid(); });
    if (samples.empty()) return emptyPlot(data, {}, {});
    // Each step ends where the next begins, so the order must be by time. Of two samples with the
    // same start, the one given first gets a step of no length and the later one holds.
    std::ranges::stable_sort(samples, {}, [](const ChartSample& sample) { return secondsOf(sample.start); });

    const Timestamp first = samples.front().start;
    const Timestamp last = samples.back().start;
    // Exactly one day still counts in hours; one second more changes to days.
    const bool isLong = secondsOf(last) - secondsOf(first) > kSecondsPerDay;
    const TimeUnit unit = isLong ? TimeUnit::kDay : TimeUnit::kHour;
    const std::int64_t unitSeconds = isLong ? kSecondsPerDay : kSecondsPerHour;
    const std::int64_t origin = secondsOf(TaUtil_DateTimeRound(first, unit));
    // The added one takes in the unit in which the last sample lies. With the origin at 09:00 and
    // the last sample at 11:05, 7500 / 3600 + 1 gives 3 units, and the axis ends at 12:00.
    const std::int64_t units = (secondsOf(last) - origin) / unitSeconds + 1;

    Plot plot = emptyPlot(data, first, last);
    plot.length = units * unitSeconds;
    for (const ChartSample& sample : samples) {
        const std::int64_t place = secondsOf(sample.start) - origin;
        if (!plot.steps.empty()) plot.steps.back().to = place;
        // The end is provisional: the next sample cuts it short, and the last step is settled
        // after the loop.
        plot.steps.push_back({place, plot.length, sample.value, sample.limit});
    }
    Plot::Step& latest = plot.steps.back();
    // The last value holds until now, but not past the end of the axis, and a start in the future
    // gives a step of no length. The bounds are in order because the axis ends after the last
    // sample.
    latest.to = std::clamp(secondsOf(Timestamp::now()) - origin, latest.from, plot.length);
    // Keeps the marks to kMostMarks at most: 59 units give a mark at each of 60 places, while 150
    // units give a stride of 3 and 51 marks.
    for (std::int64_t place = 0; place <= plot.length; place += (units / kMostMarks + 1) * unitSeconds)
        plot.marks.push_back({place, markText(Timestamp::from(DateTime::fromSeconds(origin + place)), unit)});
    return plot;
}

struct Periods {
    TimeUnit unit;
    int count;
};

Periods periodsOf(SummaryChartType type) {
    switch (type) {
    case SummaryChartType::kByHour: return {TimeUnit::kHour, 24};
    case SummaryChartType::kByDay: return {TimeUnit::kDay, 31};
    case SummaryChartType::kByWeek: return {TimeUnit::kWeek, 13};
    default: return {TimeUnit::kMonth, 12};
    }
}

/// The sample with the highest value of those that begin in the period and are no longer than it.
const ChartSample* peakOf(const std::vector<ChartSample>& samples, Timestamp from, Timestamp until) {
    const ChartSample* peak = nullptr;
    for (const ChartSample& sample : samples) {
        // The end is exclusive, so a sample that starts on a boundary counts in the later period
        // only.
        if (sample.start < from || sample.start >= until) continue;
        if (secondsOf(sample.end) - secondsOf(sample.start) > secondsOf(until) - secondsOf(from)) continue;
        // Of equal values the first in the list stays, and its limit is the one that gets drawn.
        if (!peak || sample.value > peak->value) peak = &sample;
    }
    return peak;
}

Plot plotPeaks(const ChartData& data, Periods periods, CalendarDate firstDay) {
    const Timestamp origin = TaUtil_DateTimeRound(Timestamp::join(firstDay, {}), periods.unit);
    // Steps from the origin each time instead of adding seconds, because months differ in length.
    const auto startOf = [&](int period) { return TaUtil_DateTimeStepForward(origin, periods.unit, period); };

    // The start of the period after the last is one moment too far for the subheading. For 31 days
    // from 1 March it is 1 April at midnight, and one second less gives 31 March.
    Plot plot = emptyPlot(data, origin, Timestamp::from(startOf(periods.count).toDateTime().plusSeconds(-1)));
    plot.hasBars = true;
    // minmax needs at least one element. Without samples the plot keeps its default notice; with
    // some, this one is shown only if no period gets a bar.
    if (!data.samples.empty()) {
        const auto [first, last] = std::ranges::minmax(data.samples, {}, &ChartSample::start);
        plot.notice = formatText("No figures for these periods. There are some from %s to %s.",
                                 TaUtil_FormatDate(first.start.date()), TaUtil_FormatDate(last.start.date()));
    }
    // A period is two places long, so that its mark can stand in the middle.
    plot.length = 2 * periods.count;
    // Period 3 runs from place 6 to 8 with its mark at 7. A period without a peak adds a mark but
    // no step, which leaves a gap among the bars.
    for (int period = 0; period < periods.count; ++period) {
        plot.marks.push_back({2 * period + 1, markText(startOf(period), periods.unit)});
        if (const ChartSample* const peak = peakOf(data.samples, startOf(period), startOf(period + 1)))
            plot.steps.push_back({2 * period, 2 * period + 2, peak->value, peak->limit});
    }
    return plot;
}

}  // namespace

HWND TCon_ShowChart(HWND window, ChartData data) {
    return show(window, plotOverTime(std::move(data)));
}

HWND TCon_ShowSummaryChart(HWND window, SummaryChartType type, CalendarDate firstDay, ChartData data) {
    return show(window, plotPeaks(data, periodsOf(type), firstDay));
}

}  // namespace tamrel
