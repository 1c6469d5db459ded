/*
 * Describes the records of the two database files, field by field, and opens those files. Each
 * definition ties a row struct to the names, labels, indexes and query types of its fields, and
 * one list per file holds the indexes of all its tables. The digit at the end of a column name
 * keeps tables apart, as in License_ID1 and License_ID3. Where a table has a group, it is the bit
 * of that number: suffix 3 goes with 0x08, suffix 7 with 0x80.
 */
#include "vellsl/tables.h"

#include "schema.h"
#include "tefdb/engine_record.h"

namespace tamrel {
namespace {

using namespace vellsl;
using tdb::duplicates, tdb::field, tdb::unique;
using tdb::kLoginQuery, tdb::kNoQuery, tdb::kNumberQuery, tdb::kTextQuery;

constexpr std::uint16_t kOpenFlags = kDbKeepDanglingKeys | kDbRetryLocked | kDbTestLocks;
// The library and its two functions are given as text, so the build does not notice if one of them
// is renamed; the names must agree with what the library exports.
constexpr tdb::Callbacks kCallbacks{"tmet.tnl", "MET_TefDBFormatData", "MET_TefDBEvalQuery"};

// The tables of the licence database share one file, and each refers to this whole list, which is
// also what the engine gets on opening. A unique index admits one record per key, so there is one
// context per identification but there may be many per licence or user. Publisher, product and
// user names compare without regard to case; file names carry no such flag.
constexpr tdb::Index kLicenseIndexes[] = {
    unique(kLicenseById),
    duplicates(kLicenseByPublisher, kIndexStringNoCase),
    duplicates(kLicenseByProduct, kIndexStringNoCase),
    duplicates(kLicenseByFileName),
    unique(kContextById),
    duplicates(kContextByUser, kIndexStringNoCase),
    duplicates(kContextByLicense),
    unique(kContextByIdentification),
    unique(kContextByQueueKey),
    unique(kAuthorizationById),
    duplicates(kAuthorizationByName),
    duplicates(kAuthorizationByLicense),
    unique(kAuthorizationByIdentification),
    unique(kLsInfoById),
    unique(kSuiteRowById),
    duplicates(kSuiteRowByComponent),
    duplicates(kSuiteRowBySuite),
};

// Entries and summaries live in one file, so their indexes share this list. Only the two record
// ids are unique: many entries may have the same time, stamp, user, product or site. kLogByTime is
// compared as bytes, since its key is a timestamp and not text.
constexpr tdb::Index kLogIndexes[] = {
    unique(kLogById),
    duplicates(kLogByUser, kIndexStringNoCase),
    duplicates(kLogByProduct, kIndexStringNoCase),
    duplicates(kLogByLicense),
    duplicates(kLogByStamp),
    duplicates(kLogByTime, kIndexBinary),
    unique(kSummaryById),
    duplicates(kSummaryByProduct, kIndexStringNoCase),
    duplicates(kSummaryByStamp),
    duplicates(kLogBySite, kIndexStringNoCase),
    duplicates(kSummaryBySite, kIndexStringNoCase),
};

}  // namespace

// `inUse` is the stored seat count, which the workstation sweep compares with the contexts and
// corrects. `flags` and `secret` are hidden and have no query type, so they are not offered for
// searches. `policy` is stored as a number and gets its text from kPolicyQuery, where 3 reads
// "Site License"; the four fields at the end take Yes for 1 and No for 0.
const tdb::TableDefinition<LicenseRow> kLicenseTable{
    {.number = kLicenseById,
     .name = "License_License_Table",
     .label = "License Table",
     .indexes = kLicenseIndexes,
     .callbacks = kCallbacks,
     .group = 0x01},
    {
        field(&LicenseRow::id, "License_ID0", "License ID", kTextQuery).index(kLicenseById).link().hidden(),
        field(&LicenseRow::publisher, "Publisher_Name0", "Publisher Name", kTextQuery)
            .index(kLicenseByPublisher),
        field(&LicenseRow::product, "Product_Name0", "Product Name", kTextQuery).index(kLicenseByProduct),
        field(&LicenseRow::version, "Version0", "Version", kTextQuery),
        field(&LicenseRow::fileName, "File_Name0", "File Name", kTextQuery).index(kLicenseByFileName),
        field(&LicenseRow::policy, "License_Policy0", "License Policy", kPolicyQuery),
        field(&LicenseRow::limit, "License_Limit0", "License Limit", kNumberQuery).custom(kMeterFormatLimit),
        field(&LicenseRow::inUse, "Licenses_In_Use0", "Licenses In Use", kNumberQuery),
        field(&LicenseRow::authorizationCount, "Authorization_Count0", "Authorization Count", kNumberQuery),
        field(&LicenseRow::flags, "Flags0", "Flags", kNoQuery).as(kFieldVarBinary).hidden(),
        field(&LicenseRow::holdMinutes, "Hold_Time0", "Hold Time", kNumberQuery),
        field(&LicenseRow::updateInterval, "Update_Interval0", "Update Interval", kNumberQuery).hidden(),
        field(&LicenseRow::secret, "Secret0", "Secret", kNoQuery).hidden(),
        field(&LicenseRow::added, "Date_Time0", "Date Time", kNumberQuery).hidden(),
        field(&LicenseRow::outstandingCount, "Outstanding_Count0", "Outstanding Count", kNumberQuery)
            .hidden(),
        field(&LicenseRow::autobuild, "Autobuild0", "Autobuild", kYesNoQuery).enumeration(),
        field(&LicenseRow::enforce, "Enforce_License0", "Enforce License", kYesNoQuery).enumeration(),
        field(&LicenseRow::logUsage, "Log_Usage0", "Log Usage", kYesNoQuery).enumeration(),
        field(&LicenseRow::allowReservations, "Allow_Reservations0", "Allow Reservations", kYesNoQuery)
            .enumeration(),
    }};

// allHidden covers the whole table, so the fields carry no hidden() of their own. A row names its
// licence twice, by id and by address, but only the id is indexed and linked. The indexes by name
// and by licence allow duplicates, so one name may appear under many licences, while
// `identification` admits one row per value.
const tdb::TableDefinition<AuthorizationRow> kAuthorizationTable{
    {.number = kAuthorizationById,
     .name = "License_Authorization_Table",
     .label = "Authorization Table",
     .indexes = kLicenseIndexes,
     .callbacks = kCallbacks,
     .group = 0x02,
     .allHidden = true},
    {
        field(&AuthorizationRow::id, "Authorization_ID1", "Authorization ID", kTextQuery)
            .index(kAuthorizationById),
        field(&AuthorizationRow::objectType, "Object_Type1", "Object Type", kNumberQuery),
        field(&AuthorizationRow::objectName, "Object_Name1", "Object Name", kTextQuery)
            .index(kAuthorizationByName),
        field(&AuthorizationRow::node, "NIC_Address1", "NIC Address", kTextQuery).custom(kMeterFormatAddress),
        field(&AuthorizationRow::serverName, "Server_Name1", "Server Name", kTextQuery),
        field(&AuthorizationRow::licenseId, "License_ID1", "License ID", kTextQuery)
            .index(kAuthorizationByLicense)
            .link(),
        field(&AuthorizationRow::licenseAddress, "License_Index1", "License Index", kNumberQuery),
        field(&AuthorizationRow::identification, "Identification1", "Identification", kTextQuery)
            .index(kAuthorizationByIdentification),
    }};

// Each row joins one component to one suite. Both ids allow duplicates: a suite with three
// components takes three rows with the same suiteId, and a program in two suites has two rows with
// the same componentId. The two indexes thus answer which suites have a component and what a suite
// contains.
const tdb::TableDefinition<SuiteRow> kSuiteTable{
    {.number = kSuiteRowById,
     .name = "License_Suite_Table",
     .label = "Suite Table",
     .indexes = kLicenseIndexes,
     .callbacks = kCallbacks,
     .group = 0x04,
     .allHidden = true},
    {
        field(&SuiteRow::id, "License_ID2", "License ID", kTextQuery).index(kSuiteRowById),
        field(&SuiteRow::componentId, "Component_ID2", "Component ID", kTextQuery)
            .index(kSuiteRowByComponent)
            .link(),
        field(&SuiteRow::componentAddress, "Component_Index2", "Component Index", kNumberQuery),
        field(&SuiteRow::suiteId, "Suite_ID2", "Suite ID", kTextQuery).index(kSuiteRowBySuite),
        field(&SuiteRow::suiteAddress, "Suite_Index2", "Suite Index", kNumberQuery),
    }};

// Two hidden keys serve searches elsewhere. LSRELEASEALL finds a machine's contexts through
// `identification` by the text of its address, and the reservation sweep finds its own through
// `queueKey` by the letter of the status. If either key were built differently, those searches
// would miss the record. `since` is the moment from which a reservation's hold time is measured,
// so it decides when the sweep drops one.
const tdb::TableDefinition<ContextRow> kContextTable{
    {.number = kContextById,
     .name = "License_Context_Table",
     .label = "Context Table",
     .indexes = kLicenseIndexes,
     .callbacks = kCallbacks,
     .group = 0x08},
    {
        field(&ContextRow::id, "Context_ID3", "Context ID", kTextQuery).index(kContextById).hidden(),
        field(&ContextRow::since, "Date_Time3", "Date Time", kNumberQuery),
        field(&ContextRow::userName, "User_Name3", "Name", kLoginQuery).index(kContextByUser),
        field(&ContextRow::node, "NIC_Address3", "NIC Address", kTextQuery).custom(kMeterFormatAddress),
        field(&ContextRow::licenseId, "License_ID3", "License ID", kTextQuery)
            .index(kContextByLicense)
            .link()
            .hidden(),
        field(&ContextRow::licenseAddress, "License_Index3", "License Index", kNumberQuery).hidden(),
        field(&ContextRow::connection, "Connection3", "Connection", kNumberQuery).hidden(),
        field(&ContextRow::useCount, "Use_Count3", "Use Count", kNumberQuery),
        field(&ContextRow::status, "Status3", "Status", kContextStatusQuery).enumeration(),
        field(&ContextRow::identification, "Identification3", "Identification", kTextQuery)
            .index(kContextByIdentification)
            .hidden(),
        field(&ContextRow::queueKey, "QIdentification3", "QIdentification", kTextQuery)
            .index(kContextByQueueKey)
            .hidden(),
        field(&ContextRow::date, "Context_Date3", "Date", kNumberQuery)
            .custom(kMeterFormatDate)
            .as(kFieldDate),
        field(&ContextRow::time, "Context_Time3", "Time", kNumberQuery)
            .custom(kMeterFormatTime)
            .as(kFieldTime),
        field(&ContextRow::elapsedSince, "Context_Duration3", "Total Time", kNumberQuery)
            .custom(kMeterFormatElapsed),
        field(&ContextRow::publisher, "Context_Publisher3", "Publisher", kTextQuery),
        field(&ContextRow::product, "Context_Product3", "Product", kTextQuery),
        field(&ContextRow::version, "Context_Version3", "Version", kTextQuery),
    }};

// Holds the times by which the sweeps are scheduled; they are separate fields because each sweep
// is claimed by its own. The number and the key are the same as in kOldLsInfoTable. A read that
// ends in kDbOtherDescription makes the schedule look for the earlier record and replace it.
const tdb::TableDefinition<LsInfoRow> kLsInfoTable{
    {.number = kLsInfoById,
     .name = "License_LSInfo_Table",
     .label = "Config Table",
     .indexes = kLicenseIndexes,
     .callbacks = kCallbacks,
     .allHidden = true},
    {
        field(&LsInfoRow::id, "LS_ID6", "LS ID", kTextQuery).index(kLsInfoById),
        field(&LsInfoRow::licenseCount, "License_Count6", "License Count", kNumberQuery),
        field(&LsInfoRow::contextCount, "Context_Count6", "Context Count", kNumberQuery),
        field(&LsInfoRow::lastWorkstationSweep, "WS_Cln_Date_Time6", "WS Cln Date Time", kNumberQuery),
        field(&LsInfoRow::lastReservationSweep, "Res_Cln_Date_Time6", "Res Cln Date Time", kNumberQuery),
    }};

// Serves only to read and delete the earlier record, so it has no label, callbacks or query types.
// It has one cleanup time where the current table has two. The fields describe records that are
// already in files, so they must stay as they are.
const tdb::TableDefinition<OldLsInfoRow> vellsl::kOldLsInfoTable{
    {.number = kLsInfoById, .indexes = kLicenseIndexes},
    {
        field(&OldLsInfoRow::id, "LS_ID").index(kLsInfoById),
        field(&OldLsInfoRow::licenseCount, "License_Count"),
        field(&OldLsInfoRow::contextCount, "Context_Count"),
        field(&OldLsInfoRow::lastCleanup, "Cln_Date_Time"),
    }};

// An entry repeats the publisher, product, version, limit and policy, so it can be read without
// the licence database, which is a separate file and may have changed since. This is the one table
// here whose number is not that of its id index: it is kLogByTime. `event` reads 0 as Request, 1
// as Release and 2 as Update.
const tdb::TableDefinition<LogRow> kLogTable{
    {.number = kLogByTime,
     .name = "License_Log_Table",
     .label = "Metering Log Table",
     .indexes = kLogIndexes,
     .callbacks = kCallbacks,
     .group = 0x80},
    {
        field(&LogRow::id, "Log_ID7", "Log ID", kTextQuery).index(kLogById).link().hidden(),
        field(&LogRow::siteId, "Site_ID7", "Site ID", kTextQuery).index(kLogBySite).declaredLength(33),
        field(&LogRow::when, "Date_Time7", "Date Time", kNumberQuery).index(kLogByTime).width(12),
        field(&LogRow::duration, "Duration7", "Duration", kNumberQuery).custom(kMeterFormatDuration),
        field(&LogRow::userName, "User_Name7", "User Name", kLoginQuery).index(kLogByUser),
        field(&LogRow::node, "Station_Address7", "Station Address", kTextQuery).custom(kMeterFormatAddress),
        field(&LogRow::orderedLicenseId, "Ordered_License_ID7", "Ordered License ID", kTextQuery)
            .index(kLogByLicense)
            .hidden(),
        field(&LogRow::licenseAddress, "License7", "License", kNumberQuery).hidden(),
        field(&LogRow::publisher, "Publisher7", "Publisher", kTextQuery),
        field(&LogRow::product, "Product7", "Product", kTextQuery).index(kLogByProduct),
        field(&LogRow::version, "Version7", "Version", kTextQuery),
        field(&LogRow::event, "Event7", "Event", kEventQuery),
        field(&LogRow::comment, "Comment7", "Comment", kTextQuery),
        field(&LogRow::status, "Status7", "Status", kLogStatusQuery).enumeration().width(25),
        field(&LogRow::limit, "License_Limit7", "License Limit", kNumberQuery).custom(kMeterFormatLimit),
        field(&LogRow::inUse, "Licenses_in_Use7", "Licenses In Use", kNumberQuery),
        field(&LogRow::policy, "License_Policy7", "License Policy", kPolicyQuery),
        field(&LogRow::stamp, "Replication_Field7", "Replication Field", kNoQuery)
            .index(kLogByStamp)
            .hidden(),
        field(&LogRow::date, "Log_Date7", "Date", kNumberQuery).custom(kMeterFormatDate).as(kFieldDate),
        field(&LogRow::time, "Log_Time7", "Time", kNumberQuery).custom(kMeterFormatTime).as(kFieldTime),
    }};

// `interval` tells whether a summary is hourly, daily, weekly or monthly. The column
// Licenses_In_Use8 holds the peak, unlike the similar column of a log entry, which holds a single
// count. Start and end are there as timestamps and again as separate date and time fields, whose
// formats are not those of the log entries.
const tdb::TableDefinition<LogSummaryRow> kLogSummaryTable{
    {.number = kSummaryById,
     .name = "License_LogSum_Table",
     .label = "Metering Log Summary Table",
     .indexes = kLogIndexes,
     .callbacks = kCallbacks,
     .group = 0x100},
    {
        field(&LogSummaryRow::id, "Log_ID8", "Log ID", kTextQuery).index(kSummaryById).link().hidden(),
        field(&LogSummaryRow::siteId, "Site_ID8", "Site ID", kTextQuery).index(kSummaryBySite),
        field(&LogSummaryRow::start, "Start_Date_Time8", "Start Date Time", kNumberQuery),
        field(&LogSummaryRow::end, "End_Date_Time8", "End Date Time", kNumberQuery),
        field(&LogSummaryRow::publisher, "Publisher8", "Publisher", kTextQuery),
        field(&LogSummaryRow::product, "Product8", "Product", kTextQuery).index(kSummaryByProduct),
        field(&LogSummaryRow::version, "Version8", "Version", kTextQuery),
        field(&LogSummaryRow::interval, "Interval_Type8", "Interval Type", kIntervalQuery),
        field(&LogSummaryRow::limit, "License_Limit8", "License Limit", kNumberQuery)
            .custom(kMeterFormatLimit),
        field(&LogSummaryRow::peakInUse, "Licenses_In_Use8", "Peak Licenses Used", kNumberQuery),
        field(&LogSummaryRow::policy, "License_Policy8", "License Policy", kPolicyQuery),
        field(&LogSummaryRow::stamp, "Replication_Field8", "Replication Field", kNoQuery)
            .index(kSummaryByStamp)
            .hidden(),
        field(&LogSummaryRow::startDate, "LogSum_StartDate8", "Start Date", kNumberQuery)
            .custom(kMeterFormatSummaryDate)
            .as(kFieldDate),
        field(&LogSummaryRow::startTime, "LogSum_StartTime8", "Start Time", kNumberQuery)
            .custom(kMeterFormatSummaryTime)
            .as(kFieldTime),
        field(&LogSummaryRow::endDate, "LogSum_EndDate8", "End Date", kNumberQuery)
            .custom(kMeterFormatSummaryDate)
            .as(kFieldDate),
        field(&LogSummaryRow::endTime, "LogSum_EndTime8", "End Time", kNumberQuery)
            .custom(kMeterFormatSummaryTime)
            .as(kFieldTime),
    }};

bool openLicenseDatabase(Database& database, const DbSession& session, const std::string& path) {
    // Built on the first call and kept until the process ends, so later calls reuse it and it
    // stays valid while the file is open.
    static const tdb::EngineIndexes indexes(kLicenseIndexes);
    return database.open(session, path, kOpenFlags, indexes.kind());
}

// openOrCopyLog relies on the false result: it then makes a log and calls this a second time.
bool openUsageLog(Database& database, const DbSession& session, const std::string& path) {
    static const tdb::EngineIndexes indexes(kLogIndexes);
    return database.open(session, path, kOpenFlags, indexes.kind());
}

}  // namespace tamrel
