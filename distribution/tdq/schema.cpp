#include "schema.h"

#include "base/format.h"

namespace tamrel::tdq {

using tdb::duplicates, tdb::field, tdb::unique;
using tdb::kLoginQuery, tdb::kNoQuery, tdb::kNumberQuery, tdb::kTextQuery;

namespace {

// 12 and 14 belong to no table.
constexpr tdb::Index kIndexes[] = {unique(kJobById),
                                   unique(kRecipientById),
                                   duplicates(kRecipientByName),
                                   duplicates(kRecipientByJob),
                                   unique(kFileByKey),
                                   unique(kActionByKey),
                                   unique(kJobByOrder),
                                   unique(kSummaryByKey),
                                   unique(kMachineByAddress),
                                   unique(kHeaderByKey),
                                   unique(kLogByKey),
                                   unique(12),
                                   unique(kPackageById),
                                   unique(14),
                                   unique(kWanJobByKey),
                                   duplicates(kRecipientByStamp),
                                   unique(kOriginByJob),
                                   duplicates(kLogByStamp),
                                   unique(kPackageByName),
                                   duplicates(kHeaderByStamp),
                                   duplicates(kHeaderBySite),
                                   unique(kOriginBySource)};

constexpr tdb::NamedValue kPriorities[] = {{1, "High"}, {2, "Normal"}, {3, "Low"}};
constexpr tdb::NamedValue kFrequencies[] = {
    {0, "Once"},    {1, "Always"},    {2, "Hourly"},    {3, "Daily"},        {4, "Weekly"},   {5, "Biweekly"},
    {6, "Monthly"}, {7, "Bimonthly"}, {8, "Quarterly"}, {9, "Semiannually"}, {10, "Annually"}};
constexpr tdb::NamedValue kSeverities[] = {{1, " "}, {2, "Warning"}, {3, "Critical"}, {4, "Fatal"}};
constexpr tdb::NamedValue kLogTypes[] = {
    {7, " "},        {8, "Copy"},         {9, "Replace"},           {10, "Delete"},        {11, "Edit"},
    {12, "Execute"}, {2, "Job Complete"}, {3, "Job Restart"},       {4, "Undo Complete"},  {5, "Error"},
    {6, "Refused"},  {1, "Job Started"},  {13, "Cleanup Complete"}, {14, "Make Directory"}};

constexpr std::uint32_t kChoiceOperators = kQueryEquality | kQueryContains;
constexpr tdb::ValueList kJobFlagQuery{"QInfo_JobF", kQueryEquality};
constexpr tdb::ValueList kPriorityQuery{"QInfo_JobP", kChoiceOperators, kPriorities};
constexpr tdb::ValueList kFrequencyQuery{"QInfo_JobR", kChoiceOperators, kFrequencies};
constexpr tdb::ValueList kWanErrorQuery{"QInfo_JobWS", kChoiceOperators, kSeverities};
constexpr tdb::ValueList kStateQuery{"QInfo_LoghS", kQueryEquality};
constexpr tdb::ValueList kLogTypeQuery{"QInfo_LogT", kChoiceOperators, kLogTypes};
constexpr tdb::ValueList kSeverityQuery{"QInfo_LogS", kChoiceOperators, kSeverities};

/// The distribution console module formats the custom fields, which it tells apart by these numbers.
constexpr tdb::Callbacks kConsoleModule{"kvd.tnl", "KVD_TefDBFormatData", "KVD_TefDBEvalQuery"};
enum : std::uint16_t { kFormatJobStatus = 1, kFormatState = 5, kFormatComment = 7, kFormatAddress = 8 };

constexpr tdb::TableHead shownTable(std::uint32_t number, const char* name, const char* label,
                                    std::uint32_t group) {
    return {number, name, label, kIndexes, kConsoleModule, group};
}

constexpr tdb::TableHead hiddenTable(std::uint32_t number, const char* name, const char* label) {
    return {.number = number, .name = name, .label = label, .indexes = kIndexes, .allHidden = true};
}

/// A field of a shown table that is neither shown nor queried.
template <class Owner, class Member>
tdb::Field<Owner> unseen(Member Owner::*member, const char* name, const char* label = nullptr) {
    return field(member, name, label, kNoQuery).hidden();
}

}  // namespace

const std::initializer_list<tdb::ValueList> kValueLists = {
    kJobFlagQuery,  kPriorityQuery, kFrequencyQuery, kWanErrorQuery, kStateQuery, kLogTypeQuery,
    kSeverityQuery, kTextQuery,     kNumberQuery,    kLoginQuery,    kNoQuery};

// clang-format off
const tdb::TableDefinition<JobRow> kJobs{
    shownTable(kJobById, "DST_JobInt", "Distribution Job", 5),
    {field(&JobRow::Job_Title, "Job_Title", "Job Title", kTextQuery).width(25).link(),
     field(&JobRow::Status, "Status", "Status", kJobFlagQuery).custom(kFormatJobStatus),
     field(&JobRow::Priority, "Priority", "Priority", kPriorityQuery),
     field(&JobRow::Frequency, "Frequency", "Frequency", kFrequencyQuery),
     field(&JobRow::startDateTime, "StartDateTime", "Start Time", kNumberQuery).width(15),
     unseen(&JobRow::StartDate, "StartDate", "Start Date"),
     unseen(&JobRow::StartTime, "StartTime", "Start Time"),
     field(&JobRow::nextEvent, "NextEvent", "Next Event", kNumberQuery).width(15),
     field(&JobRow::TotalRecips, "TotalRecips", "No. Recips", kNumberQuery),
     field(&JobRow::wanErrorStatus, "WanErrorStat", "Wan Error Status", kWanErrorQuery)
         .as(kFieldColorEnumeration),
     unseen(&JobRow::wanErrorType, "WanErrorType", "Wan Error Type"),
     unseen(&JobRow::JobKey, "JobKey").index(kJobById),
     unseen(&JobRow::JobOrderKey, "JobOrderKey").index(kJobByOrder),
     unseen(&JobRow::JobID, "JobID"),
     unseen(&JobRow::NumRetryOnError, "NumRetryOnError"),
     unseen(&JobRow::NumRetryIfRefused, "NumRetryIfRefused"),
     unseen(&JobRow::SpaceAvail, "SpaceAvail"),
     unseen(&JobRow::Drive, "Drive"),
     unseen(&JobRow::Reserved, "Reserved")}};

const tdb::TableDefinition<RecipientRow> kRecipients{
    hiddenTable(kRecipientById, "DST_RecipInt", "DST_RecipExt"),
    {field(&RecipientRow::RecipKey, "RecipKey", "Recip Key").index(kRecipientById).link(),
     field(&RecipientRow::RecipID, "RecipID", "Recip ID"),
     field(&RecipientRow::JobKey, "JobKey", "Job Key").index(kRecipientByJob),
     field(&RecipientRow::JobID, "JobID", "Job ID"),
     field(&RecipientRow::Recipient, "Recipient").index(kRecipientByName),
     field(&RecipientRow::Object, "Object"),
     field(&RecipientRow::Reserved, "Reserved"),
     field(&RecipientRow::stamp, "SiteReplicate", "Site_Replicate").index(kRecipientByStamp)}};

const tdb::TableDefinition<TDQ_FILE> kFiles{
    hiddenTable(kFileByKey, "DST_FileInt", "DST_FileExt"),
    {field(&TDQ_FILE::FileKey, "FileKey", "Key").index(kFileByKey),
     field(&TDQ_FILE::ActionID, "ActionID", "Action ID"),
     field(&TDQ_FILE::FileName, "FileName", "File Name"),
     field(&TDQ_FILE::SubDir, "SubDir"),
     field(&TDQ_FILE::Reserved, "Reserved")}};

const tdb::TableDefinition<ActionRow> kActions{
    hiddenTable(kActionByKey, "DST_ActionInt", "DST_ActionExt"),
    {field(&ActionRow::key, "ActionKey", "Key").index(kActionByKey),
     field(&ActionRow::owner, "JobID", "Job ID"),
     field(&ActionRow::body, "VARBINARY")}};

const tdb::TableDefinition<TDQ_SUMMARY> kSummary{
    hiddenTable(kSummaryByKey, "DST_SumInt", "DST_SumExt"),
    {field(&TDQ_SUMMARY::SumKey, "SumKey", "Key").index(kSummaryByKey),
     field(&TDQ_SUMMARY::TotalJobs, "TotalJobs", "Total Jobs")}};

const tdb::TableDefinition<TDQ_MACHINE> kMachines{
    hiddenTable(kMachineByAddress, "DST_MachInt", "DST_MachExt"),
    {field(&TDQ_MACHINE::MachKey, "MachKey", "Key").index(kMachineByAddress),
     field(&TDQ_MACHINE::Nic, "Nic"),
     field(&TDQ_MACHINE::User_Name, "User_Name", "User Name"),
     field(&TDQ_MACHINE::UpdateDate, "UpdateDate"),
     field(&TDQ_MACHINE::UpdateTime, "UpdateTime")}};

const tdb::TableDefinition<HeaderRow> kLogHeaders{
    shownTable(kHeaderByKey, "DST_LoghInt", "Distribution Log", 10),
    {field(&HeaderRow::sourceSite, "SourceSiteID", "Site ID", kTextQuery).index(kHeaderBySite),
     field(&HeaderRow::UserName, "UserName", "Last Login Name", kLoginQuery),
     field(&HeaderRow::Nic, "Nic", "Station", kNumberQuery).custom(kFormatAddress).width(17),
     field(&HeaderRow::State, "State", "State", kStateQuery).custom(kFormatState),
     field(&HeaderRow::accessDateTime, "AccessDateTime", "Last Access", kNumberQuery).width(15),
     field(&HeaderRow::completeDateTime, "CompleteDateTime", "Last Complete", kNumberQuery).width(15),
     field(&HeaderRow::NumErrors, "NumErrors", "No. Errors", kNumberQuery),
     field(&HeaderRow::NumRefuses, "NumRefuses", "No. Refuses", kNumberQuery),
     unseen(&HeaderRow::LastDateComplete, "LastDateComplete"),
     unseen(&HeaderRow::LastTimeComplete, "LastTimeComplete"),
     unseen(&HeaderRow::UpdateDate, "UpdateDate"),
     unseen(&HeaderRow::UpdateTime, "UpdateTime"),
     unseen(&HeaderRow::LoghKey, "LoghKey", "Key").index(kHeaderByKey).link(),
     unseen(&HeaderRow::Job_ID, "Job_ID", "JobID"),
     unseen(&HeaderRow::Header_ID, "Header_ID", "HeaderID"),
     unseen(&HeaderRow::Last_ID, "Last_ID", "LastID"),
     unseen(&HeaderRow::TotalEntries, "TotalEntries"),
     unseen(&HeaderRow::stamp, "LogReplicate", "Log_Replicate").index(kHeaderByStamp)}};

const tdb::TableDefinition<LogRow> kLogRecords{
    shownTable(kLogByKey, "DST_LogInt", "Detail Log", 15),
    {field(&LogRow::Comment, "Comment", "Comments", kTextQuery).custom(kFormatComment),
     field(&LogRow::dateTime, "Date_Time", "Date/Time", kNumberQuery).width(15),
     unseen(&LogRow::UpdateDate, "UpdateDate", "Date"),
     unseen(&LogRow::UpdateTime, "UpdateTime", "Time"),
     field(&LogRow::Type, "Type", "Type", kLogTypeQuery).width(13),
     field(&LogRow::Status, "Status", "Errors", kSeverityQuery).as(kFieldColorEnumeration),
     field(&LogRow::Text, "Text", "Text", kTextQuery).width(30),
     field(&LogRow::BackupName, "BackupName", "Backup", kTextQuery),
     unseen(&LogRow::LogKey, "LogKey", "Key").index(kLogByKey).link(),
     unseen(&LogRow::Job_ID, "Job_ID", "JobID"),
     unseen(&LogRow::Entry_ID, "Entry_ID", "EntryID"),
     unseen(&LogRow::Nic, "Nic"),
     unseen(&LogRow::stamp, "LogReplicate", "Log_Replicate").index(kLogByStamp)}};

const tdb::TableDefinition<TDQ_WANJOB> kWanJobs{
    hiddenTable(kWanJobByKey, "DST_WanJobInt", "DST_WanJobExt"),
    {field(&TDQ_WANJOB::Key, "Key").index(kWanJobByKey),
     field(&TDQ_WANJOB::SourceSiteID, "SourceSiteID", "Source Site"),
     field(&TDQ_WANJOB::JobKey, "JobKey", "Job Key"),
     field(&TDQ_WANJOB::DestSiteID, "DestSiteID", "Dest Site"),
     field(&TDQ_WANJOB::JobID, "JobID", "Job ID")}};

const tdb::TableDefinition<TDQ_ORIGSITE> kOrigins{
    hiddenTable(kOriginByJob, "DST_OrigSiteInt", "DST_OrigSiteExt"),
    {field(&TDQ_ORIGSITE::JobKey, "JobKey").index(kOriginByJob),
     field(&TDQ_ORIGSITE::JobID, "JobID"),
     field(&TDQ_ORIGSITE::SiteJobKey, "SiteJobKey").index(kOriginBySource),
     field(&TDQ_ORIGSITE::SourceSite, "SourceSite"),
     field(&TDQ_ORIGSITE::SourceID, "SourceID")}};

const tdb::TableDefinition<TDQ_PACKAGE> kPackages{
    hiddenTable(kPackageByName, "DST_PackInt", "DST_PackExt"),
    {field(&TDQ_PACKAGE::PackageKey, "PackageKey", "Package Key").index(kPackageById),
     field(&TDQ_PACKAGE::PackageID, "PackageID", "Package ID"),
     field(&TDQ_PACKAGE::Name, "Name").index(kPackageByName),
     field(&TDQ_PACKAGE::Comments, "Comments"),
     field(&TDQ_PACKAGE::Reserved, "Reserved")}};
// clang-format on

/// As "%08lx" would write it, but without a format: every log record's keys hold several of these.
std::string idKey(std::uint32_t id) {
    std::string key(8, '0');
    for (auto digit = key.rbegin(); digit != key.rend(); ++digit, id >>= 4)
        *digit = "0123456789abcdef"[id & 0xF];
    return key;
}

std::string logKey(std::uint32_t jobId, const NetAddress& nic) {
    return idKey(jobId) + Net_AddressToText(nic);
}

TDBREPLICATE stampOf(std::string_view site) {
    TDBREPLICATE stamp;
    stamp.site.assignCut(site);
    return stamp;
}

}  // namespace tamrel::tdq
