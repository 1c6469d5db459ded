#include "tdq/tables.h"

#include "queue.h"
#include "schema.h"

namespace tamrel {

using namespace tdq;

namespace {

int addTable(TEFDB* handle, const tdb::TableLayout& table) {
    return handle ? tdb::Database::over(handle).add(table) : kTdqFailed;
}

TdqStatus openTable(TEFDB* handle, const tdb::TableLayout& table, TEFDB** slot) {
    return SCHMOPENTABLE(handle, table.head.number, nullptr, slot) == kTdbOk ? kTdqOk : kTdqFailed;
}

template <class Row, class Record>
int lookUp(TEFDB* handle, const tdb::TableDefinition<Row>& definition, std::uint32_t id, Record* record) {
    if (!handle) return 0;
    tdb::Database database = tdb::Database::over(handle);
    Table<Row> table(database, definition);
    return table.fetch(table.findKey(idKey(id)), record) == kTdqOk;
}

}  // namespace

int TDQCREATEJOBTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kJobs);
}
int TDQCREATERECIPTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kRecipients);
}
int TDQCREATEFILETABLE(const char*, TEFDB* handle) {
    return addTable(handle, kFiles);
}
int TDQCREATEACTIONTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kActions);
}
int TDQCREATESUMTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kSummary);
}
int TDQCREATEMACHTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kMachines);
}
int TDQCREATELOGHTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kLogHeaders);
}
int TDQCREATELOGTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kLogRecords);
}
int TDQCREATEWANJOBTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kWanJobs);
}
int TDQCREATEORIGSITETABLE(const char*, TEFDB* handle) {
    return addTable(handle, kOrigins);
}
int TDQCREATEPACKTABLE(const char*, TEFDB* handle) {
    return addTable(handle, kPackages);
}

int TDQCREATEQUERYINFOTDB(TEFDB* handle) {
    if (!handle) return kTdqFailed;
    tdb::Database database = tdb::Database::over(handle);
    for (const tdb::ValueList& list : kValueLists)
        if (database.add(list) != kTdbOk) return kTdqFailed;
    return kTdqOk;
}

TdqStatus TDQSETJOBTABLE(TEFDB* handle, const char*, TEFDB**) {
    return openTable(handle, kJobs, nullptr);
}
TdqStatus TDQSETRECIPTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kRecipients, slot);
}
TdqStatus TDQSETFILETABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kFiles, slot);
}
TdqStatus TDQSETACTIONTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kActions, slot);
}
TdqStatus TDQSETSUMTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kSummary, slot);
}
TdqStatus TDQSETMACHTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kMachines, slot);
}
TdqStatus TDQSETLOGHTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kLogHeaders, slot);
}
TdqStatus TDQSETLOGTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kLogRecords, slot);
}
TdqStatus TDQSETWANJOBTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kWanJobs, slot);
}
TdqStatus TDQSETORIGSITETABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kOrigins, slot);
}
TdqStatus TDQSETPACKTABLE(TEFDB* handle, const char*, TEFDB** slot) {
    return openTable(handle, kPackages, slot);
}

int FINDJOB(TEFDB* jobs, std::uint32_t jobId, TDQ_JOB* job) {
    return lookUp(jobs, kJobs, jobId, job);
}
int FINDRECIP(TEFDB* recipients, std::uint32_t recipientId, TDQ_RECIP* recipient) {
    return lookUp(recipients, kRecipients, recipientId, recipient);
}
int GETRECIPRECORD(TEFDB* recipients, std::uint32_t recipientId, TDQ_RECIP* recipient) {
    return FINDRECIP(recipients, recipientId, recipient);
}

}  // namespace tamrel
