#pragma once

// The console's charts. Each opens as a document beside the window that asks, under that window's title, and
// keeps showing the figures that it was given.

#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "velkrnl/calendar.h"
#include "window/types.h"

namespace tamrel {

struct ChartSample {
    Timestamp start;
    Timestamp end;  ///< Of the period that a summary covers.
    int value = 0;
    std::optional<int> limit;
};

struct ChartData {
    std::string heading;
    std::string valueLabel;
    std::string limitLabel;
    std::vector<ChartSample> samples;  ///< In any order.
};

enum class SummaryChartType { kByHour = 1, kByDay, kByWeek, kByMonth };

/// The value over time: it holds from each sample's start to the next's, or until now. 0 if no window could
/// be made.
TAMREL_API HWND TCon_ShowChart(HWND window, ChartData data);

/// A bar for the highest value in each of 24 hours, 31 days, 13 weeks or 12 months, from the one in which
/// `firstDay` begins. A sample that covers more than such a period says nothing about it, and is left out.
TAMREL_API HWND TCon_ShowSummaryChart(HWND window, SummaryChartType type, CalendarDate firstDay,
                                      ChartData data);

}  // namespace tamrel
