#pragma once

#include <cstdint>
#include <optional>

#include "job_kit/site_queue.h"

namespace tamrel::job {

/// Prints one job, or all, with the state of each station and, if asked, its log.
Status listJobs(const SiteQueue& queue, std::optional<std::uint32_t> id, bool withLogs);

/// Asks every station that the job has changed to take the changes back.
Status requestUndo(const SiteQueue& queue, std::uint32_t id);

/// Asks every station that the job has left backups on to delete them, once the job has been accepted.
Status requestCleanup(const SiteQueue& queue, std::uint32_t id);

}  // namespace tamrel::job
