// Building jobs, and running them as a host would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "distkit/distkit.h"
#include "testing/test_site.h"

namespace tamrel {

inline void mustBeZero(int status) {
    must(status == 0 ? Status() : Status(Error::kGeneralFailure, "Status " + std::to_string(status)));
}

inline CopyAction copyTo(std::string_view destination, std::uint32_t options = CopyAction::kReplace) {
    CopyAction action;
    action.options = options;
    action.destination.assignCut(destination);
    return action;
}

inline DeleteAction deletion(std::string_view path, std::uint32_t options = 0) {
    DeleteAction action;
    action.options = options;
    action.path.assignCut(path);
    return action;
}

inline EditAction replacement(std::string_view path, std::string_view from, std::string_view to,
                              std::uint32_t options = EditAction::kBackup) {
    EditAction action;
    action.options = options;
    action.path.assignCut(path);
    action.operation = EditOperation::kReplaceLine;
    action.subject.assignCut(from);
    action.first.assignCut(to);
    return action;
}

inline ExecuteAction execution(std::string_view commandLine,
                               std::uint32_t options = ExecuteAction::kMustStart) {
    ExecuteAction action;
    action.options = options;
    action.commandLine.assignCut(commandLine);
    return action;
}

/// The action, searching for a file of that name.
template <class Action>
Action searching(Action action, std::string_view fileName,
                 std::uint8_t flags = SearchBlock::kAllLocalDrives) {
    action.options |= Action::kSearch;
    action.search.flags = flags;
    action.search.application.fileName.assignCut(fileName);
    return action;
}

/// An open queue, which is created unless it exists.
class TestQueue {
public:
    explicit TestQueue(const std::string& path = siteQueuePath()) {
        if (TDQOPENQUEUE(path.c_str(), &handle_) == kTdqOk) return;
        mustBeZero(TDQCREATEQUEUE(path.c_str(), &handle_));
        mustBeZero(TDQOPENQUEUE(path.c_str(), &handle_));
    }
    TestQueue(const TestQueue&) = delete;
    ~TestQueue() { TDQCLOSEQUEUE(handle_); }

    operator TDQ_QUEUE() const { return handle_; }

private:
    TDQ_QUEUE handle_ = 0;
};

/// A job with the title "T", and the host that runs it on one station.
struct TestJob {
    explicit TestJob(TDQ_QUEUE into, std::uint32_t flags = kJobKeepBackups)
        : queue(into), job{.Status = flags} {
        job.Job_Title.assignCut("T");
        job.Priority = JobPriority::kNormal;
        mustBeZero(TDQJOBADD(queue, &job));
    }

    /// To the job, or to a package. Answers the ActionID.
    template <class Body>
    std::uint32_t add(const Body& body, std::uint32_t package = 0) {
        TDQ_ACTION action = TDQ_ACTION::from(body);
        mustBeZero(TDQACTIONADDTOJOB(queue, package ? package : job.JobID.value(), &action, ++sequence));
        return action.ActionID;
    }

    /// With the source's subdirectories.
    std::uint32_t copy(const std::string& source, const CopyAction& action) {
        const std::uint32_t id = add(action);
        mustBeZero(TDQFILEADDTOACTION(queue, id, 1, source.c_str()));
        return id;
    }

    DlStatus run(TransferFile* logFile = nullptr) {
        TDQ_LOGHEADER current = header();
        return DL_PROCESSACTIONS(0, queue, logFile, &job, &station, &recipient, &current, notifyProc(), this);
    }

    DL_NOTIFYPROC notifyProc() const {
        const DL_NOTIFYPROC pass = [](DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2,
                                      TDQ_JOB*, TDQ_RECIP*, void* self) {
            return static_cast<TestJob*>(self)->onNotify(code, value, p1, p2);
        };
        return onNotify ? pass : nullptr;
    }

    TDQ_LOGHEADER header() const {
        TDQ_LOGHEADER found{.Job_ID = job.JobID, .Nic = station};
        TDQLOGHEADERGET(queue, &found);
        return found;
    }

    std::vector<TDQ_LOGRECORD> records() const {
        std::vector<TDQ_LOGRECORD> found;
        TDQ_LOGRECORD record{.Job_ID = job.JobID, .Nic = station};
        for (std::uint16_t first = 1, index = 0; TDQLOGRECORDFIND(queue, &record, &first, &index) == kTdqOk;)
            found.push_back(record);
        return found;
    }

    /// Each record as "Type Text (BackupName)".
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        for (const TDQ_LOGRECORD& record : records()) {
            lines.push_back(std::to_string(static_cast<int>(record.Type)) + ' ' + record.Text.str());
            if (record.has(kLogHasBackup)) lines.back() += " (" + record.BackupName.str() + ')';
        }
        return lines;
    }

    /// As the administrator does: marks every record and sets the header's bit.
    void request(LogState what) const {
        for (TDQ_LOGRECORD record : records()) {
            mustBeZero(TDQLOGRECORDFINDFIRST(queue, &record));
            record.Comment |= what == kStateUndoRequested ? kLogMarkedForUndo : kLogMarkedForCleanup;
            mustBeZero(TDQLOGRECORDWRITE(queue, &record));
        }
        TDQ_LOGHEADER changed = header();
        changed.State |= what;
        mustBeZero(TDQLOGHEADERUPDATE(queue, &changed));
    }

    DlStatus undo() {
        request(kStateUndoRequested);
        return run();
    }

    TDQ_QUEUE queue;
    TDQ_JOB job;
    TDQ_RECIP recipient;
    NetAddress station{.network = 42, .node = {1, 2, 3, 4, 5, 6}};
    std::function<int(DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2)> onNotify;
    std::uint16_t sequence = 0;
};

}  // namespace tamrel
