#include "log/queue_change.h"

#include "dbengine/types.h"

namespace tamrel::distkit {
namespace {

constexpr std::size_t kQueuePathSize = 257;  // as a queue keeps it

/// Of this process, which runs one job at a time. An inner change need not open the file again.
int depth = 0;

}  // namespace

QueueChange::QueueChange(const DL_CONTEXT& context) {
    char path[kQueuePathSize + 1] = {};
    if (depth++ > 0 || context.logsToFile || TDQGETQUEUENAME(context.queue, path, kQueuePathSize) != kTdqOk)
        return;
    queue_.emplace(path, kDbReadSettings);
    lock_.emplace(*queue_);
}

QueueChange::~QueueChange() {
    --depth;
}

bool QueueChange::end() {
    return !lock_ || !*lock_ || lock_->release() == kTdbOk;
}

}  // namespace tamrel::distkit
