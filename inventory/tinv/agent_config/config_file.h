// TAINV.CFG, the settings of the inventory agents. See docs/formats/inventory-agents.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "base/text.h"
#include "velkrnl/calendar.h"

namespace tamrel::tinv {

/// OEM.
using AgentLabel = FixedText<31>;

enum class CpuSharing : std::uint8_t { kNone, kShared, kIdleTimeOnly };

/// The words with the names of statements are flags. The initial values are the defaults.
struct AgentConfigHeader {
    static constexpr std::uint16_t kVersion = 0x0200;
    /// In promptedFields, where the property tags come first.
    static constexpr int kFirstCustomFieldBit = 11;

    FixedText<96> banner{"LAN Inventory Agent Configuration File\r\nMade by Tamrel Administrator.\x1A"};
    char tag[4] = {'H', 'L', 'I', 'A'};
    Le16 version = kVersion;
    Le16 checksum;
    Le32 skippedTests = 0x02B08000;  ///< Expansion slots, NDIS, serial number, power management, joysticks.
    CalendarDate fullScanAfter;
    Le16 fullScanDays;
    Le16 scanSeconds = 3;
    Le16 forcesFirstFullScan;
    Le16 runsOnceADay;
    Le16 hidesProgress;
    Le16 avoidsDosShell;
    Le16 controlKeyDisables = 1;
    FixedText<256> databasePath;
    Le16 isEnabled = 1;
    Le16 scansOnceADay;
    CalendarDate promptAfter;
    Le16 promptDays = 90;
    Le32 promptedFields;
    FixedText<161> promptMessage;  ///< OEM.
    FixedText<65> extensions{"COM EXE"};
    Le16 collectsMainOnly = 1;
    Le16 collectsMainAndUnknown;
    std::uint8_t unused[48] = {};
    Le16 avoidsLoadingIpStack;
    Le16 ignoresNetworkNumber;
    Le16 runsHidden;
    Le16 replacesOversizeRecords;
    Le32 skippedVendorTests;
    Le16 usesTransactionFiles;
    Le16 promptsWithoutProgress;
    Le32 skippedWindowsTests;
    Le16 compressesRecords = 1;
    Le16 allowsRoaming = 1;
    CpuSharing cpuSharing = CpuSharing::kIdleTimeOnly;
    Le16 priority = 1;
    Le16 idleTenths = 300;
    AgentLabel customLabels[5] = {{"Custom Field #1"},
                                  {"Custom Field #2"},
                                  {"Custom Field #3"},
                                  {"Custom Field #4"},
                                  {"Custom Field #5"}};
    AgentLabel propertyTagLabels[11] = {{"CPU"},
                                        {"Keyboard"},
                                        {"Mouse"},
                                        {"Primary Monitor"},
                                        {"Secondary Monitor"},
                                        {"Printer"},
                                        {"Modem"},
                                        {"Miscellaneous 1"},
                                        {"Miscellaneous 2"},
                                        {"Miscellaneous 3"},
                                        {"Miscellaneous 4"}};
    Le16 runsMinimized = 1;
};
static_assert(sizeof(AgentConfigHeader) == 1199);

enum class TrackedLocation : std::uint8_t { kBootRoot, kPath, kWindowsDirectory, kSpecific };

/// A file that the agents look for on each workstation. Its texts are OEM.
struct TrackedFileRule {
    FixedText<51> description;
    FixedText<256> fileName;
    TrackedLocation location = TrackedLocation::kBootRoot;
    FixedText<256> specificLocation;
    Le16 includesSubdirectories;
    Le16 capturesContents;
    Le16 retainsVersions;
};
static_assert(sizeof(TrackedFileRule) == 570);

struct AgentConfig {
    static constexpr std::size_t kMostTrackedFiles = 50;

    AgentConfigHeader header;
    std::vector<TrackedFileRule> trackedFiles;
};

/// Nothing unless the bytes are a valid file. Every text of the result is terminated.
std::optional<AgentConfig> parseAgentConfig(ByteView file);
Bytes serializeAgentConfig(const AgentConfig& config);

std::string agentConfigPath();
/// The site's file, or the defaults when that is missing or not valid.
AgentConfig loadAgentConfig();
/// A failure leaves the old file as it was.
Status saveAgentConfig(const AgentConfig& config);

}  // namespace tamrel::tinv
