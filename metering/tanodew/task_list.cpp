#include "task_list.h"

#include <algorithm>

#include "vellsl/vellsl.h"
#include "window/input.h"

namespace tamrel::tanodew {
namespace {

/// The seat is still taken, and no sweep frees it while this workstation lives.
bool isWorthRetrying(LsStatus status) {
    return status == kLsSystemUnavailable || status == kLsNetworkUnavailable || status == kLsSystemFailure;
}

}  // namespace

void TaskList::add(ProcessId id, LsHandle license, std::string path) {
    AGENT_TASK& task = tasks_.emplace_front();
    task.id = id;
    task.license = license;
    task.path = std::move(path);
    const auto noteExit = [this, &task] {
        task.hasEnded = true;
        onExit_(task.id);
        task.exitWatch.reset();
    };
    // A living process that cannot be watched keeps its licence until the agent ends.
    if (Result<Process> process = Process::watch(id))
        task.exitWatch.emplace(task.process.emplace(*std::move(process)).descriptor(), noteExit);
    else if (process.error() == Error::kFileNotFound)
        noteExit();
}

void TaskList::confirmLoad(ProcessId id, bool succeeded) {
    const auto pending =
        std::ranges::find_if(tasks_, [&](const AGENT_TASK& task) { return task.id == id && !task.isLoaded; });
    if (pending == tasks_.end()) return;
    pending->isLoaded = true;
    if (succeeded) return;
    pending->hasEnded = true;
    releaseEnded(id);
}

void TaskList::releaseEnded(ProcessId id) {
    release([&](const AGENT_TASK& task) { return task.id == id && task.hasEnded; });
}

void TaskList::sweep() {
    release(&AGENT_TASK::hasEnded);
}

void TaskList::releaseAll() {
    release([](const AGENT_TASK&) { return true; });
}

void TaskList::release(const std::function<bool(const AGENT_TASK&)>& isDue) {
    if (std::ranges::none_of(tasks_, isDue)) return;
    const WaitCursor wait;
    const LsStart start(databasePath_.c_str());
    tasks_.remove_if([&](const AGENT_TASK& task) {
        return isDue(task) && !isWorthRetrying(LSRelease(task.license, task.path));
    });
}

}  // namespace tamrel::tanodew
