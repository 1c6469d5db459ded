// The keys that a stored record gives under its description, which the check and the rebuild compare with
// the keys that the indexes hold.
#pragma once

#include <vector>

#include "handle/connection.h"

namespace tamrel::dbengine {

/// One key that a record should have.
struct RecordKey {
    int index = 0;
    bool unique = false;
    Bytes key;  ///< In the file's word order.
    bool seen = false;
};

/// The keys that adding the stored record under `description` would make, as the record interface makes
/// them. kDbBadChecksum or kDbOtherDescription if the record cannot be read under it; any other failure
/// concerns the description or the file's indexes, as the segments that a caller has not given.
DbResult<std::vector<RecordKey>> keysOfStored(const DATALIST* description, ByteView stored,
                                              const KeyRules& keys, WordOrder order);

/// Whether keysOfStored() failed because the record is damaged.
constexpr bool isUnreadable(DbStatus status) {
    return status == kDbBadChecksum || status == kDbOtherDescription;
}

/// The first key of `expected` that is the same as this entry of an index and not yet seen, or null.
RecordKey* matchOf(std::vector<RecordKey>& expected, const KeyRules& keys, int index, ByteView key);

}  // namespace tamrel::dbengine
