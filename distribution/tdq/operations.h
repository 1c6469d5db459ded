// What one part of the queue does for another. Those that write are called inside Queue::change().
#pragma once

#include "queue.h"

namespace tamrel::tdq {

TdqStatus countJobs(Queue& queue, std::uint16_t what);

/// With the files of the copy actions.
TdqStatus removeActions(Queue& queue, std::uint32_t owner);

/// Leaves *header alone unless it is found.
TdqStatus getHeader(Queue& queue, TDQ_LOGHEADER& header);
TdqStatus getUsersHeader(Queue& queue, TDQ_LOGHEADER& header, std::string_view user, std::string_view site);
TdqStatus storeHeader(Queue& queue, TDQ_LOGHEADER& header);
/// As storeHeader(), over the header that the last find of its table made current.
TdqStatus storeFoundHeader(Queue& queue, TDQ_LOGHEADER& header);

/// Stores the record as it is, and does not touch its header.
TdqStatus storeLogRecord(Queue& queue, TDQ_LOGRECORD record);
/// kTdqNoHeader, or kTdqNotFound, with nothing changed.
TdqStatus removeLogRecord(Queue& queue, const TDQ_LOGRECORD& record);
std::string keyOf(const TDQ_LOGRECORD& record);

/// The site that made the job; empty for a local one.
std::string originOf(Queue& queue, std::uint32_t jobId);

}  // namespace tamrel::tdq
