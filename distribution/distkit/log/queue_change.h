// Steps of a run that stand or fall together.
#pragma once

#include <optional>

#include "distkit/context.h"
#include "tefdb/table.h"

namespace tamrel::distkit {

/// While it lives, the run's changes of the queue are one change: other writers wait, and a workstation that
/// dies half way leaves the queue as it was before. So keep it short, and never copy files or wait for the
/// user inside. One inside another only counts. A log in a transfer file needs none, and if the queue cannot
/// be locked, each step stands on its own as before.
class QueueChange {
public:
    explicit QueueChange(const DL_CONTEXT& context);
    QueueChange(const QueueChange&) = delete;
    QueueChange& operator=(const QueueChange&) = delete;

    ~QueueChange();

    /// Ends the change now. False if it has not reached the queue, whatever its steps answered: they reach
    /// the file only as the change ends. An inner change ends with the outermost, and answers true.
    [[nodiscard]] bool end();

private:
    // A handle of its own, since the library's is not to be had. All handles of the file in this process
    // share its write bracket, and its changes reach the file when the outermost bracket ends.
    std::optional<tdb::Database> queue_;
    std::optional<tdb::FileLock> lock_;
};

}  // namespace tamrel::distkit
