// TDQ, the job queue of software distribution: jobs with their recipients and actions, packages, and logs, in
// one database that all workstations of a site share. docs/formats/job-queue.md describes the file.
//
// Every call answers kTdqFailed for a handle that is not open, a required pointer that is null, and a text
// that does not fit its field. A callback answers nonzero to go on; it may use the queue, and even close it,
// which ends the walk. A FINDNEXT goes on from the record that was found last, whatever has been added or
// deleted since. A position stays valid as long as its record exists.
#pragma once

#include <cstdint>
#include <string>

#include "base/export.h"
#include "base/path.h"
#include "base/site.h"
#include "tdq/actions.h"
#include "tdq/records.h"

namespace tamrel {

class TransferFile;
struct TEFDB;
struct TDBDATETIME;

/// The handle of an open queue; 0 is none.
using TDQ_QUEUE = std::uint16_t;
using TdqPosition = std::int32_t;

using TdqStatus = int;
constexpr TdqStatus kTdqFailed = -1;
constexpr TdqStatus kTdqOk = 0;
constexpr TdqStatus kTdqNoMemory = 16;
constexpr TdqStatus kTdqCannotAccess = 17;
constexpr TdqStatus kTdqJobNotFound = 18;  ///< Also of a recipient or package.
constexpr TdqStatus kTdqInitFailed = 19;
constexpr TdqStatus kTdqOlderVersion = 20;
constexpr TdqStatus kTdqNewerVersion = 21;
constexpr TdqStatus kTdqNotADatabase = 22;
constexpr TdqStatus kTdqNotFound = 23;  ///< Of a machine, log record or log header.
constexpr TdqStatus kTdqNoHeader = 24;
constexpr TdqStatus kTdqLocked = 25;
constexpr TdqStatus kTdqLocksNotEnforced = 26;
constexpr TdqStatus kTdqDiskFull = 27;
constexpr TdqStatus kTdqWriteProtected = 28;
constexpr TdqStatus kTdqForeignFormat =
    29;  ///< Also a queue of release 1.50, which the converter takes. It has no text.
constexpr TdqStatus kTdqHeaderExists = 30;

/// The queue of the current site.
inline std::string siteQueuePath() {
    return joinPath(Site::dataDirectory(), "TADMIN.TDQ");
}

// The library and the queue.

/// Each user of the library brackets its work with these.
TAMREL_EXPORT TdqStatus TDQINIT();
TAMREL_EXPORT TdqStatus TDQDONE();

/// -1 leaves a setting as it is.
struct TDQ_SETTINGS {
    std::int16_t unused = 0;
    std::int16_t securityLevel = -1;
    std::int16_t lockWaitSeconds = -1;
};
/// Sets up the library's engine session; does nothing before TDQINIT.
TAMREL_EXPORT TdqStatus TDQSETTINGS(const TDQ_SETTINGS* settings);

/// The new queue is closed again, and *queue is 0.
TAMREL_EXPORT TdqStatus TDQCREATEQUEUE(const char* path, TDQ_QUEUE* queue);
TAMREL_EXPORT TdqStatus TDQOPENQUEUE(const char* path, TDQ_QUEUE* queue);
/// For those who may only read the file: every change through the handle fails.
TAMREL_EXPORT TdqStatus TDQOPENQUEUEFORREADING(const char* path, TDQ_QUEUE* queue);
TAMREL_EXPORT TdqStatus TDQCLOSEQUEUE(TDQ_QUEUE queue);

/// These three cut their text to fit `size` with its terminator, and fill the rest with zeros.
TAMREL_EXPORT TdqStatus TDQGETQUEUENAME(TDQ_QUEUE queue, char* buffer, std::uint16_t size);
/// `tag` receives four bytes. Any pointer may be null.
TAMREL_EXPORT TdqStatus TDQGETVERSION(std::uint16_t* version, char* tag, char* banner, std::uint16_t size);
/// kTdqFailed, and the buffer untouched, for a code without a text.
TAMREL_EXPORT TdqStatus TDQGETERRORSTRING(TdqStatus code, char* buffer, std::uint16_t size);

/// The current format needs no such step, so nothing changes.
TAMREL_EXPORT TdqStatus TDQUPDATEHEADERFORMAT(const char* path);
/// The queue's code for the last engine error of a schema handle; kTdqFailed when there was none.
TAMREL_EXPORT TdqStatus GETDBAPIERROR(const TEFDB* handle);
/// These act on an engine handle that the queue never opens, so the position is always -1.
TAMREL_EXPORT TdqStatus TDQRECORDGET(TDQ_QUEUE queue, TdqPosition* position);
TAMREL_EXPORT TdqStatus TDQRECORDSET(TDQ_QUEUE queue, TdqPosition position);

// Jobs.

using TdqJobCallback = int (*)(TDQ_JOB* job, void* user1, void* user2);

TAMREL_EXPORT TdqStatus TDQJOBASSIGNID(TDQ_QUEUE queue, TDQ_JOB* job);
/// Assigns an id when JobID is 0. A failure is the schema layer's status.
TAMREL_EXPORT TdqStatus TDQJOBADD(TDQ_QUEUE queue, TDQ_JOB* job);
TAMREL_EXPORT TdqStatus TDQJOBUPDATE(TDQ_QUEUE queue, TDQ_JOB* job);
TAMREL_EXPORT TdqStatus TDQJOBUPDATEWANERR(TDQ_QUEUE queue, TDQ_JOB* job, std::uint16_t wanStatus,
                                           std::uint16_t wanType);
/// With its recipients, actions, files and logs.
TAMREL_EXPORT TdqStatus TDQJOBDELETE(TDQ_QUEUE queue, const TDQ_JOB* job);
/// By priority, then id; so are the two finds, whose job TDQJOBREAD fetches.
TAMREL_EXPORT TdqStatus TDQJOBENUM(TDQ_QUEUE queue, TdqJobCallback callback, void* user1, void* user2);
TAMREL_EXPORT TdqStatus TDQJOBFINDFIRST(TDQ_QUEUE queue);
TAMREL_EXPORT TdqStatus TDQJOBFINDNEXT(TDQ_QUEUE queue);
TAMREL_EXPORT TdqStatus TDQJOBREAD(TDQ_QUEUE queue, TDQ_JOB* job);
TAMREL_EXPORT TdqStatus TDQJOBRECORDREAD(TDQ_QUEUE queue, TDQ_JOB* job, TdqPosition position,
                                         std::uint16_t* wanStatus, std::uint16_t* wanType);
/// 1 when found, 0 when not. `job` may be null.
TAMREL_EXPORT int TDQFINDJOB(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_JOB* job);

TAMREL_EXPORT TdqStatus TDQFORMATTDBDATETIME(const CalendarDate* date, const TimeOfDay* time,
                                             TDBDATETIME* out);
/// The next time at which a job with this start is due; zero for the frequencies without a period.
TAMREL_EXPORT void TDQFORMATEVENTDATETIME(Frequency frequency, const CalendarDate* date,
                                          const TimeOfDay* time, TDBDATETIME* out);

// Recipients.

using TdqRecipientCallback = int (*)(TDQ_RECIP* recipient, void* user1, void* user2);

/// Fills in the recipient's ids and keys.
TAMREL_EXPORT TdqStatus TDQRECIPADDTOJOB(TDQ_QUEUE queue, const TDQ_JOB* job, TDQ_RECIP* recipient);
TAMREL_EXPORT TdqStatus TDQRECIPUPDATE(TDQ_QUEUE queue, const TDQ_RECIP* recipient);
TAMREL_EXPORT TdqStatus TDQRECIPDELETE(TDQ_QUEUE queue, const TDQ_RECIP* recipient);
TAMREL_EXPORT TdqStatus TDQRECIPDELETEALL(TDQ_QUEUE queue, const TDQ_JOB* job);
/// The job's first recipient of that name. Rewriting it as it is makes it travel to the other sites again.
TAMREL_EXPORT TdqStatus TDQRECIPDELETEBYNAME(TDQ_QUEUE queue, const char* name, const TDQ_JOB* job);
TAMREL_EXPORT TdqStatus TDQRECIPUPDATEBYNAME(TDQ_QUEUE queue, const char* name, const TDQ_JOB* job);
TAMREL_EXPORT TdqStatus TDQRECIPENUM(TDQ_QUEUE queue, const TDQ_JOB* job, TdqRecipientCallback callback,
                                     void* user1, void* user2);
TAMREL_EXPORT TdqStatus TDQRECIPFINDFIRST(TDQ_QUEUE queue, const TDQ_JOB* job, TDQ_RECIP* recipient);
TAMREL_EXPORT TdqStatus TDQRECIPFINDNEXT(TDQ_QUEUE queue, const TDQ_JOB* job, TDQ_RECIP* recipient);
/// 1 when the job has a recipient whose site id is not `site`, else 0.
TAMREL_EXPORT int TDQRECIPFINDFIRSTREMOTE(TDQ_QUEUE queue, const TDQ_JOB* job, const char* site);
/// Converts the recipient's names, to OEM when `toOem` is nonzero and otherwise to ANSI.
TAMREL_EXPORT void RECIPANSIOEM(TDQ_RECIP* recipient, int toOem);

// The jobs that are due.

/// The recipients to look for.
enum : std::uint16_t { kTdqForUser = 1, kTdqForGroups = 2, kTdqForStation = 4, kTdqForServer = 8 };

/// The job's log belongs to header->Nic, which for a job with kJobHeaderPerUser is not the station's address.
using TdqDueJobCallback = int (*)(TDQ_JOB* job, TDQ_RECIP* recipient, TDQ_LOGHEADER* header, void* user1,
                                  void* user2);

/// Offers each job that is due once, by priority and then id, and pumps messages meanwhile. A walk that the
/// callback stops answers kTdqFailed, unless TDQSETSHUTDOWNFLAG was called. `site` may be null.
TAMREL_EXPORT TdqStatus TDQRECIPENUMJOBSEX(TDQ_QUEUE queue, const char* name, const NetAddress* address,
                                           TdqDueJobCallback callback, void* user1, void* user2,
                                           std::uint16_t flags, const char* site);
TAMREL_EXPORT TdqStatus TDQRECIPENUMJOBS_OLD(TDQ_QUEUE queue, const char* name, const NetAddress* address,
                                             TdqDueJobCallback callback, void* user1, void* user2,
                                             std::uint16_t flags, const char* site);
/// For the user, his groups and the station, without a site.
TAMREL_EXPORT TdqStatus TDQRECIPENUMJOBS(TDQ_QUEUE queue, const char* name, const NetAddress* address,
                                         TdqDueJobCallback callback, void* user1, void* user2);
/// Holds until the end of the running, or else the next, enumeration.
TAMREL_EXPORT void TDQSETSHUTDOWNFLAG();

/// -1 while the job's start lies ahead, else 0.
TAMREL_EXPORT int VALIDATEJOBDATETIME(const TDQ_JOB* job);
/// 1 when the job is due. Clears kJobMayRefuse in a job that is forced.
TAMREL_EXPORT int VALIDATEJOB(TDQ_JOB* job, TDQ_LOGHEADER* header);

/// The enumeration's step for one of the user's groups. 0 without a collection, else 1.
struct TDQ_GROUP {
    const char* name = nullptr;
    void* collection = nullptr;
};
TAMREL_EXPORT int RECIPGROUPSIMINCALLBACK(const TDQ_GROUP* group);

// Actions, files and packages. An action's owner is a JobID or a PackageID.

using TdqActionCallback = int (*)(std::uint32_t owner, TDQ_ACTION* action, std::uint32_t zero, void* user1,
                                  void* user2);
using TdqFileCallback = int (*)(std::uint32_t actionId, TdqPosition position, const char* fileName,
                                std::uint16_t subDir, void* user1, void* user2);
using TdqPackageCallback = int (*)(TDQ_PACKAGE* package, void* user1, void* user2);

/// Fills in the ActionID. kTdqFailed for a length that no body has, or a text without its terminator.
TAMREL_EXPORT TdqStatus TDQACTIONADDTOJOB(TDQ_QUEUE queue, std::uint32_t owner, TDQ_ACTION* action,
                                          std::uint16_t sequence);
/// With the files of the copy actions.
TAMREL_EXPORT TdqStatus TDQACTIONDELETEALL(TDQ_QUEUE queue, std::uint32_t owner);
/// In the order of their sequence numbers. A walk that the callback stops is kTdqOk; one that meets an
/// unreadable or malformed action ends there with an error, which the caller must not take for the end.
TAMREL_EXPORT TdqStatus TDQACTIONENUM(TDQ_QUEUE queue, std::uint32_t owner, TdqActionCallback callback,
                                      void* user1, void* user2);
/// These two leave the texts as they are stored, OEM. A *size below the maximum is set to it, and they fail.
TAMREL_EXPORT TdqStatus TDQACTIONFINDFIRST(TDQ_QUEUE queue, std::uint32_t owner, TDQ_ACTION* action,
                                           std::uint32_t* size);
TAMREL_EXPORT TdqStatus TDQACTIONFINDNEXT(TDQ_QUEUE queue, std::uint32_t owner, TDQ_ACTION* action,
                                          std::uint32_t* size);
TAMREL_EXPORT std::uint32_t TDQACTIONGETMAXBUFFERSIZE();
/// 1 when some action names the package, else 0.
TAMREL_EXPORT int TDQFINDPACKACTION(TDQ_QUEUE queue, const char* packageName);

TAMREL_EXPORT TdqStatus TDQFILEADDTOACTION(TDQ_QUEUE queue, std::uint32_t actionId, std::uint16_t subDir,
                                           const char* fileName);
TAMREL_EXPORT TdqStatus TDQFILEDELETEALL(TDQ_QUEUE queue, std::uint32_t actionId);
/// In the order in which they were added.
TAMREL_EXPORT TdqStatus TDQFILEENUM(TDQ_QUEUE queue, std::uint32_t actionId, TdqFileCallback callback,
                                    void* user1, void* user2);

TAMREL_EXPORT TdqStatus TDQPACKAGEASSIGNID(TDQ_QUEUE queue, TDQ_PACKAGE* package);
/// Assigns an id when PackageID is 0. A failure, such as a name that is taken, is the schema layer's status.
TAMREL_EXPORT TdqStatus TDQPACKAGEADD(TDQ_QUEUE queue, TDQ_PACKAGE* package);
TAMREL_EXPORT TdqStatus TDQPACKAGEUPDATE(TDQ_QUEUE queue, const TDQ_PACKAGE* package);
/// With its actions.
TAMREL_EXPORT TdqStatus TDQPACKAGEDELETE(TDQ_QUEUE queue, const TDQ_PACKAGE* package);
TAMREL_EXPORT TdqStatus TDQPACKAGEENUM(TDQ_QUEUE queue, TdqPackageCallback callback, void* user1,
                                       void* user2);
/// 1 when found, 0 when not, kTdqFailed when that cannot be told. The name's case counts; `package` may be
/// null.
TAMREL_EXPORT int TDQFINDPACKAGE(TDQ_QUEUE queue, const char* name, TDQ_PACKAGE* package);

/// What only one of the two layouts has becomes zero, the search flags too.
TAMREL_EXPORT void TDQ_COPY_APPREC_NEWTOOLD(const SWINV_APPREC* current, SearchBlock* old);
TAMREL_EXPORT void TDQ_COPY_APPREC_OLDTONEW(const SearchBlock* old, SWINV_APPREC* current);

// Log records. A record's Job_ID and Nic name its log; the finds answer kTdqNotFound at its ends.

/// Dates and numbers the record, and keeps its header up to date, which it makes if need be.
TAMREL_EXPORT TdqStatus TDQLOGRECORDADD(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
/// The same changes to the record and to the caller's header, with nothing stored.
TAMREL_EXPORT TdqStatus TDQLOGRECORDADDPREP(TDQ_QUEUE queue, TDQ_LOGRECORD* record, TDQ_LOGHEADER* header);
/// The first whose Entry_ID is not below the record's. Each find makes its record the current one.
TAMREL_EXPORT TdqStatus TDQLOGRECORDFINDFIRST(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
TAMREL_EXPORT TdqStatus TDQLOGRECORDFINDNEXT(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
TAMREL_EXPORT TdqStatus TDQLOGRECORDFINDPREV(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
TAMREL_EXPORT TdqStatus TDQLOGRECORDFINDLAST(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
/// FINDFIRST while *first is set, which it clears, and then FINDNEXT. For a record with a Job_ID the first
/// call sets *index to that of the log keys, 11; on any other index nothing is found.
TAMREL_EXPORT TdqStatus TDQLOGRECORDFIND(TDQ_QUEUE queue, TDQ_LOGRECORD* record, std::uint16_t* first,
                                         std::uint16_t* index);
TAMREL_EXPORT TdqStatus TDQLOGRECORDREAD(TDQ_QUEUE queue, TDQ_LOGRECORD* record);
/// The record at a position, if it belongs to the log that `record` names.
TAMREL_EXPORT TdqStatus TDQLOGRECORDREADEX(TDQ_QUEUE queue, TDQ_LOGRECORD* record, TdqPosition position);
TAMREL_EXPORT TdqStatus TDQLOGRECORDIDREAD(TDQ_QUEUE queue, TDQ_LOGRECORD* record, TdqPosition position);
/// Rewrites the current record. Any other is not written, and that is kTdqOk too.
TAMREL_EXPORT TdqStatus TDQLOGRECORDWRITE(TDQ_QUEUE queue, const TDQ_LOGRECORD* record);
/// kTdqNoHeader when there is no such log, kTdqFailed when it has no record of that Entry_ID.
TAMREL_EXPORT TdqStatus TDQLOGRECORDDELETE(TDQ_QUEUE queue, const TDQ_LOGRECORD* record);
TAMREL_EXPORT TdqStatus TDQLOGRECORDDELETEALL(TDQ_QUEUE queue, std::uint32_t jobId, const NetAddress* nic);

// Log headers, named by their Job_ID and Nic. One that is not found is left as the caller gave it.

TAMREL_EXPORT TdqStatus TDQLOGHEADERGET(TDQ_QUEUE queue, TDQ_LOGHEADER* header);
TAMREL_EXPORT TdqStatus TDQLOGHEADERGETID(TDQ_QUEUE queue, TDQ_LOGHEADER* header, TdqPosition* position);
/// The user's header of that site. A new one is stored, made from *header, with a made-up node in its Nic.
TAMREL_EXPORT TdqStatus TDQLOGHEADERGETFORUSER(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_LOGHEADER* header,
                                               const char* userName, const char* site);
/// Adds or updates. A stored Header_ID, and a greater stored Last_ID, are kept and come back in *header.
TAMREL_EXPORT TdqStatus TDQLOGHEADERUPDATE(TDQ_QUEUE queue, TDQ_LOGHEADER* header);
TAMREL_EXPORT TdqStatus TDQLOGHEADERADD(TDQ_QUEUE queue, TDQ_LOGHEADER* header);
/// With its records.
TAMREL_EXPORT TdqStatus TDQLOGHEADERDELETE(TDQ_QUEUE queue, const TDQ_LOGHEADER* header);
/// After the job's last header: kTdqNotFound when it is the queue's last too, else kTdqFailed.
TAMREL_EXPORT TdqStatus TDQLOGHEADERFINDFIRST(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_LOGHEADER* header);
TAMREL_EXPORT TdqStatus TDQLOGHEADERFINDNEXT(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_LOGHEADER* header);
/// The header that was found or read last; copied only when it is of that job.
TAMREL_EXPORT TdqStatus TDQLOGHEADERREAD(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_LOGHEADER* header);
TAMREL_EXPORT TdqStatus TDQLOGHEADERREADEX(TDQ_QUEUE queue, TDQ_LOGHEADER* header, TdqPosition position,
                                           TdqSiteId* site);
TAMREL_EXPORT TdqStatus TDQLOGHEADERRECORDIDREAD(TDQ_QUEUE queue, TDQ_LOGHEADER* header,
                                                 TdqPosition position);
/// Neither takes a lock: the first is TDQLOGHEADERGET, the second tells whether the header exists.
TAMREL_EXPORT TdqStatus TDQLOGHEADERLOCK(TDQ_QUEUE queue, TDQ_LOGHEADER* header);
TAMREL_EXPORT TdqStatus TDQLOGHEADERUNLOCK(TDQ_QUEUE queue, const TDQ_LOGHEADER* header);
TAMREL_EXPORT void TDQLOGHEADERFORMATKEY(TDQ_LOGHEADER* header);

// The summary, and the machines.

enum : std::uint16_t { kTdqSummaryAddJob = 1, kTdqSummaryRemoveJob = 2, kTdqSummaryTotalJobs = 3 };

TAMREL_EXPORT TdqStatus TDQSUMMARYUPDATE(TDQ_QUEUE queue, std::uint16_t what);
/// The number of jobs for kTdqSummaryTotalJobs, else 0.
TAMREL_EXPORT std::int32_t TDQSUMMARYGET(TDQ_QUEUE queue, std::uint16_t what);
/// Sets the number of jobs.
TAMREL_EXPORT TdqStatus TDQSUMMARYDUPLICATE(TDQ_QUEUE queue, const TDQ_SUMMARY* summary);

/// By the machine's Nic.
TAMREL_EXPORT TdqStatus TDQMACHINEGET(TDQ_QUEUE queue, TDQ_MACHINE* machine);
/// Adds or updates, dated now.
TAMREL_EXPORT TdqStatus TDQMACHINEUPDATE(TDQ_QUEUE queue, TDQ_MACHINE* machine);
TAMREL_EXPORT TdqStatus TDQMACHINEFINDFIRST(TDQ_QUEUE queue, TDQ_MACHINE* machine);
TAMREL_EXPORT TdqStatus TDQMACHINEFINDNEXT(TDQ_QUEUE queue, TDQ_MACHINE* machine);
TAMREL_EXPORT TdqStatus TDQMACHINEREAD(TDQ_QUEUE queue, TDQ_MACHINE* machine);

// Log transfer files, and the station's cache of its newest headers. These pass on a TFileStatus.

/// Applies a log transfer file from `site`; doing so again makes no duplicates. The records before an error
/// stay applied.
TAMREL_EXPORT int TDQLOGPROCESSTFILE(TDQ_QUEUE queue, TransferFile* file, const char* site);

/// Names the directory of the cache, DISTRIB.DAT. Without one, the cache calls answer kTFileCannotOpen.
TAMREL_EXPORT int TDQSETDISTRIBDATDIR(TDQ_QUEUE queue, const char* directory);
/// Sets the current site, and drops the entries that are 30 days old or whose job is gone.
TAMREL_EXPORT int TDQDISTRIBCACHEINIT(TDQ_QUEUE queue, const char* site);
TAMREL_EXPORT int TDQDISTRIBCACHELOGHEADER(TDQ_QUEUE queue, const TDQ_LOGHEADER* header);
/// Replaces *header by a newer cached one, or drops one that is not newer. kTdqFailed when there is none.
TAMREL_EXPORT int TDQDISTRIBCACHEGETNEWESTHEADER(TDQ_QUEUE queue, TDQ_LOGHEADER* header);
TAMREL_EXPORT int TDQDISTRIBCACHEDONE(TDQ_QUEUE queue);

// Jobs that travel between sites. A record that is handed back may be null.

/// These two answer the schema layer's status, which is kTdbAddFailed when the key is taken.
TAMREL_EXPORT int TDQJOBADDWANTABLE(TDQ_QUEUE queue, const char* source, std::uint32_t jobId,
                                    const char* destination, TDQ_WANJOB* record);
TAMREL_EXPORT int TDQJOBSETERRINWANTABLE(TDQ_QUEUE queue, const char* source, std::uint32_t jobId,
                                         const char* destination, TDQ_WANJOB* record);
/// 1 when that record, or the first of the source and job, is an error marker; else 0.
TAMREL_EXPORT int TDQJOBCHECKERRINWANTABLE(TDQ_QUEUE queue, const char* source, std::uint32_t jobId,
                                           const char* destination);
TAMREL_EXPORT int TDQJOBCHECKERRINWANTABLEEX(TDQ_QUEUE queue, const char* source, std::uint32_t jobId);
/// Deletes the markers with which the source's records begin. The other arguments are not used.
TAMREL_EXPORT TdqStatus TDQJOBCLEARERRINWANTABLE(TDQ_QUEUE queue, const char* source, std::uint32_t jobId,
                                                 const char* destination, TDQ_WANJOB* record);
TAMREL_EXPORT TdqStatus TDQWANTABLEFINDJOB(TDQ_QUEUE queue, const char* source, std::uint32_t jobId,
                                           const char* destination, TDQ_WANJOB* record);
TAMREL_EXPORT TdqStatus TDQWANFINDFIRST(TDQ_QUEUE queue, std::uint32_t jobId, const char* source,
                                        TDQ_WANJOB* record);
TAMREL_EXPORT TdqStatus TDQWANFINDNEXT(TDQ_QUEUE queue, std::uint32_t jobId, const char* source,
                                       TDQ_WANJOB* record);
TAMREL_EXPORT TdqStatus TDQWANDELETEJOB(TDQ_QUEUE queue, std::uint32_t jobId, const char* source);

/// The caller fills in SourceSite and SourceID; kTdqFailed when that job has arrived before.
TAMREL_EXPORT TdqStatus TDQADDORIGSITETABLE(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_ORIGSITE* record);
TAMREL_EXPORT TdqStatus TDQFINDORIGSITE(TDQ_QUEUE queue, std::uint32_t jobId, TDQ_ORIGSITE* record);
TAMREL_EXPORT TdqStatus TDQFINDORIGSITEJOB(TDQ_QUEUE queue, std::uint32_t sourceId, const char* source,
                                           TDQ_ORIGSITE* record);
TAMREL_EXPORT TdqStatus TDQDELETEORIGSITEJOB(TDQ_QUEUE queue, std::uint32_t jobId);
/// New logs are stamped with the site that made this job, if another one did.
TAMREL_EXPORT void TDQSETPARENTSITEID(TDQ_QUEUE queue, std::uint32_t jobId);

}  // namespace tamrel
