/*
 * Keeps an entry for each program that holds a licence, and gives the licence back once its
 * process has ended, its load has failed or the owner asks for all of them. Every way of giving
 * back goes through release(), which takes a test for the entries that are due and adds those
 * whose earlier release failed. An entry is erased unless its release failed in a way that may
 * pass.
 */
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
    // A std::list leaves its entries in place while others are added or erased, which matters
    // because the exit callback below refers to this one.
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
    // Several entries can have the same process id. The newest comes first, so this finds the
    // latest start that is still unsettled.
    const auto pending =
        std::ranges::find_if(tasks_, [&](const AGENT_TASK& task) { return task.id == id && !task.isLoaded; });
    if (pending == tasks_.end()) return;
    pending->isLoaded = true;
    if (succeeded) return;
    // A program that did not load counts as ended, because releaseEnded() passes over entries of
    // this process that have not.
    pending->hasEnded = true;
    releaseEnded(id);
}

void TaskList::releaseEnded(ProcessId id) {
    release([&](const AGENT_TASK& task) { return task.id == id && task.hasEnded; });
}

void TaskList::releaseOwed() {
    // Nothing is due here, but release() takes the owed entries whatever the test says.
    release([](const AGENT_TASK&) { return false; });
}

int TaskList::owedCount() const {
    return static_cast<int>(std::ranges::count_if(tasks_, &AGENT_TASK::owesRelease));
}

void TaskList::sweep() {
    release(&AGENT_TASK::hasEnded);
}

void TaskList::releaseAll() {
    release([](const AGENT_TASK&) { return true; });
}

void TaskList::release(const std::function<bool(const AGENT_TASK&)>& isDue) {
    const auto isOwedOrDue = [&](const AGENT_TASK& task) { return task.owesRelease || isDue(task); };
    // With nothing to give back, neither the wait cursor nor the licence system is started.
    if (std::ranges::none_of(tasks_, isOwedOrDue)) return;
    const WaitCursor wait;
    const LsStart start(databasePath_.c_str());
    const auto releaseEach = [&](const auto& isChosen) {
        for (auto task = tasks_.begin(); task != tasks_.end();) {
            if (!std::invoke(isChosen, *task)) {
                ++task;
                continue;
            }
            // A lasting failure clears the flag just as success does, so the entry is erased and
            // not tried again.
            task->owesRelease = isWorthRetrying(LSRelease(task->license, task->path));
            task = task->owesRelease ? std::next(task) : tasks_.erase(task);
        }
    };
    // Those owed ended earlier, and so are logged first. One that fails again waits for the next try.
    releaseEach(&AGENT_TASK::owesRelease);
    // Entries that failed again in the first pass still owe their release, and are left out here
    // so that they are not tried twice in one round.
    releaseEach([&](const AGENT_TASK& task) { return !task.owesRelease && isDue(task); });
}

}  // namespace tamrel::tanodew
