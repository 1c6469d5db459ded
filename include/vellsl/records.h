// The records of the licence database and the usage log (docs/formats/metering.md).
//
// A ...Row is a stored record, byte for byte, and its texts are OEM. A ..._REC is what the libraries exchange
// with their callers: the row, and members that live in memory only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "dbengine/types.h"
#include "tefdb/types.h"
#include "velkrnl/calendar.h"
#include "vellsl/status.h"
#include "velnet/connection.h"
#include "velnet/object.h"

namespace tamrel {

inline constexpr std::string_view kLicenseDatabaseFile = "TADMIN.LIC";
inline constexpr std::string_view kUsageLogFile = "LICENSE.LOG";
inline constexpr std::string_view kUsageLogTemplateFile = "LICENSE.BIN";

/// The site ID and eight hex digits.
using MeterRecordId = FixedText<12>;

enum class LicensePolicy : std::uint8_t { kConcurrent, kPerUser, kPerMachine, kSite, kSuite };

enum LicenseFlag : std::uint16_t {
    kLicenseAutobuild = 0x01,
    kLicenseEnforced = 0x02,
    kLicenseLogged = 0x04,
    kLicenseReservable = 0x08,
    kLicenseInSuite = 0x20,  ///< Kept by the suite operations of the management library.
    kLicenseSuiteFirst = 0x40,
};

/// The limit of a site licence, shown as "N/A". An enforced concurrent licence with it refuses everyone.
constexpr std::int16_t kNoLicenseLimit = -1;

/// A metered product, or a suite of them.
struct LicenseRow {
    MeterRecordId id;
    FixedText<33> publisher;
    FixedText<33> product;
    FixedText<13> version;
    FixedText<129> fileName;  ///< A path, a bare file name or a directory; see meteredName().
    LicensePolicy policy = LicensePolicy::kConcurrent;
    LeInt16 limit;
    Le16 inUse;  ///< Always the number of the licence's contexts that are not queued.
    Le16 authorizationCount;
    Le16 flags;
    Le16 holdMinutes;
    LeInt32 updateInterval;
    std::array<std::uint8_t, 16> secret{};
    Timestamp added;
    Le32 outstandingCount;
    // Copies of four flags, as columns that can be shown and queried.
    Le16 autobuild;
    Le16 enforce;
    Le16 logUsage;
    Le16 allowReservations;

    bool has(LicenseFlag flag) const { return (flags & flag) != 0; }
    void set(LicenseFlag flag, bool on) {
        flags = static_cast<std::uint16_t>(on ? flags | flag : flags & ~flag);
    }
    void copyFlagsToColumns() {
        autobuild = has(kLicenseAutobuild);
        enforce = has(kLicenseEnforced);
        logUsage = has(kLicenseLogged);
        allowReservations = has(kLicenseReservable);
    }
};
static_assert(sizeof(LicenseRow) == 269);

/// Someone who may use a licence.
struct AuthorizationRow {
    MeterRecordId id;
    Le16 objectType;            ///< A NetObjectType.
    FixedText<201> objectName;  ///< Of a user or group; for a node, who was logged on when it was added.
    NetAddress node;
    FixedText<201> serverName;
    MeterRecordId licenseId;
    LeInt32 licenseAddress;
    FixedText<216> identification;
};
static_assert(sizeof(AuthorizationRow) == 674);

/// One component of one suite.
struct SuiteRow {
    MeterRecordId id;
    MeterRecordId componentId;
    LeInt32 componentAddress;
    MeterRecordId suiteId;
    LeInt32 suiteAddress;
};
static_assert(sizeof(SuiteRow) == 44);

/// A user at a workstation who holds a licence, waits for it or has it reserved.
struct ContextRow {
    MeterRecordId id;
    Timestamp since;
    FixedText<201> userName;
    NetAddress node;
    MeterRecordId licenseId;
    LeInt32 licenseAddress;
    NetConnectionInfo connection;
    Le16 useCount;
    Le32 status;  ///< kLsSuccess (running), kLsOverflow, kLsQueued or kLsReserved.
    FixedText<233> identification;
    FixedText<24> queueKey;
    TDBDATE date;
    TimeOfDay time;
    Timestamp elapsedSince;
    FixedText<33> publisher;
    FixedText<33> product;
    FixedText<13> version;

    bool isQueued() const { return status == kLsQueued; }
};
static_assert(sizeof(ContextRow) == 721);

/// The one record about the licence database itself.
struct LsInfoRow {
    MeterRecordId id;
    Le32 licenseCount;
    Le32 contextCount;
    Timestamp lastWorkstationSweep;
    Timestamp lastReservationSweep;
};
static_assert(sizeof(LsInfoRow) == 32);

enum class LogEvent : std::uint8_t { kRequest, kRelease, kUpdate };

struct LogRow {
    MeterRecordId id;
    FixedText<4> siteId;
    Timestamp when;
    Duration duration;  ///< Of the use that a release ends.
    FixedText<201> userName;
    NetAddress node;
    FixedText<17> orderedLicenseId;
    LeInt32 licenseAddress;
    FixedText<33> publisher;
    FixedText<33> product;
    FixedText<13> version;
    LogEvent event = LogEvent::kRequest;
    FixedText<129> comment;
    Le32 status;
    LeInt16 limit;
    Le16 inUse;
    LicensePolicy policy = LicensePolicy::kConcurrent;
    TDBREPLICATE stamp;
    TDBDATE date;
    TimeOfDay time;
};
static_assert(sizeof(LogRow) == 512);

enum class SummaryInterval : std::uint8_t { kHourly, kDaily, kWeekly, kMonthly };

struct LogSummaryRow {
    MeterRecordId id;
    FixedText<4> siteId;
    Timestamp start;
    Timestamp end;
    FixedText<33> publisher;
    FixedText<33> product;
    FixedText<13> version;
    SummaryInterval interval = SummaryInterval::kHourly;
    LeInt16 limit;
    Le16 peakInUse;
    LicensePolicy policy = LicensePolicy::kConcurrent;
    TDBREPLICATE stamp;
    TDBDATE startDate;
    TimeOfDay startTime;
    TDBDATE endDate;
    TimeOfDay endTime;
};
static_assert(sizeof(LogSummaryRow) == 139);

/// What the console has done to an entry of a licence that it is editing. The libraries ignore it.
enum class EntryState : std::uint16_t { kUnchanged, kToDelete, kToAdd, kAddedAndDropped };

struct AUTH_REC : AuthorizationRow {
    EntryState state = EntryState::kUnchanged;
};

struct SUITE_REC : SuiteRow {
    // Of the component.
    FixedText<33> publisher;
    FixedText<33> product;
    FixedText<13> version;
    EntryState state = EntryState::kUnchanged;
};

struct LICENSE_REC : LicenseRow {
    DbRecordNumber address = 0;
    // The console's, while it edits the licence. The management library leaves both alone.
    std::vector<AUTH_REC> authorizations;
    std::vector<SUITE_REC> components;
};

struct CONTEXT_REC : ContextRow {
    DbRecordNumber address = 0;  ///< 0 until it is stored.
    LICENSE_REC* license = nullptr;
};

struct LOG_REC : LogRow {
    DbRecordNumber address = 0;
};

struct LOGSUM_REC : LogSummaryRow {
    DbRecordNumber address = 0;
};

// In a transfer file a record is its row (a suite's with the component's three texts) and a tail, which is
// written as zeros and ignored when read.
constexpr std::size_t kLicenseTransferSize = 277;
constexpr std::size_t kAuthorizationTransferSize = 680;
constexpr std::size_t kSuiteTransferSize = 129;

}  // namespace tamrel
