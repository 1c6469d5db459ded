// Applying the logs that a station wrote into a transfer file.

#include "base/scope_exit.h"
#include "operations.h"
#include "teftfile/transfer_file.h"
#include "window/messages.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr int kRecordsBetweenPumps = 41;

template <class Record>
TFileStatus readChecked(TransferFile& file, Record& record) {
    TFileRecordHeader frame;
    if (const TFileStatus status = file.readRecord(frame, writableBytesOf(record))) return status;
    return frame.length == sizeof record && textsAreTerminated(record) ? kTFileOk : kTFileBadFormat;
}

/// A record that is stored already stays, but for the flags that the station's undo or cleanup has changed.
TdqStatus mergeRecord(Queue& queue, const TDQ_LOGRECORD& record, bool changedByStation) {
    Table<LogRow>& table = queue.logRecords;
    const TdqStatus found = table.findKey(keyOf(record));
    if (found == kTdqNotFound) return storeLogRecord(queue, record);
    TAMREL_TRY_CODE(found);
    LogRow& stored = table.row();
    if (changedByStation && stored.Type == record.Type && stored.Text == toOem(record).Text)
        stored.Comment = record.Comment;
    return table.outcome(table.update());
}

int applyRecord(Queue& queue, TransferFile& file, std::uint16_t subtype) {
    TDQ_LOGRECORD record;
    TAMREL_TRY_CODE(readChecked(file, record));
    return queue.change([&]() -> TdqStatus {
        if (subtype != kTransferDeleted) return mergeRecord(queue, record, subtype == kTransferChanged);
        const TdqStatus status = removeLogRecord(queue, record);
        return status == kTdqNoHeader || status == kTdqNotFound ? kTdqOk : status;
    });
}

int applyHeader(Queue& queue, TransferFile& file) {
    TDQ_LOGHEADER header;
    TAMREL_TRY_CODE(readChecked(file, header));
    queue.originatingSite = originOf(queue, header.Job_ID);
    return queue.change([&] { return storeHeader(queue, header); });
}

int applyFile(Queue& queue, TransferFile& file) {
    file.rewind();
    for (int count = 1; !queue.isClosed(); ++count) {
        TFileRecordHeader frame;
        if (const TFileStatus status = file.readHeader(frame)) return renamed(status, kTFileEnd, kTFileOk);
        switch (frame.type) {
        case kTransferLogHeader: TAMREL_TRY_CODE(applyHeader(queue, file)); break;
        case kTransferLogRecord: TAMREL_TRY_CODE(applyRecord(queue, file, frame.subtype)); break;
        default: TAMREL_TRY_CODE(file.skipRecord());
        }
        if (count % kRecordsBetweenPumps == 0) PumpMessages();
    }
    return kTdqFailed;
}

}  // namespace

int TDQLOGPROCESSTFILE(TDQ_QUEUE handle, TransferFile* file, const char* site) {
    return withQueue(handle, file && isSiteId(site), [&](Queue& queue) {
        const ScopeExit restoreSites(
            [&queue, originating = queue.originatingSite, current = queue.currentSite] {
                queue.originatingSite = originating;
                queue.currentSite = current;
            });
        if (queue.currentSite.empty()) queue.currentSite = textOf(site);
        return applyFile(queue, *file);
    });
}

}  // namespace tamrel
