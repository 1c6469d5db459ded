#pragma once

#include "distkit/context.h"
#include "teftfile/transfer_file.h"

namespace tamrel::distkit {

/// A run's log in a transfer file: its header, the queue's records if they are to be undone or cleaned up,
/// and then the run's own. All state is in the context, and the current record is the file's.
class FileLog {
public:
    explicit FileLog(DL_CONTEXT& context) : context_(context), file_(*context.transferFile) {}

    /// Writes the header unless that has been done; only then is `header` filled.
    DlStatus begin(TDQ_LOGHEADER& header);
    DlStatus readHeader(TDQ_LOGHEADER& header);
    DlStatus writeHeader(const TDQ_LOGHEADER& header);

    DlStatus add(TDQ_LOGRECORD& record);
    DlStatus read(TDQ_LOGRECORD& record);
    DlStatus rewrite(const TDQ_LOGRECORD& record, std::uint16_t subtype);

    /// These pass over deleted records.
    DlStatus first(TDQ_LOGRECORD& record);
    DlStatus last(TDQ_LOGRECORD& record);
    DlStatus next(TDQ_LOGRECORD& record);
    DlStatus previous(TDQ_LOGRECORD& record);

private:
    enum class Direction { kForwards, kBackwards };

    DlStatus ensureBegun();
    void copyQueuedRecords();
    DlStatus append(const TDQ_LOGRECORD& record, std::uint16_t subtype);
    DlStatus readAt(std::uint32_t position, std::uint16_t type, ByteSpan record);
    DlStatus step(Direction direction);
    DlStatus readLiving(TDQ_LOGRECORD& record, Direction direction);

    DL_CONTEXT& context_;
    TransferFile& file_;
};

}  // namespace tamrel::distkit
