// The questions that come before a log window and before a chart of summaries.
#pragma once

#include <optional>
#include <string>

#include "querycond/query_condition.h"
#include "tconapi/chart.h"
#include "vellsl/records.h"

namespace tamrel::tmet {

enum LogOptionsControl {
    kStartDateEdit = 901,
    kStartTimeEdit,
    kEndDateEdit,
    kEndTimeEdit,
    kSuccessfulBox,
    kOverflowsBox,
    kDeniedBox,
    kErrorsBox,
    kResetButton,
    kProductCombo,
    kChartTypeCombo = 912,
    kSpecificEventsBox = 1170,
    kTimeRangeBox,
};

struct LogQuery {
    LICENSE_REC license;  ///< Its texts are ANSI; without a product for all products.
    QueryConditions conditions;
};

/// The options that the log dialog remembers live as long as the module stays loaded; this is its load.
void forgetLogOptions();

/// Offers the products of `licenseDatabase`, unless that is empty, with the licence `preselected` chosen.
std::optional<LogQuery> askLogOptions(HWND owner, const std::string& log, const std::string& licenseDatabase,
                                      const MeterRecordId& preselected);

struct ChartOptions {
    CalendarDate firstDay;
    SummaryChartType type = SummaryChartType::kByHour;
    std::string heading;
};

std::optional<ChartOptions> askChartOptions(HWND owner);

}  // namespace tamrel::tmet
