// The choice between the queue and a log transfer file.
#include <functional>

#include "distkit/log.h"
#include "log/file_log.h"

namespace tamrel {
namespace {

using distkit::FileLog;

template <class Record, class InFile, class InQueue>
DlStatus eitherSink(DL_CONTEXT* context, Record* record, InFile inFile, InQueue inQueue) {
    if (!record) return kDlBadArgument;
    if (!context->logsToFile) return inQueue(context->queue, record);
    FileLog log(*context);
    return std::invoke(inFile, log, *record);
}

/// Makes the record the queue's current one again, which the host may have changed in a notification.
DlStatus findAgain(TDQ_QUEUE queue, const TDQ_LOGRECORD& record) {
    TDQ_LOGRECORD found = record;
    if (const DlStatus status = TDQLOGRECORDFINDFIRST(queue, &found)) return status;
    return found.Entry_ID == record.Entry_ID ? kDlOk : kDlFailed;
}

DlStatus changeRecord(DL_CONTEXT* context, const TDQ_LOGRECORD* record, std::uint16_t subtype,
                      TdqStatus (*inQueue)(TDQ_QUEUE, const TDQ_LOGRECORD*)) {
    if (!record) return kDlBadArgument;
    if (context->logsToFile) return FileLog(*context).rewrite(*record, subtype);
    return findAgain(context->queue, *record) == kDlOk ? inQueue(context->queue, record) : kDlFailed;
}

}  // namespace

DlStatus DL_LOGHEADERGET(DL_CONTEXT* context, TDQ_LOGHEADER* header) {
    return eitherSink(context, header, &FileLog::readHeader, TDQLOGHEADERGET);
}

DlStatus DL_LOGHEADERUPDATE(DL_CONTEXT* context, TDQ_LOGHEADER* header) {
    return eitherSink(context, header, &FileLog::writeHeader, TDQLOGHEADERUPDATE);
}

DlStatus DL_LOGHEADERLOCK(DL_CONTEXT* context, TDQ_LOGHEADER* header) {
    return context->logsToFile ? kDlOk : TDQLOGHEADERLOCK(context->queue, header);
}

DlStatus DL_LOGHEADERUNLOCK(DL_CONTEXT* context, TDQ_LOGHEADER* header) {
    return context->logsToFile ? kDlOk : TDQLOGHEADERUNLOCK(context->queue, header);
}

DlStatus DL_LOGRECORDADD(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return eitherSink(context, record, &FileLog::add, TDQLOGRECORDADD);
}

DlStatus DL_LOGRECORDFINDFIRST(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return eitherSink(context, record, &FileLog::first, TDQLOGRECORDFINDFIRST);
}

DlStatus DL_LOGRECORDFINDLAST(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return eitherSink(context, record, &FileLog::last, TDQLOGRECORDFINDLAST);
}

DlStatus DL_LOGRECORDFINDNEXT(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return eitherSink(context, record, &FileLog::next, TDQLOGRECORDFINDNEXT);
}

DlStatus DL_LOGRECORDFINDPREV(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return eitherSink(context, record, &FileLog::previous, TDQLOGRECORDFINDPREV);
}

DlStatus DL_LOGRECORDWRITE(DL_CONTEXT* context, const TDQ_LOGRECORD* record) {
    return changeRecord(context, record, kTransferChanged, TDQLOGRECORDWRITE);
}

DlStatus DL_LOGRECORDDELETE(DL_CONTEXT* context, const TDQ_LOGRECORD* record) {
    return changeRecord(context, record, kTransferDeleted, TDQLOGRECORDDELETE);
}

DlStatus DLTFILE_LOGHEADERCHECK(DL_CONTEXT* context, TDQ_LOGHEADER* header) {
    return header && context->transferFile ? FileLog(*context).begin(*header) : kDlBadArgument;
}

DlStatus DLTFILE_READLOGRECORD(DL_CONTEXT* context, TDQ_LOGRECORD* record) {
    return record && context->transferFile ? FileLog(*context).read(*record) : kDlBadArgument;
}

}  // namespace tamrel
