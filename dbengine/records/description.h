#pragma once

#include <span>

#include "dbengine/types.h"
#include "tree/keys.h"

namespace tamrel::dbengine {

/// A caller's record description, without its end entry.
using Description = std::span<DATALIST>;
using ConstDescription = std::span<const DATALIST>;

template <typename Field>
std::span<Field> fieldsOf(Field* description) {
    std::size_t count = 0;
    while (description && description[count].type != kDbFieldEnd) ++count;
    return {description, count};
}

inline bool isKeyed(const DATALIST& field) {
    return field.keyType != kDbKeyNone;
}

/// The bytes of a number or six-byte field; 0 for the other types.
std::size_t fixedSizeOf(const DATALIST& field);

enum class Use { kRead, kWrite };

/// The first fault of the description; lengths count only for writing.
DbStatus checkDescription(ConstDescription fields, const KeyRules& keys, Use use);
std::uint16_t checksumOf(ConstDescription fields);
std::size_t totalLengthOf(ConstDescription fields);

/// The unique key field of `index`: for 0 or -1 the first one, for an index without one the last one.
DATALIST* uniqueFieldOf(Description fields, int index);

}  // namespace tamrel::dbengine
