#include "queue.h"

#include <map>

#include "dbengine/status.h"

namespace tamrel::tdq {
namespace {

constexpr std::uint32_t kOpenFlags = kDbKeepStampSite | kDbKeepDanglingKeys | kDbReadSettings;

std::map<TDQ_QUEUE, std::shared_ptr<Queue>>& openQueues() {
    // Never destroyed: at exit, the layers below may be gone first.
    static auto* const queues = new std::map<TDQ_QUEUE, std::shared_ptr<Queue>>;
    return *queues;
}

/// Counts on, so that a handle that was closed does not soon name another queue.
TDQ_QUEUE unusedHandle() {
    static TDQ_QUEUE last = 0;
    do ++last;
    while (last == 0 || openQueues().contains(last));
    return last;
}

}  // namespace

TdqStatus statusOfEngineError(int engineError) {
    switch (engineError) {
    case kDbOk: return kTdqFailed;
    case kDbWrongSignature:
    case kDbOldFormat:
    case kDbBadHeader: return kTdqForeignFormat;
    case kDbLocksNotEnforced: return kTdqLocksNotEnforced;
    case kDbFileLocked: return kTdqLocked;
    case kDbOutOfMemory: return kTdqNoMemory;
    case kDbFileReadOnly: return kTdqWriteProtected;
    case kDbCannotCreateNew: return kTdqNewerVersion;
    case kDbCannotOpenOld: return kTdqOlderVersion;
    case kDbDiskFull: return kTdqDiskFull;
    default: return kTdqCannotAccess;
    }
}

Queue::Queue(std::string_view path, bool forReading)
    : path_(path), database_(path, kOpenFlags | (forReading ? kDbReadOnly : 0)) {
    opening_.reset();
}

TdqStatus Queue::create(std::string_view path) {
    tdb::Database database(path, kDbReadSettings);
    const TdbStatus status = database.create({kJobs, kActions, kFiles, kLogRecords, kLogHeaders, kMachines,
                                              kPackages, kRecipients, kSummary, kWanJobs, kOrigins},
                                             kValueLists);
    return status != kTdbOk && database.engineError() == kDbDiskFull ? kTdqDiskFull : status;
}

TdqStatus Queue::open(std::string_view path, TDQ_QUEUE& handle, bool forReading) {
    std::shared_ptr<Queue> queue(new Queue(path, forReading));
    TAMREL_TRY_CODE(queue->openStatus());
    handle = unusedHandle();
    openQueues().emplace(handle, std::move(queue));
    return kTdqOk;
}

TdqStatus Queue::openStatus() const {
    for (const tdb::Cursor* table : std::initializer_list<const tdb::Cursor*>{
             &jobs, &actions, &files, &logRecords, &logHeaders, &machines, &packages, &recipients, &summary,
             &wanJobs, &origins})
        if (!*table) return statusOfEngineError(table->engineError());
    return kTdqOk;
}

TdqStatus Queue::close(TDQ_QUEUE handle) {
    const auto entry = openQueues().extract(handle);
    if (!entry) return kTdqFailed;
    entry.mapped()->closed_ = true;
    return kTdqOk;
}

std::shared_ptr<Queue> Queue::of(TDQ_QUEUE handle) {
    const auto found = openQueues().find(handle);
    return found == openQueues().end() ? nullptr : found->second;
}

TdqStatus Queue::change(const std::function<TdqStatus()>& work) {
    tdb::FileLock lock(database_);
    if (lock) TAMREL_TRY_CODE(work());
    return lock && lock.release() == kTdbOk ? kTdqOk : statusOfEngineError(database_.engineError());
}

TdqStatus Queue::inspect(const std::function<TdqStatus()>& work) {
    const tdb::ReadLock lock(database_);
    return lock ? work() : statusOfEngineError(database_.engineError());
}

TdqStatus Queue::newId(Le32& id) {
    // A converted job keeps its id, which the file has not given out.
    for (;;) {
        const std::int32_t candidate = database_.uniqueId();
        if (candidate < 0) return statusOfEngineError(database_.engineError());
        const TdqStatus found = jobs.findKey(idKey(static_cast<std::uint32_t>(candidate)));
        if (found == kTdqOk || candidate == 0) continue;
        if (found == kTdqNotFound) id = static_cast<std::uint32_t>(candidate);
        return renamed(found, kTdqNotFound, kTdqOk);
    }
}

}  // namespace tamrel::tdq
