/*
 * Makes the keys that a stored record should have, and finds an index entry among them.
 * keysOfStored() reads the record through its description and gives one RecordKey for each keyed
 * field; matchOf() then compares by the order of the index.
 */
#include "maintenance/record_keys.h"

#include "records/field_values.h"
#include "records/replicated_records.h"

namespace tamrel::dbengine {

DbResult<std::vector<RecordKey>> keysOfStored(const DATALIST* description, ByteView stored,
                                              const KeyRules& keys, WordOrder order) {
    const ConstDescription given = fieldsOf(description);
    // A copy, because a stamp field is retyped below and the caller's description must stay as it
    // is.
    std::vector<DATALIST> fields(given.begin(), given.end());
    if (DATALIST* stamp = Stamp::findIn(fields)) Stamp::retype(*stamp);
    DB_TRY(checkDescription(fields, keys, Use::kRead));
    Bytes copy = toBytes(stored);
    DB_ASSIGN(const FieldValues values, FieldValues::ofStored(fields, copy, order));
    std::vector<RecordKey> result;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!isKeyed(fields[i])) continue;
        DB_ASSIGN(const Key key, values.keyOf(i, keys));
        result.push_back({fields[i].index, fields[i].unique != kDbDuplicates, toBytes(key.view())});
    }
    return result;
}

// The result points into `expected`, and the caller sets `seen` on it. Until then the same key
// would be found again.
RecordKey* matchOf(std::vector<RecordKey>& expected, const KeyRules& keys, int index, ByteView key) {
    // By order, not by bytes: an update keeps a key that compares equal to the new one.
    for (RecordKey& candidate : expected)
        if (!candidate.seen && candidate.index == index && keys.compareKeys(index, candidate.key, key) == 0)
            return &candidate;
    return nullptr;
}

}  // namespace tamrel::dbengine
