// What the tables of vellsl/tables.h need besides their fields.
#pragma once

#include "vellsl/tables.h"

namespace tamrel::vellsl {

inline constexpr tdb::NamedValue kPolicyNames[] = {{0, "Concurrent Use"},
                                                   {1, "Licensed per User"},
                                                   {2, "Licensed per Machine"},
                                                   {3, "Site License"},
                                                   {4, "License Suite"}};
inline constexpr tdb::NamedValue kYesNoNames[] = {{1, "Yes"}, {0, "No"}};
inline constexpr tdb::NamedValue kContextStatusNames[] = {
    {kLsSuccess, "Running"}, {kLsQueued, "Queued"}, {kLsReserved, "Reserved"}, {kLsOverflow, "Overflow"}};
inline constexpr tdb::NamedValue kEventNames[] = {{0, "Request"}, {1, "Release"}, {2, "Update"}};
inline constexpr tdb::NamedValue kIntervalNames[] = {
    {0, "Hourly"}, {1, "Daily"}, {2, "Weekly"}, {3, "Monthly"}};

// The policy, context status, event and interval lists can also be searched by part of a name,
// such as "User" for "Licensed per User"; the yes/no and log status lists match by equality only.
constexpr std::uint32_t kNameOperators = kQueryEquality | kQueryContains;
constexpr tdb::ValueList kYesNoQuery{"QInfo_Bool", kQueryEquality, kYesNoNames};
constexpr tdb::ValueList kPolicyQuery{"QInfo_LicP", kNameOperators, kPolicyNames};
constexpr tdb::ValueList kContextStatusQuery{"QInfo_UserS", kNameOperators, kContextStatusNames};
// A logged outcome may be a refusal, so the names come from the library's status texts and not
// from the four context states.
constexpr tdb::ValueList kLogStatusQuery{"QInfo_LogS", kQueryEquality, kLsStatusTexts};
constexpr tdb::ValueList kEventQuery{"QInfo_LogE", kNameOperators, kEventNames};
constexpr tdb::ValueList kIntervalQuery{"QInfo_Inrval", kNameOperators, kIntervalNames};

/// The LSInfo record of the earlier layout, which is only read and deleted.
struct OldLsInfoRow {
    FixedText<9> id;
    Le32 licenseCount;
    Le32 contextCount;
    Timestamp lastCleanup;
};
// The struct has to match the stored record byte for byte: the two counts take 8 of the 23 bytes
// and leave 15 for the id and the time, with no room for padding.
static_assert(sizeof(OldLsInfoRow) == 23);
extern const tdb::TableDefinition<OldLsInfoRow> kOldLsInfoTable;

}  // namespace tamrel::vellsl
