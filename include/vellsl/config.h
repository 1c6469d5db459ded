// The metering settings and the local licence cache, which share the file TAMETER.CFG.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/export.h"
#include "base/text.h"
#include "tautil/item_list.h"
#include "vellsl/status.h"

namespace tamrel {

inline constexpr std::string_view kMeterConfigFile = "TAMETER.CFG";
constexpr std::uint8_t kMeteringNotSuspended = 255;

/// The stored record. Texts are OEM, and a switch is on when it is not zero.
struct METER_CONFIG {
    FixedText<128> banner;
    Le32 tag;
    Le16 version;
    Le16 crc;
    Le16 meteringEnabled;
    FixedText<255> databasePath;  ///< In lower case.
    Le16 displayProgress;
    Le16 agentHidden;
    FixedText<128> queuedMessage;
    FixedText<128> allInUseMessage;
    FixedText<128> notAuthorizedMessage;
    Le16 limitLogSize;
    Le16 maxLogKilobytes;
    Le16 logAllApplications;
    // A record of the earlier version ends here.
    Le16 displaySystemErrors;
    Le16 keepFilesOpen;
    Le16 authorizationSupport;
    Le16 localCache;
    Le16 rereadConfiguration;
    Le16 uncNames;
    Le16 deadApplicationMinutes;
    Le16 deadWorkstationDetection;
    Le16 deadWorkstationMinutes;
    Le16 reservationSupport;
    Le16 reservationMinutes;
    Le16 createSummary;
    Le16 summaryFrequency;  ///< A SummaryInterval.
    std::array<std::uint8_t, 10> unused{};
    Le16 diagnosis;
    Le16 diagnosisMinutes;
    std::uint8_t suspensionMinute = 0;  ///< Of the server's clock, or kMeteringNotSuspended.
    Le16 lockingTimeoutSeconds;
    Le16 batchLogging;
};
static_assert(sizeof(METER_CONFIG) == 832);

/// One licence in the cache, which is an ItemList of these under tag 0, numbered from 0.
struct LicenseCacheEntry {
    FixedText<128> fileName;
    std::uint8_t zero = 0;
    Le16 checksum;
    LeInt32 licenseAddress;
};
static_assert(sizeof(LicenseCacheEntry) == 135);
constexpr std::uint16_t kLicenseCacheTag = 0;

/// False, with nothing changed, unless the file holds a record whose CRC, tag and version are right. `cache`
/// may be null; it gets all the file's entries, or none if they are incomplete.
TAMREL_EXPORT bool LSCONFIGLOAD(const char* path, METER_CONFIG* config, ItemList* cache);
/// Sets the record's banner, tag, version and CRC, and replaces the file in one step. `cache` may be null.
TAMREL_EXPORT bool LSCONFIGSAVE(const char* path, METER_CONFIG* config, const ItemList* cache);
TAMREL_EXPORT void LSCONFIGGETDEFAULT(METER_CONFIG* config);
/// The defaults of a site, whose licence database lies in its data directory. What callers take when a load
/// fails.
TAMREL_API METER_CONFIG defaultMeterConfig(std::string_view dataDirectory);

/// The working copy steers this process's requests, releases and sweeps, also those made through the
/// management library. It holds the defaults until it is set, so every program sets its own.
TAMREL_EXPORT LsStatus LSCONFIGSET(const METER_CONFIG* config);
TAMREL_EXPORT LsStatus LSCONFIGGET(METER_CONFIG* config);

/// Takes a copy of the list for lookups. A null or empty one gives kLsSystemFailure and no cache.
TAMREL_EXPORT LsStatus LSCACHEINIT(const ItemList* cache);
TAMREL_EXPORT LsStatus LSCACHEDONE();
TAMREL_EXPORT bool LSCACHEENABLED();
/// By the whole path, then the file name, then the directory; kLsNotMetered if none has an entry.
TAMREL_EXPORT LsStatus LSCACHEFIND(const char* programPath, bool useUnc, LicenseCacheEntry* entry);

TAMREL_EXPORT std::uint16_t LSMEMORYGETCRC16(const void* memory, std::uint16_t length);

}  // namespace tamrel
