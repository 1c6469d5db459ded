// The tables of a queue. A row is the callers' record, with OEM texts, and what only the table has.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tdq/actions.h"
#include "tdq/records.h"
#include "tefdb/definition.h"

namespace tamrel::tdq {

/// A table's number is that of its primary index.
enum : std::uint32_t {
    kJobById = 1,
    kRecipientById = 2,
    kRecipientByName = 3,
    kRecipientByJob = 4,
    kFileByKey = 5,
    kActionByKey = 6,
    kJobByOrder = 7,
    kSummaryByKey = 8,
    kMachineByAddress = 9,
    kHeaderByKey = 10,
    kLogByKey = 11,
    kPackageById = 13,
    kWanJobByKey = 15,
    kRecipientByStamp = 16,
    kOriginByJob = 17,
    kLogByStamp = 18,
    kPackageByName = 19,
    kHeaderByStamp = 20,
    kHeaderBySite = 21,
    kOriginBySource = 22,
};

struct JobRow : TDQ_JOB {
    TDBDATETIME startDateTime, nextEvent;
    Le16 wanErrorStatus = static_cast<std::uint16_t>(LogSeverity::kNormal);
    Le16 wanErrorType;
};

struct RecipientRow : TDQ_RECIP {
    TDBREPLICATE stamp;
};

struct ActionRow {
    FixedText<17> key;
    Le32 owner;
    tdb::Blob<TDQ_ACTION::kMaxLength> body;
};

struct LogRow : TDQ_LOGRECORD {
    TDBDATETIME dateTime;
    TDBREPLICATE stamp;
};

struct HeaderRow : TDQ_LOGHEADER {
    TdqSiteId sourceSite;
    TDBDATETIME accessDateTime, completeDateTime;
    TDBREPLICATE stamp;
};

extern const tdb::TableDefinition<JobRow> kJobs;
extern const tdb::TableDefinition<RecipientRow> kRecipients;
extern const tdb::TableDefinition<TDQ_FILE> kFiles;
extern const tdb::TableDefinition<ActionRow> kActions;
extern const tdb::TableDefinition<TDQ_SUMMARY> kSummary;
extern const tdb::TableDefinition<TDQ_MACHINE> kMachines;
extern const tdb::TableDefinition<HeaderRow> kLogHeaders;
extern const tdb::TableDefinition<LogRow> kLogRecords;
extern const tdb::TableDefinition<TDQ_WANJOB> kWanJobs;
extern const tdb::TableDefinition<TDQ_ORIGSITE> kOrigins;
extern const tdb::TableDefinition<TDQ_PACKAGE> kPackages;
extern const std::initializer_list<tdb::ValueList> kValueLists;

/// Eight lower-case hexadecimal digits, of which all keys are made.
std::string idKey(std::uint32_t id);
/// The key of a log's header, with which the keys of its records begin.
std::string logKey(std::uint32_t jobId, const NetAddress& nic);

/// The replication stamp of a new record of that site.
TDBREPLICATE stampOf(std::string_view site);

}  // namespace tamrel::tdq
