#include "log/file_log.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "log/reporting.h"

namespace tamrel::distkit {

DlStatus FileLog::begin(TDQ_LOGHEADER& header) {
    if (context_.headerPosition != 0) return kDlOk;

    TDQ_LOGHEADER& own = *context_.header;
    auto queued = keyOf<TDQ_LOGHEADER>(context_);
    own.Job_ID = queued.Job_ID;
    own.Nic = queued.Nic;
    if (const DlStatus status = TDQLOGHEADERGET(context_.queue, &queued); status == kTdqNotFound)
        queued = own;
    else if (status != kDlOk)
        return status;
    // Either may be ahead: the host's header knows of logs that have not reached the queue yet. Then the
    // queue still shows the requests which those have served, and the records as they were before.
    if (own.Last_ID > queued.Last_ID)
        queued.State &= own.State | ~(kStateUndoRequested | kStateCleanupRequested);
    own.Last_ID = queued.Last_ID = std::max<std::uint32_t>(own.Last_ID, queued.Last_ID);

    if (const DlStatus status = file_.writeRecord(kTransferLogHeader, kTransferAsQueued, bytesOf(queued),
                                                  &context_.headerPosition))
        return status;
    if (queued.has(kStateUndoRequested) || queued.has(kStateCleanupRequested)) copyQueuedRecords();
    header = queued;
    return kDlOk;
}

DlStatus FileLog::ensureBegun() {
    TDQ_LOGHEADER unused;
    return begin(unused);
}

void FileLog::copyQueuedRecords() {
    auto record = keyOf<TDQ_LOGRECORD>(context_);
    DlStatus status = TDQLOGRECORDFINDFIRST(context_.queue, &record);
    while (status == kDlOk) {
        status = append(record, kTransferAsQueued);
        if (status == kDlOk) status = TDQLOGRECORDFINDNEXT(context_.queue, &record);
    }
    // An undo of only the older records would restore backups out of order, so it finds none.
    if (status != kTdqNotFound) context_.firstRecordPosition = context_.lastRecordPosition = 0;
}

DlStatus FileLog::readHeader(TDQ_LOGHEADER& header) {
    if (const DlStatus status = ensureBegun()) return status;
    return readAt(context_.headerPosition, kTransferLogHeader, writableBytesOf(header));
}

DlStatus FileLog::writeHeader(const TDQ_LOGHEADER& header) {
    if (const DlStatus status = ensureBegun()) return status;
    return file_.rewriteRecord(context_.headerPosition, kTransferLogHeader, kTransferChanged,
                               bytesOf(header));
}

DlStatus FileLog::add(TDQ_LOGRECORD& record) {
    if (const DlStatus status = ensureBegun()) return status;
    if (const DlStatus status = TDQLOGRECORDADDPREP(context_.queue, &record, context_.header)) return status;
    // The record matters more than the header, which the next one brings up to date.
    const DlStatus headerStatus = writeHeader(*context_.header);
    if (record.Type <= LogType::kRefused) TDQDISTRIBCACHELOGHEADER(context_.queue, context_.header);
    const DlStatus status = append(record, kTransferChanged);
    return status != kDlOk ? status : headerStatus;
}

DlStatus FileLog::append(const TDQ_LOGRECORD& record, std::uint16_t subtype) {
    if (const DlStatus status =
            file_.writeRecord(kTransferLogRecord, subtype, bytesOf(record), &context_.lastRecordPosition))
        return status;
    if (context_.firstRecordPosition == 0) context_.firstRecordPosition = context_.lastRecordPosition;
    return kDlOk;
}

DlStatus FileLog::readAt(std::uint32_t position, std::uint16_t type, ByteSpan record) {
    const ScopeExit goBack([this, current = file_.position()] { (void)file_.setPosition(current); });
    TFileRecordHeader found;
    if (const DlStatus status = file_.setPosition(position)) return status;
    if (file_.readHeader(found) != kTFileOk || found.type != type || found.length != record.size())
        return kDlFailed;
    return file_.readRecord(found, record);
}

DlStatus FileLog::read(TDQ_LOGRECORD& record) {
    return readAt(file_.position(), kTransferLogRecord, writableBytesOf(record));
}

DlStatus FileLog::rewrite(const TDQ_LOGRECORD& record, std::uint16_t subtype) {
    return file_.rewriteRecord(file_.position(), kTransferLogRecord, subtype, bytesOf(record));
}

DlStatus FileLog::step(Direction direction) {
    if (direction == Direction::kForwards)
        return file_.position() < context_.lastRecordPosition ? DlStatus{file_.skipRecord()} : kTdqNotFound;
    return file_.position() > context_.firstRecordPosition ? DlStatus{file_.previousRecord()} : kTdqNotFound;
}

DlStatus FileLog::readLiving(TDQ_LOGRECORD& record, Direction direction) {
    TFileRecordHeader found;
    while (file_.readHeader(found) == kTFileOk && found.subtype == kTransferDeleted)
        if (const DlStatus status = step(direction)) return status;
    return read(record);
}

DlStatus FileLog::first(TDQ_LOGRECORD& record) {
    if (context_.firstRecordPosition == 0) return kTdqNotFound;
    if (const DlStatus status = file_.setPosition(context_.firstRecordPosition)) return status;
    return readLiving(record, Direction::kForwards);
}

DlStatus FileLog::last(TDQ_LOGRECORD& record) {
    if (context_.lastRecordPosition == 0) return kTdqNotFound;
    if (const DlStatus status = file_.setPosition(context_.lastRecordPosition)) return status;
    return readLiving(record, Direction::kBackwards);
}

DlStatus FileLog::next(TDQ_LOGRECORD& record) {
    if (const DlStatus status = step(Direction::kForwards)) return status;
    return readLiving(record, Direction::kForwards);
}

DlStatus FileLog::previous(TDQ_LOGRECORD& record) {
    if (const DlStatus status = step(Direction::kBackwards)) return status;
    return readLiving(record, Direction::kBackwards);
}

}  // namespace tamrel::distkit
