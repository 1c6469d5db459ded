#pragma once

// The journal's stored record. See docs/formats/journal.md.

#include <cstdint>

#include "base/export.h"
#include "tefdb/definition.h"

namespace tamrel {

constexpr const char* kJournalFileName = "tadmin.act";

enum JournalIndex : std::uint32_t {
    kEventById = 1,
    kEventByLevel,
    kEventBySite,
    kEventByTime,
    kEventByOrigination,
    kEventByDestination,
    kEventByStamp,
};

/// The colour level of an event that is also reported to TEFERR1.
constexpr std::uint8_t kCriticalErrorColor = 100;

/// Its texts are OEM.
struct JRNLEVENT {
    FixedText<20> Event_ID;
    FixedText<257> Type;
    FixedText<257> Status;
    FixedText<33> Level;
    Le16 Code;
    FixedText<4> Site;  ///< Of the console that wrote it.
    TDBDATETIME Time;
    FixedText<4> Origination_Site;
    FixedText<4> Destination_Site;
    std::uint8_t Color_Level = 0;
    TDBREPLICATE Replication;
};
static_assert(sizeof(JRNLEVENT) == 602);

TAMREL_API const tdb::TableDefinition<JRNLEVENT>& journalTable();

}  // namespace tamrel
