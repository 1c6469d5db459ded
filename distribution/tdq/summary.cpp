// The one record that counts the jobs.

#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr std::string_view kSummaryKey = "TDQSummaryRecord";

/// Makes the record if it is missing.
TdqStatus changeTotal(Queue& queue, const std::function<std::uint32_t(std::uint32_t)>& newTotal) {
    Table<TDQ_SUMMARY>& table = queue.summary;
    const TdqStatus found = table.findKey(kSummaryKey);
    TAMREL_TRY_CODE(renamed(found, kTdqNotFound, kTdqOk));
    TDQ_SUMMARY summary{.TotalJobs = newTotal(found == kTdqOk ? table.row().TotalJobs.value() : 0)};
    summary.SumKey.assignCut(kSummaryKey);
    return table.outcome(found == kTdqOk ? table.update(summary) : table.add(summary));
}

}  // namespace

TdqStatus tdq::countJobs(Queue& queue, std::uint16_t what) {
    return changeTotal(queue, [&](std::uint32_t total) {
        if (what == kTdqSummaryAddJob) return total + 1;
        return what == kTdqSummaryRemoveJob && total > 0 ? total - 1 : total;
    });
}

TdqStatus TDQSUMMARYUPDATE(TDQ_QUEUE handle, std::uint16_t what) {
    return changeQueue(handle, true, [&](Queue& queue) { return countJobs(queue, what); });
}

std::int32_t TDQSUMMARYGET(TDQ_QUEUE handle, std::uint16_t what) {
    return withQueue(handle, true, [&](Queue& queue) {
        if (what != kTdqSummaryTotalJobs || queue.summary.findKey(kSummaryKey) != kTdqOk) return 0;
        return static_cast<std::int32_t>(queue.summary.row().TotalJobs.value());
    });
}

TdqStatus TDQSUMMARYDUPLICATE(TDQ_QUEUE handle, const TDQ_SUMMARY* summary) {
    return changeQueue(handle, summary, [&](Queue& queue) {
        return changeTotal(queue, [&](std::uint32_t) { return summary->TotalJobs.value(); });
    });
}

}  // namespace tamrel
