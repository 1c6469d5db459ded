// The records and summaries of the usage log.

#include "base/format.h"
#include "open_files.h"
#include "tablewnd/table_window.h"

namespace tamrel {
namespace {

using namespace vellsm;

/// The engine's own count would include the summaries and the records of the schema.
bool countEntries(PSP* log, std::uint32_t& count) {
    count = 0;
    return RecordCursor(log, kLogTable).walk(kLogById, "", [&](const LogRow&) {
        ++count;
        return true;
    });
}

Found findFirstEntry(RecordCursor<LogRow>& entries, const LICENSE_REC* license, bool backwards) {
    if (!license) return entries.skip(kLogById, backwards ? kDbLast : kDbFirst);
    if (backwards)
        return entries.find(kLogByLicense, formatText("%08lXFFFFFFFF", license->address), kDbLessOrEqual);
    return entries.find(kLogByLicense, formatText("%08lX00000000", license->address), kDbGreaterOrEqual);
}

LsStatus stepThroughLog(LSMHANDLE handle, const LICENSE_REC* license, bool isFirst, bool backwards,
                        LOG_REC* entry) {
    OpenFiles* const files = filesOf(handle);
    if (!files) return kLsSystemFailure;
    RecordCursor entries(files->log, kLogTable);
    const Found found =
        isFirst ? findFirstEntry(entries, license, backwards)
                : entries.skip(license ? kLogByLicense : kLogById, backwards ? kDbPrevious : kDbNext);
    return deliver(found, entries, !license || entries.row().licenseAddress == license->address, entry);
}

template <class Row, class Record>
LsStatus readFromLog(LSMHANDLE handle, const tdb::TableDefinition<Row>& table, DbRecordNumber address,
                     Record* record) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !record || !readInto(*record, files->log, table, address)) return kLsSystemFailure;
    convertProductToAnsi(*record);
    return kLsSuccess;
}

}  // namespace

LsStatus LSMLOGENTRYFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license, bool backwards, LOG_REC* entry,
                              std::uint32_t* recordCount) {
    OpenFiles* const files = filesOf(handle);
    if (files && recordCount && !countEntries(files->log, *recordCount)) return kLsSystemFailure;
    return stepThroughLog(handle, license, true, backwards, entry);
}

LsStatus LSMLOGENTRYFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, bool backwards, LOG_REC* entry) {
    return stepThroughLog(handle, license, false, backwards, entry);
}

LsStatus LSMLOGENTRYREAD(LSMHANDLE handle, DbRecordNumber address, LOG_REC* entry) {
    return readFromLog(handle, kLogTable, address, entry);
}

LsStatus LSMLOGENTRYDELETE(LSMHANDLE handle, const LOG_REC* entry) {
    OpenFiles* const files = filesOf(handle);
    return files && entry ? deleteByKey(files->log, kLogTable, kLogById, entry->id) : kLsSystemFailure;
}

LsStatus LSMLOGENTRYDELETEALL(LSMHANDLE handle, const LOG_REC* entry) {
    return LSMLOGENTRYDELETE(handle, entry);
}

LsStatus LSMLOGSUMMARYREAD(LSMHANDLE handle, DbRecordNumber address, LOGSUM_REC* summary) {
    return readFromLog(handle, kLogSummaryTable, address, summary);
}

LsStatus LSMLOGSUMMARYDELETE(LSMHANDLE handle, const LOGSUM_REC* summary) {
    OpenFiles* const files = filesOf(handle);
    return files && summary ? deleteByKey(files->log, kLogSummaryTable, kSummaryById, summary->id)
                            : kLsSystemFailure;
}

LsStatus LSMLOGGETCURRTBLENTRY(HWND table, LSMHANDLE handle, LOG_REC* entry) {
    const std::optional<RecordAddress> address = TableWindow(table).currentRecord();
    return address ? LSMLOGENTRYREAD(handle, *address, entry) : kLsSystemUnavailable;
}

LsStatus LSMLOGSUMGETCURRTBLENTRY(HWND table, LSMHANDLE handle, LOGSUM_REC* summary) {
    const std::optional<RecordAddress> address = TableWindow(table).currentRecord();
    return address ? LSMLOGSUMMARYREAD(handle, *address, summary) : kLsSystemUnavailable;
}

}  // namespace tamrel
