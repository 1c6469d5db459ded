/*
 * Describes the table of journal events by tying the members of JRNLEVENT to field names, column
 * labels, query kinds and indexes. The definition is built on the first call of journalTable() and
 * shared by all callers. A field refers to its index by the same constant that kIndexes declares
 * it with, so the two lists must agree.
 */
#include "tefjrnl/event.h"

namespace tamrel {
namespace {

// Only the event ID must be unique; events may share any other key.
constexpr tdb::Index kIndexes[] = {
    tdb::unique(kEventById),
    tdb::duplicates(kEventByLevel),
    tdb::duplicates(kEventBySite),
    tdb::duplicates(kEventByTime, kIndexBinary),
    tdb::duplicates(kEventByOrigination),
    tdb::duplicates(kEventByDestination),
    tdb::duplicates(kEventByStamp),
};

}  // namespace

const tdb::TableDefinition<JRNLEVENT>& journalTable() {
    using tdb::field;
    using tdb::kNumberQuery;
    using tdb::kTextQuery;
    // Initialized once, even with several threads, and kept until the program ends, so callers may
    // hold on to the reference.
    static const tdb::TableDefinition<JRNLEVENT> table{
        {.number = kEventById, .name = "JRNL_Event_Table", .label = "Activity Table", .indexes = kIndexes},
        {
            field(&JRNLEVENT::Time, "Time", "Time", kNumberQuery).index(kEventByTime).width(15),
            field(&JRNLEVENT::Event_ID, "Event_ID", "Event ID", kTextQuery).index(kEventById).link().hidden(),
            field(&JRNLEVENT::Type, "Type", "Type", kTextQuery).width(15),
            field(&JRNLEVENT::Status, "Status", "Status", kTextQuery).width(20),
            field(&JRNLEVENT::Level, "Level", "Level", kTextQuery).index(kEventByLevel).width(15),
            field(&JRNLEVENT::Code, "Code", "Code", kNumberQuery),
            field(&JRNLEVENT::Site, "Site", "Site", kTextQuery).index(kEventBySite).hidden(),
            field(&JRNLEVENT::Origination_Site, "Origination_Site", "From", kTextQuery)
                .index(kEventByOrigination),
            field(&JRNLEVENT::Destination_Site, "Destination_Site", "To", kTextQuery)
                .index(kEventByDestination),
            field(&JRNLEVENT::Color_Level, "Color_Level", "Error Level", kTextQuery)
                .as(kFieldColorEnumeration),
            field(&JRNLEVENT::Replication, "Replication", "").index(kEventByStamp).hidden(),
        }};
    return table;
}

}  // namespace tamrel
