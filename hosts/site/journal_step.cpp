/*
 * Makes the event journal and adds sample events to it. Each call to the journal answers with its
 * own status, which check turns into a Status with a readable message, so that the first failure
 * ends the step.
 */
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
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

// Failures are all reported as kWriteFault; the journal's number survives only in the message.
Status check(JournalStatus status) {
    if (status == kJournalOk) return {};
    // The journal's own texts, as its window shows them.
    const JournalStatus shown = status == kJournalNoSettings ? kJournalCannotOpen : status;
    // Statuses below kJournalCannotOpen are not looked up, and so are shown by number alone.
    const std::string_view text =
        shown >= kJournalCannotOpen ? (*JRNLGETLIBINSTANCE())[static_cast<std::uint16_t>(shown)] : "";
    if (text.empty()) return {Error::kWriteFault, formatText("%s: error %d", kJournalFileName, status)};
    return {Error::kWriteFault, formatText("%s: %s (%d)", kJournalFileName, text, status)};
}

}  // namespace

Status createJournal() {
    TAMREL_TRY(createIfMissing(joinPath(Site::dataDirectory(), kJournalFileName),
                               [] { return check(JRNL().DBOPEN()); }));
    return check(JRNL().DBOPEN());  // Which also records the journal's settings of a site made before.
}

Status addSampleEvents() {
    JRNL journal;
    for (const SampleEvent& event : kSampleEvents)
        TAMREL_TRY(check(journal.DBEVENTADD(nullptr, event.type, event.status, event.level, event.code,
                                            event.from, event.to)));
    return {};
}

}  // namespace tamrel::site
