#include "base/format.h"
#include "steps.h"
#include "tefjrnl/journal.h"

namespace tamrel::site {
namespace {

struct SampleEvent {
    const char* type;
    const char* status;
    LEVEL level;
    std::uint16_t code;
    const char* from;  ///< Null for this site.
    const char* to;
};

constexpr SampleEvent kSampleEvents[] = {
    {"Replication", "Inventory sent", LEVEL::Information, 0, "PAR", "LON"},
    {"Transmission", "Completed", LEVEL::Information, 0, nullptr, "LON"},
    {"Transmission", "Will be retried", LEVEL::Minor, 32, nullptr, "CHI"},
    {"Transmission", "Disk full", LEVEL::Major, 39, "LON", "PAR"},
    {"Connection", "Server not found", LEVEL::Critical, 53, nullptr, "CHI"},
};

Status check(JournalStatus status) {
    if (status == kJournalOk) return {};
    return {Error::kWriteFault, formatText("%s: error %d", kJournalFileName, status)};
}

}  // namespace

Status createJournal() {
    return check(JRNL().DBOPEN());
}

Status addSampleEvents() {
    JRNL journal;
    for (const SampleEvent& event : kSampleEvents)
        TAMREL_TRY(check(journal.DBEVENTADD(nullptr, event.type, event.status, event.level, event.code,
                                            event.from, event.to)));
    return {};
}

}  // namespace tamrel::site
