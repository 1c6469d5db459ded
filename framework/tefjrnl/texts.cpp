/*
 * Holds the texts of the levels and of the journal's failures in one table, which
 * JRNLGETLIBINSTANCE() hands to callers.
 */
#include "texts.h"

#include "tefjrnl/journal.h"

namespace tamrel {
namespace tefjrnl {
namespace {

// Levels take the numbers from 100 to 104 and failures use their JournalStatus as number, so no
// status may fall into that range.
constexpr StringEntry kEntries[] = {
    {kFirstLevelText, "Critical"},
    {kFirstLevelText + 1, "Major"},
    {kFirstLevelText + 2, "Minor"},
    {kFirstLevelText + 3, "Information"},
    {kFirstLevelText + 4, "Other"},
    {kJournalCannotOpen, "Unable to open Activity Log file"},
    {kJournalNoMemory, "Not Enough Memory to Complete this Operation"},
    {kJournalCannotAccess, "Unable to access Activity Log file"},
    {kJournalCannotDelete, "Unable to delete selected rows"},
    {kJournalUnknownError, "An Unknown Error Has Occurred"},
    {kJournalSomeNotDeleted, "Some rows could not be deleted"},
};

}  // namespace

const StringTable kTexts{kEntries};

}  // namespace tefjrnl

TnlInstance JRNLGETLIBINSTANCE() {
    return &tefjrnl::kTexts;
}

}  // namespace tamrel
