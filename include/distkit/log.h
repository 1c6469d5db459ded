// The log of a run. Each call goes to the queue, as its TDQ namesake does, or to the context's log transfer
// file, and passes on the status of either.
#pragma once

#include "distkit/context.h"

namespace tamrel {

/// Logs a printf text, cut to the record's 250 characters. With `hasBackup`, `backup` is the backup's path or
/// extension. A record that cannot be written is lost.
TAMREL_EXPORT void _DL_ADDLOGRECORD(DL_CONTEXT* context, LogType type, LogSeverity severity, int hasBackup,
                                    const char* backup, const char* format, ...);
/// `copy`, which may be null, receives the record as it was logged.
TAMREL_EXPORT void _DL_ADDLOGRECORDEX(DL_CONTEXT* context, TDQ_LOGRECORD* copy, LogType type,
                                      LogSeverity severity, int hasBackup, const char* backup,
                                      const char* format, ...);
/// Nonzero when the record passes the mask of DL_SETFEEDBACKFILTERMASK.
TAMREL_EXPORT int OKTOADDFEEDBACK(const TDQ_LOGRECORD* record);

/// The caller fills in Job_ID and Nic.
TAMREL_EXPORT DlStatus DL_LOGHEADERGET(DL_CONTEXT* context, TDQ_LOGHEADER* header);
TAMREL_EXPORT DlStatus DL_LOGHEADERUPDATE(DL_CONTEXT* context, TDQ_LOGHEADER* header);
/// With a transfer file these two do nothing.
TAMREL_EXPORT DlStatus DL_LOGHEADERLOCK(DL_CONTEXT* context, TDQ_LOGHEADER* header);
TAMREL_EXPORT DlStatus DL_LOGHEADERUNLOCK(DL_CONTEXT* context, TDQ_LOGHEADER* header);

TAMREL_EXPORT DlStatus DL_LOGRECORDADD(DL_CONTEXT* context, TDQ_LOGRECORD* record);
/// kTdqNotFound beyond either end.
TAMREL_EXPORT DlStatus DL_LOGRECORDFINDFIRST(DL_CONTEXT* context, TDQ_LOGRECORD* record);
TAMREL_EXPORT DlStatus DL_LOGRECORDFINDLAST(DL_CONTEXT* context, TDQ_LOGRECORD* record);
TAMREL_EXPORT DlStatus DL_LOGRECORDFINDNEXT(DL_CONTEXT* context, TDQ_LOGRECORD* record);
TAMREL_EXPORT DlStatus DL_LOGRECORDFINDPREV(DL_CONTEXT* context, TDQ_LOGRECORD* record);
/// Of the record that was found last.
TAMREL_EXPORT DlStatus DL_LOGRECORDWRITE(DL_CONTEXT* context, const TDQ_LOGRECORD* record);
TAMREL_EXPORT DlStatus DL_LOGRECORDDELETE(DL_CONTEXT* context, const TDQ_LOGRECORD* record);

/// Unless the run has done so, appends the queue's header to the transfer file, or the context's if the queue
/// has none, and hands it back. If it asks for an undo or a cleanup, the queue's records follow it.
TAMREL_EXPORT DlStatus DLTFILE_LOGHEADERCHECK(DL_CONTEXT* context, TDQ_LOGHEADER* header);
/// Reads the file's current record and stays there. kDlFailed when it is no log record.
TAMREL_EXPORT DlStatus DLTFILE_READLOGRECORD(DL_CONTEXT* context, TDQ_LOGRECORD* record);

}  // namespace tamrel
