#pragma once

// The text from which a job or a package is queued; docs/formats/job-description.md describes it.

#include <string_view>
#include <variant>
#include <vector>

#include "base/status.h"
#include "tdq/tdq.h"

namespace tamrel::job {

struct DescribedAction {
    TDQ_ACTION body;
    std::vector<TDQ_FILE> files;
};

struct Description {
    std::variant<TDQ_JOB, TDQ_PACKAGE> head;
    std::vector<TDQ_RECIP> recipients;
    std::vector<DescribedAction> actions;
};

/// The text is UTF-8. An error names the line.
Result<Description> parseDescription(std::string_view text);

/// By their stored numbers; priorities count from 1.
inline constexpr std::string_view kPriorityNames[] = {"High", "Normal", "Low"};
inline constexpr std::string_view kFrequencyNames[] = {"Once",      "Always",       "Hourly",  "Daily",
                                                       "Weekly",    "Biweekly",     "Monthly", "Bimonthly",
                                                       "Quarterly", "Semiannually", "Annually"};

}  // namespace tamrel::job
