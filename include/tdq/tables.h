// The job queue's tables, for a caller that works on a schema handle of its own. Users of a TDQ_QUEUE need
// none of this. The `path` arguments are not used: the handle knows its file.
#pragma once

#include "tdq/tdq.h"

namespace tamrel {

/// Each adds one table, or the value lists of all, and answers the schema layer's status.
TAMREL_EXPORT int TDQCREATEJOBTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATERECIPTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEFILETABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEACTIONTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATESUMTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEMACHTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATELOGHTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATELOGTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEWANJOBTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEORIGSITETABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEPACKTABLE(const char* path, TEFDB* handle);
TAMREL_EXPORT int TDQCREATEQUERYINFOTDB(TEFDB* handle);

/// Each opens one table on a new handle, stored in *slot; the job table is selected on `handle` itself.
TAMREL_EXPORT TdqStatus TDQSETJOBTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETRECIPTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETFILETABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETACTIONTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETSUMTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETMACHTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETLOGHTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETLOGTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETWANJOBTABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETORIGSITETABLE(TEFDB* handle, const char* path, TEFDB** slot);
TAMREL_EXPORT TdqStatus TDQSETPACKTABLE(TEFDB* handle, const char* path, TEFDB** slot);

/// 1 when found, 0 when not. The record may be null.
TAMREL_EXPORT int FINDJOB(TEFDB* jobs, std::uint32_t jobId, TDQ_JOB* job);
TAMREL_EXPORT int FINDRECIP(TEFDB* recipients, std::uint32_t recipientId, TDQ_RECIP* recipient);
TAMREL_EXPORT int GETRECIPRECORD(TEFDB* recipients, std::uint32_t recipientId, TDQ_RECIP* recipient);

}  // namespace tamrel
