#include <limits>

#include "dbengine/status.h"
#include "operations.h"
#include "velnet/drives.h"
#include "velnet/network.h"

namespace tamrel {

using namespace tdq;

namespace {

/// Sorts after every hexadecimal digit.
constexpr char kBeyondEntries = '~';

std::string logOf(const TDQ_LOGRECORD& record) {
    return logKey(record.Job_ID, record.Nic);
}

/// A count that wrapped round to 0 would let a blocked job run again.
void countUp(Le16& count) {
    if (count < std::numeric_limits<std::uint16_t>::max()) count += 1;
}

void startAfresh(TDQ_LOGHEADER& header, Timestamp completed) {
    header.LastDateComplete = completed.date();
    header.LastTimeComplete = completed.time();
    header.NumErrors = header.NumRefuses = 0;
}

void noteOutcome(const TDQ_LOGRECORD& record, TDQ_LOGHEADER& header) {
    switch (record.Type) {
    case LogType::kJobComplete: return startAfresh(header, record.updated());
    case LogType::kJobRestart: header.State |= kStateRestarted; return startAfresh(header, {});
    case LogType::kUndoComplete: header.State = 0; return;
    case LogType::kError: return countUp(header.NumErrors);
    case LogType::kRefused: return countUp(header.NumRefuses);
    default: return;
    }
}

std::string userOrMachine(const Queue& queue) {
    const std::string user = Net_GetCurrentUserName(Net_GetServerFromPath(queue.path()));
    return user.empty() ? Net_GetMachineName() : user;
}

/// Makes the record the next of the header's.
void enter(const Queue& queue, TDQ_LOGRECORD& record, TDQ_LOGHEADER& header) {
    if (record.UpdateDate.month == 0) {
        const Timestamp now = Timestamp::now();
        record.UpdateDate = now.date();
        record.UpdateTime = now.time();
    }
    if (record.Type != LogType::kJobRestart && header.UserName.empty())
        header.UserName.assignCut(userOrMachine(queue));
    header.UpdateDate = record.UpdateDate;
    header.UpdateTime = record.UpdateTime;
    noteOutcome(record, header);
    header.TotalEntries += 1;
    header.Last_ID += 1;
    record.Entry_ID = header.Last_ID;
    record.LogKey.assignCut(keyOf(record));
}

void putIntoRow(Queue& queue, TDQ_LOGRECORD record) {
    record.LogKey.assignCut(keyOf(record));
    queue.logRecords.take(record);
    queue.logRecords.row().dateTime = {record.updated()};
}

/// A writer that died may have left a record, or only its key, without counting it in the header. Its
/// Entry_ID is passed over, or the log would never take another record.
TdqStatus storeAsLast(Queue& queue, TDQ_LOGRECORD& record, TDQ_LOGHEADER& header) {
    constexpr int kMostAttempts = 100;
    for (int attempt = 1;; ++attempt) {
        const TdqStatus status = storeLogRecord(queue, record);
        if (status == kTdqOk || queue.logRecords.engineError() != kDbKeyExists || attempt == kMostAttempts)
            return status;
        header.Last_ID += 1;
        record.Entry_ID = header.Last_ID;
        record.LogKey.assignCut(keyOf(record));
    }
}

/// Makes what `find` finds in the record's log the current record, and hands it back.
template <class Find>
TdqStatus findRecord(TDQ_QUEUE handle, TDQ_LOGRECORD* record, Find find) {
    return withQueue(handle, record, [&](Queue& queue) {
        Table<LogRow>& table = queue.logRecords;
        return table.fetch(table.mark(find(table, logOf(*record))), record);
    });
}

}  // namespace

std::string tdq::keyOf(const TDQ_LOGRECORD& record) {
    return logOf(record) + idKey(record.Entry_ID);
}

TdqStatus tdq::storeLogRecord(Queue& queue, TDQ_LOGRECORD record) {
    putIntoRow(queue, record);
    queue.logRecords.row().stamp = stampOf(queue.originatingSite);
    return queue.logRecords.outcome(queue.logRecords.add());
}

TdqStatus tdq::removeLogRecord(Queue& queue, const TDQ_LOGRECORD& record) {
    TDQ_LOGHEADER header{.Job_ID = record.Job_ID, .Nic = record.Nic};
    TAMREL_TRY_CODE(renamed(getHeader(queue, header), kTdqNotFound, kTdqNoHeader));
    TAMREL_TRY_CODE(queue.logRecords.findKey(keyOf(record)));
    TAMREL_TRY_CODE(queue.logRecords.outcome(queue.logRecords.remove()));
    if (header.TotalEntries > 0) header.TotalEntries -= 1;
    return storeHeader(queue, header);
}

TdqStatus TDQLOGRECORDADD(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return okOrFailed(changeQueue(handle, isStorable(record), [&](Queue& queue) {
        TDQ_LOGHEADER header{.Job_ID = record->Job_ID, .Nic = record->Nic};
        const TdqStatus found = getHeader(queue, header);
        TAMREL_TRY_CODE(renamed(found, kTdqNotFound, kTdqOk));
        enter(queue, *record, header);
        TAMREL_TRY_CODE(storeAsLast(queue, *record, header));
        // Nobody else has written meanwhile, so the header that was found is still the current one.
        return found == kTdqOk ? storeFoundHeader(queue, header) : storeHeader(queue, header);
    }));
}

TdqStatus TDQLOGRECORDADDPREP(TDQ_QUEUE handle, TDQ_LOGRECORD* record, TDQ_LOGHEADER* header) {
    return withQueue(handle, record && header, [&](Queue& queue) {
        enter(queue, *record, *header);
        return kTdqOk;
    });
}

TdqStatus TDQLOGRECORDFINDFIRST(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return findRecord(handle, record, [&](Table<LogRow>& table, const std::string& log) {
        return table.findFrom(keyOf(*record), log);
    });
}

TdqStatus TDQLOGRECORDFINDNEXT(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return findRecord(handle, record,
                      [](Table<LogRow>& table, const std::string& log) { return table.markNext(log); });
}

TdqStatus TDQLOGRECORDFINDPREV(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return findRecord(handle, record, [](Table<LogRow>& table, const std::string& log) {
        return table.findPrevious(table.marked(), log);
    });
}

TdqStatus TDQLOGRECORDFINDLAST(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return findRecord(handle, record, [](Table<LogRow>& table, const std::string& log) {
        return table.findPrevious(log + kBeyondEntries, log);
    });
}

TdqStatus TDQLOGRECORDFIND(TDQ_QUEUE handle, TDQ_LOGRECORD* record, std::uint16_t* first,
                           std::uint16_t* index) {
    if (!Queue::of(handle) || !record || !first || !index) return kTdqFailed;
    const bool starting = std::exchange(*first, 0) != 0;
    if (starting && record->Job_ID != 0) *index = kLogByKey;
    if (*index != kLogByKey) return kTdqNotFound;
    return starting ? TDQLOGRECORDFINDFIRST(handle, record) : TDQLOGRECORDFINDNEXT(handle, record);
}

TdqStatus TDQLOGRECORDREAD(TDQ_QUEUE handle, TDQ_LOGRECORD* record) {
    return findRecord(handle, record,
                      [](Table<LogRow>& table, const std::string&) { return table.findMarked(); });
}

TdqStatus TDQLOGRECORDREADEX(TDQ_QUEUE handle, TDQ_LOGRECORD* record, TdqPosition position) {
    return findRecord(handle, record, [&](Table<LogRow>& table, const std::string& log) {
        return table.readAt(position) == kTdbOk && table.key().starts_with(log) ? kTdqOk : kTdqNotFound;
    });
}

TdqStatus TDQLOGRECORDIDREAD(TDQ_QUEUE handle, TDQ_LOGRECORD* record, TdqPosition position) {
    return okOrFailed(findRecord(handle, record, [&](Table<LogRow>& table, const std::string&) {
        return table.outcome(table.readAt(position));
    }));
}

TdqStatus TDQLOGRECORDWRITE(TDQ_QUEUE handle, const TDQ_LOGRECORD* record) {
    return okOrFailed(changeQueue(handle, isStorable(record), [&](Queue& queue) -> TdqStatus {
        if (keyOf(*record) != queue.logRecords.marked()) return kTdqOk;
        TAMREL_TRY_CODE(queue.logRecords.findMarked());
        putIntoRow(queue, *record);
        return queue.logRecords.update();
    }));
}

TdqStatus TDQLOGRECORDDELETE(TDQ_QUEUE handle, const TDQ_LOGRECORD* record) {
    const TdqStatus status =
        changeQueue(handle, record, [&](Queue& queue) { return removeLogRecord(queue, *record); });
    return status == kTdqNoHeader ? status : okOrFailed(status);
}

TdqStatus TDQLOGRECORDDELETEALL(TDQ_QUEUE handle, std::uint32_t jobId, const NetAddress* nic) {
    return okOrFailed(changeQueue(handle, nic, [&](Queue& queue) {
        return queue.logRecords.removeAll(kLogByKey, logKey(jobId, *nic));
    }));
}

}  // namespace tamrel
