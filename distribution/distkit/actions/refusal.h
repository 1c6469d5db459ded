#pragma once

#include "distkit/context.h"

namespace tamrel::distkit {

/// Whether the user has refused the job as often as it allows, and must now take it.
inline bool isForced(const DL_CONTEXT& context) {
    const std::uint8_t limit = context.job->NumRetryIfRefused;
    return context.job->has(kJobForce) && limit != kJobUnlimitedRetries &&
           context.header->NumRefuses >= limit;
}

}  // namespace tamrel::distkit
