#include "log/queue_change.h"

#include "dbengine/types.h"

namespace tamrel::distkit {
namespace {

constexpr std::size_t kQueuePathSize = 257;  // as a queue keeps it

}  // namespace

QueueChange::QueueChange(const DL_CONTEXT& context) {
    char path[kQueuePathSize + 1] = {};
    if (context.logsToFile || TDQGETQUEUENAME(context.queue, path, kQueuePathSize) != kTdqOk) return;
    queue_.emplace(path, kDbReadSettings);
    lock_.emplace(*queue_);
}

}  // namespace tamrel::distkit
