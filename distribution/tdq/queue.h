#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "header_cache.h"
#include "schema.h"
#include "table.h"

namespace tamrel::tdq {

/// What a TDQ_QUEUE stands for: the open file with its tables, each with a row of its own.
class Queue {
public:
    static TdqStatus create(std::string_view path);
    static TdqStatus open(std::string_view path, TDQ_QUEUE& handle, bool forReading = false);
    static TdqStatus close(TDQ_QUEUE handle);
    /// Null unless the handle is open. The object outlives a close for as long as it is held.
    static std::shared_ptr<Queue> of(TDQ_QUEUE handle);

    const std::string& path() const { return path_; }
    /// To be asked after anything that calls out.
    bool isClosed() const { return closed_; }

    /// Runs `work` with all other writers kept out, and fails too if its changes do not reach the file.
    TdqStatus change(const std::function<TdqStatus()>& work);
    /// Runs `work` on a file that does not change.
    TdqStatus inspect(const std::function<TdqStatus()>& work);

    /// An id that is not 0 and that nothing in the file has.
    TdqStatus newId(Le32& id);

    /// Calls visit() with each record in the row whose key begins with the prefix, until it answers
    /// false.
    template <class Row, class Visit>
    TdqStatus walk(Table<Row>& table, const std::string& prefix, Visit visit) {
        TdqStatus status = table.findFrom(prefix, prefix);
        while (status == kTdqOk) {
            const std::string key = table.key();
            const bool goOn = visit();
            if (closed_) return kTdqFailed;
            if (!goOn) break;
            status = table.findNext(key, prefix);
        }
        return renamed(status, kTdqNotFound, kTdqOk);
    }

private:
    Queue(std::string_view path, bool forReading);
    TdqStatus openStatus() const;

    std::string path_;
    tdb::Database database_;
    bool closed_ = false;
    /// The tables below open under one lock, not each under its own; the constructor ends it.
    std::optional<tdb::ReadLock> opening_{std::in_place, database_};

public:
    Table<JobRow> jobs{database_, kJobs};
    Table<ActionRow> actions{database_, kActions};
    Table<TDQ_FILE> files{database_, kFiles};
    Table<LogRow> logRecords{database_, kLogRecords};
    Table<HeaderRow> logHeaders{database_, kLogHeaders};
    Table<TDQ_MACHINE> machines{database_, kMachines};
    Table<TDQ_PACKAGE> packages{database_, kPackages, kPackageById};
    Table<RecipientRow> recipients{database_, kRecipients};
    Table<TDQ_SUMMARY> summary{database_, kSummary};
    Table<TDQ_WANJOB> wanJobs{database_, kWanJobs};
    Table<TDQ_ORIGSITE> origins{database_, kOrigins};

    std::string originatingSite;  ///< That made the job at hand; new logs are stamped with it.
    std::string currentSite;      ///< Of the recipients that are being served.
    HeaderCache cache;

    std::string markedJobOrder;                   ///< The JobOrderKey from which TDQJOBFINDNEXT goes on.
    std::deque<std::uint32_t> pendingRecipients;  ///< What TDQRECIPFINDNEXT has yet to hand out.
};

/// The frame of an export: runs `work` on the handle's queue, if it is open and the arguments are sound.
template <class Work>
TdqStatus withQueue(TDQ_QUEUE handle, bool argumentsAreSound, Work work) {
    const std::shared_ptr<Queue> queue = Queue::of(handle);
    return queue && argumentsAreSound ? work(*queue) : kTdqFailed;
}

/// The same for an export that writes.
template <class Work>
TdqStatus changeQueue(TDQ_QUEUE handle, bool argumentsAreSound, Work work) {
    return withQueue(handle, argumentsAreSound,
                     [&](Queue& queue) { return queue.change([&] { return work(queue); }); });
}

}  // namespace tamrel::tdq
