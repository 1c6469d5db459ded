// The records of the job queue, exactly as they are exchanged with callers and written into transfer files.
// Their texts are ANSI; the queue converts to OEM what it stores. It also fills in every key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"
#include "tautil/dates.h"
#include "velkrnl/calendar.h"
#include "velnet/object.h"

namespace tamrel {

/// Three characters; empty for the own site.
using TdqSiteId = FixedText<4>;

// Jobs.

enum class JobPriority : std::uint8_t { kHigh = 1, kNormal = 2, kLow = 3 };

/// The bits of TDQ_JOB::Status.
enum JobFlag : std::uint32_t {
    kJobMayRefuse = 0x0000'0004,
    kJobKeepBackups = 0x0000'0008,
    kJobRetryOnError = 0x0000'0010,
    kJobRetryIfRefused = 0x0000'0020,
    kJobResetAfter = 0x0000'0040,
    kJobRestartWindows = 0x0000'0080,  ///< With kJobResetAfter.
    kJobReboot = 0x0000'0100,          ///< With kJobResetAfter.
    kJobForce = 0x0000'0200,           ///< Once the refusals are used up.
    kJobCheckSpace = 0x0000'0400,
    kJobUndoOnError = 0x0000'0800,
    kJobDeleteUndoneRecords = 0x0000'1000,
    kJobHeaderPerUser = 0x0000'4000,  ///< One log for each user instead of each station.
    kJobLocalHandling = 0x0004'0000,  ///< The executor's own, never stored.
    kJobHeld = 0x8000'0000,
};

/// As a retry limit.
constexpr std::uint8_t kJobUnlimitedRetries = 99;

struct TDQ_JOB {
    FixedText<9> JobKey;
    FixedText<10> JobOrderKey;
    Le32 JobID;
    Le32 Status;
    CalendarDate StartDate;
    TimeOfDay StartTime;
    JobPriority Priority{};
    tamrel::Frequency Frequency{};
    FixedText<65> Job_Title;
    std::uint8_t NumRetryOnError = 0;
    std::uint8_t NumRetryIfRefused = 0;
    Le32 SpaceAvail;         ///< In KB.
    std::uint8_t Drive = 0;  ///< For the space check; 1 is A.
    Le32 TotalRecips;        ///< Kept by the caller.
    std::uint8_t Reserved[4] = {};

    bool has(JobFlag flag) const { return (Status & flag) != 0; }
    Timestamp start() const { return Timestamp::join(StartDate, StartTime); }
};
static_assert(sizeof(TDQ_JOB) == 115);

struct TDQ_RECIP {
    /// The site id lies in the tail of the object's server name, which therefore has to be this short.
    static constexpr std::size_t kMaxServerLength = 60;

    FixedText<9> RecipKey;
    Le32 RecipID;
    FixedText<9> JobKey;
    Le32 JobID;
    FixedText<65> Recipient;  ///< The object's text, in the case in which the enumeration looks for it.
    TSO_OBJECT Object;
    std::uint8_t Reserved[4] = {};

    /// Empty for a recipient of the own site.
    std::string_view siteId() const {
        return fieldText({Object.server.chars + kMaxServerLength + 1, TdqSiteId::kMaxLength});
    }
    /// Call it after filling in the object. False when the id is too long.
    [[nodiscard]] bool setSiteId(std::string_view id) {
        return storeText({Object.server.chars + kMaxServerLength + 1, sizeof(TdqSiteId)}, id);
    }
};
static_assert(sizeof(TDQ_RECIP) == 258);

/// One source pattern of a copy action.
struct TDQ_FILE {
    FixedText<17> FileKey;
    Le32 ActionID;
    FixedText<251> FileName;
    Le16 SubDir;  ///< Nonzero includes the subdirectories.
    std::uint8_t Reserved[4] = {};
};
static_assert(sizeof(TDQ_FILE) == 278);

/// A named set of actions, which are stored under its PackageID.
struct TDQ_PACKAGE {
    FixedText<9> PackageKey;
    Le32 PackageID;
    FixedText<31> Name;
    FixedText<251> Comments;
    std::uint8_t Reserved[4] = {};
};
static_assert(sizeof(TDQ_PACKAGE) == 299);

// Logs.

enum class LogType : std::uint8_t {
    kJobStarted = 1,
    kJobComplete,
    kJobRestart,
    kUndoComplete,
    kError,
    kRefused,
    kGeneral,
    kCopy,
    kReplace,
    kDelete,
    kEdit,
    kExecute,
    kCleanupComplete,
    kMakeDirectory,
};

/// Of a log record, and of a job's WAN error.
enum class LogSeverity : std::uint8_t { kNormal = 1, kWarning, kCritical, kFatal };

/// The bits of TDQ_LOGRECORD::Comment.
enum LogFlag : std::uint32_t {
    kLogHasBackup = 0x01,   ///< Text is the file, BackupName the backup's extension.
    kLogBackupGone = 0x02,  ///< An undo missed it, or a cleanup deleted it.
    kLogUndone = 0x04,
    kLogMarkedForCleanup = 0x08,
    kLogMarkedForUndo = 0x10,
    kLogFingerprint = 0xFFFF'FF00,  ///< The executor's digest of the file as the step left it, or 0.
};

struct TDQ_LOGRECORD {
    FixedText<38> LogKey;
    Le32 Job_ID;
    Le32 Entry_ID;  ///< Counts from 1 within the job and station.
    NetAddress Nic;
    CalendarDate UpdateDate;
    TimeOfDay UpdateTime;
    LogType Type{};
    Le32 Comment;
    LogSeverity Status{};
    FixedText<251> Text;
    FixedText<17> BackupName;

    bool has(LogFlag flag) const { return (Comment & flag) != 0; }
    Timestamp updated() const { return Timestamp::join(UpdateDate, UpdateTime); }
};
static_assert(sizeof(TDQ_LOGRECORD) == 352);

/// The bits of TDQ_LOGHEADER::State.
enum LogState : std::uint8_t {
    kStateUndoRequested = 0x01,
    kStateCleanupRequested = 0x02,
    kStateInProgress = 0x04,
    kStateRestarted = 0x08,
};

/// Sums up a job's log of one station, or of one user.
struct TDQ_LOGHEADER {
    FixedText<30> LoghKey;
    Le32 Job_ID;
    NetAddress Nic;  ///< Made up in a user's header. The header's log records carry the same address.
    Le32 Header_ID;
    FixedText<65> UserName;
    std::uint8_t State = 0;
    Le32 Last_ID;  ///< The highest Entry_ID given out.
    CalendarDate LastDateComplete;
    TimeOfDay LastTimeComplete;
    CalendarDate UpdateDate;
    TimeOfDay UpdateTime;
    Le16 NumErrors;   ///< Since the last completion or restart.
    Le16 NumRefuses;  ///< Likewise.
    Le32 TotalEntries;

    bool has(LogState state) const { return (State & state) != 0; }
    bool hasCompleted() const { return LastDateComplete.year != 0; }
    Timestamp completed() const { return Timestamp::join(LastDateComplete, LastTimeComplete); }
    Timestamp updated() const { return Timestamp::join(UpdateDate, UpdateTime); }
};
static_assert(sizeof(TDQ_LOGHEADER) == 154);

/// The record types and subtypes of a log transfer file.
enum : std::uint16_t { kTransferLogHeader = 3, kTransferLogRecord = 4 };
enum : std::uint16_t {
    kTransferAsQueued = 0,  ///< A copy of what the queue held.
    kTransferChanged = 1,   ///< Added or rewritten by the station.
    kTransferDeleted = 2,
};

struct TDQ_SUMMARY {
    FixedText<65> SumKey;
    Le32 TotalJobs;
};
static_assert(sizeof(TDQ_SUMMARY) == 69);

struct TDQ_MACHINE {
    FixedText<22> MachKey;
    NetAddress Nic;
    FixedText<65> User_Name;
    CalendarDate UpdateDate;
    TimeOfDay UpdateTime;
};
static_assert(sizeof(TDQ_MACHINE) == 119);

// Jobs that travel between sites.

/// A job was sent from one site to another. In an error marker both site fields hold "ERR".
struct TDQ_WANJOB {
    FixedText<15> Key;
    TdqSiteId SourceSiteID;
    FixedText<9> JobKey;
    TdqSiteId DestSiteID;
    Le32 JobID;
};
static_assert(sizeof(TDQ_WANJOB) == 36);

/// The local job JobID was made at SourceSite, where it is known as SourceID.
struct TDQ_ORIGSITE {
    FixedText<9> JobKey;
    Le32 JobID;
    FixedText<12> SiteJobKey;
    TdqSiteId SourceSite;
    Le32 SourceID;
};
static_assert(sizeof(TDQ_ORIGSITE) == 33);

}  // namespace tamrel
