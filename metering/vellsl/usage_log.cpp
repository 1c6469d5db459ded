// The writer of the usage log, and its queue.

#include <algorithm>
#include <span>

#include "base/format.h"
#include "requester.h"
#include "session.h"
#include "settings.h"
#include "tautil/dates.h"
#include "vellsl/record_cursor.h"
#include "vellsl/vellsl.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using namespace vellsl;

// Fewer records than this are written only when the caller forces it.
constexpr std::size_t kFullBatch = 5;
constexpr std::int64_t kKilobyte = 1024;

// Keeps the path of the log it was meant for, since another session may be open by the time the
// queue is written.
struct QueuedRecord {
    std::string logPath;
    LogRow row;
    bool isWritten = false;
};

bool isBatching = false;
// In the order of logging. Records that could not be written stay here for a later flush.
std::vector<QueuedRecord> queue;

void describeUse(LogRow& row, const CONTEXT_REC& context) {
    // A request whose context has no record yet takes the time at which its use began.
    if (row.event == LogEvent::kRequest && context.address == 0) row.when = context.since;
    // The duration runs from the start of the use to the time of this record, so when must be set
    // by now.
    if (row.event == LogEvent::kRelease) row.duration = TaUtil_DateTimeDuration(context.since, row.when);
    row.userName = context.userName;
    row.node = context.node;
    // Without a licence the product columns stay empty, and licenseAddress stays 0, which later
    // means no key by licence.
    if (!context.license) return;

    const LICENSE_REC& license = *context.license;
    row.licenseAddress = license.address;
    row.publisher = license.publisher;
    row.product = license.product;
    row.version = license.version;
    row.limit = license.limit;
    row.inUse = license.inUse;
    row.policy = license.policy;
}

/// The engine uses the room again, so the file works like a ring.
void deleteOldestIfTooBig(PSP* log, RecordCursor<LogRow>& records) {
    const METER_CONFIG& config = settings().config;
    // The division drops the remainder: with a limit of 100, a file of 103423 bytes still counts
    // as 100, and one more byte makes it 101.
    if (!config.limitLogSize || DBFILESIZE(log) / kKilobyte <= config.maxLogKilobytes) return;
    // At most one record goes for each one added, so the log stops growing but does not shrink. If
    // the first cannot be removed, the one after it is tried.
    if (records.skip(kLogById, kDbFirst) == Found::kYes && records.remove()) return;
    if (records.skip(kLogById, kDbNext) == Found::kYes) (void)records.remove();
}

void writeBatch(PSP* log, std::span<QueuedRecord> batch) {
    const LsStatus status = underFileLock(log, [&] {
        // One lock serves the whole batch. A record that fails does not stop those behind it.
        for (QueuedRecord& queued : batch) queued.isWritten = appendLogRecord(log, queued.row);
        return kLsSuccess;
    });
    // If the locked work as a whole failed, no record counts as written, whatever its own append
    // reported.
    if (status != kLsSuccess)
        for (QueuedRecord& queued : batch) queued.isWritten = false;
}

/// The records are all for one log.
void flush(std::span<QueuedRecord> batch) {
    const std::string& path = batch.front().logPath;
    // Uses the log that the session already has open if it is the same one, ignoring case.
    if (Session* const session = openSession(); session && equalIgnoringCase(session->logPath, path))
        return writeBatch(session->log, batch);
    // Declared before the log, so it outlives it. If the log cannot be opened, the records stay
    // unwritten and remain queued.
    DbSession engine;
    settings().applyTimeoutTo(engine);
    if (Database log; openOrCopyLog(log, engine, path)) writeBatch(log, batch);
}

}  // namespace

// Takes the row by value, because it fills in the keys, date and time itself.
bool vellsl::appendLogRecord(PSP* log, LogRow row) {
    RecordCursor records(log, kLogTable);
    deleteOldestIfTooBig(log, records);
    const DbRecordNumber number = DBUNIQUEIDGET(log);
    if (number == kDbNoRecord) return false;
    // Eight hexadecimal digits keep text order and number order alike: 26 becomes 0000001A.
    row.id.assignCut(formatText("%s%08lX", row.siteId, number));
    // Licence first, then number: the entries of one licence stand together in the order they were
    // numbered.
    if (row.licenseAddress != 0)
        row.orderedLicenseId.assignCut(formatText("%08lX%08lX", row.licenseAddress, number));
    row.date = TDBDATE::from(row.when.date());
    row.time = row.when.time();
    return records.add(row);
}

// Without a comment nothing is logged, and that is a success. Without a context the record names
// the current user and node instead.
LsStatus LSLOGCOMMENT(const CONTEXT_REC* context, LogEvent event, const char* comment, LsStatus status) {
    if (!comment) return kLsSuccess;
    Session* const session = openSession();
    if (!session) return kLsSystemFailure;

    LogRow row{
        .siteId = settings().siteId, .when = Net_GetServerDateAndTime(), .event = event, .status = status};
    row.comment.assignCut(ansiToOem(comment));
    if (context) {
        describeUse(row, *context);
    } else {
        const Requester requester = Requester::current(session->server);
        row.userName = requester.name;
        row.node = requester.node;
    }

    QueuedRecord record{session->logPath, row};
    // While batching, success means only that the record is queued; whether it reaches the log
    // shows at the flush.
    if (isBatching) {
        queue.push_back(std::move(record));
        return kLsSuccess;
    }
    writeBatch(session->log, {&record, 1});
    return vellsl::statusOf(record.isWritten);
}

LsStatus LSFLUSHCOMMENTS(bool force) {
    // Without force, 1 to 4 records are left waiting. An empty queue passes and ends in success.
    if (!force && !queue.empty() && queue.size() < kFullBatch) return kLsInsufficientUnits;
    // Takes runs of neighbours for the same log. Paths A A B A make three flushes, which keeps the
    // order of logging.
    for (auto first = queue.begin(); first != queue.end();) {
        const auto end = std::find_if(first, queue.end(), [&](const QueuedRecord& queued) {
            return !equalIgnoringCase(queued.logPath, first->logPath);
        });
        flush({first, end});
        first = end;
    }
    std::erase_if(queue, [](const QueuedRecord& queued) { return queued.isWritten; });
    return kLsSuccess;
}

bool LSSETBATCHLOGGING(bool on) {
    // The queue is written before batching ends. Records that fail stay queued until the next
    // flush.
    if (isBatching && !on) LSFLUSHCOMMENTS(true);
    // Gives back the new setting, not the former one.
    return isBatching = on;
}

LsStatus LSFINDLOGENTRY() {
    return kLsSystemFailure;
}

}  // namespace tamrel
