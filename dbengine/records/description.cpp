#include "records/description.h"

namespace tamrel::dbengine {
namespace {

constexpr std::uint16_t kMaxFieldLength = 0x7A00;

bool hasKnownType(const DATALIST& field) {
    return fixedSizeOf(field) != 0 || field.type == kDbFieldString || field.type == kDbFieldBinary ||
           field.type == kDbFieldSegmentedKey;
}

bool stringFits(const DATALIST& field) {
    const auto* text = static_cast<const char*>(field.value);
    return !text || text[0] == '\0' || std::find(text, text + field.length, '\0') != text + field.length;
}

DbStatus checkField(const DATALIST& field, const KeyRules& keys, Use use) {
    if (!hasKnownType(field)) return kDbBadFieldType;
    if (field.index <= kDbLastUserIndex && !keys.suits(field.index, field.keyType)) return kDbBadKeyType;
    if (field.unique != kDbUnique && field.unique != kDbDuplicates && field.unique != kDbNotIndexed)
        return kDbBadUniqueFlag;
    if (use == Use::kWrite) {
        if (field.length > kMaxFieldLength) return kDbBadFieldLength;
        if (field.type == kDbFieldString && !stringFits(field)) return kDbValueTooLong;
    }
    return field.index <= kDbLastUserIndex ? kDbOk : kDbBadIndexNumber;
}

}  // namespace

std::size_t fixedSizeOf(const DATALIST& field) {
    switch (field.type) {
    case kDbFieldShort:
    case kDbFieldInt:
    case kDbFieldUnsigned: return 2;
    case kDbFieldLong: return 4;
    case kDbFieldSixBytes: return 6;
    default: return 0;
    }
}

DbStatus checkDescription(ConstDescription fields, const KeyRules& keys, Use use) {
    for (const DATALIST& field : fields) DB_TRY(checkField(field, keys, use));
    return kDbOk;
}

std::uint16_t checksumOf(ConstDescription fields) {
    std::uint16_t sum = 0;
    for (const DATALIST& field : fields)
        for (const int byte : {int{field.type}, int{field.keyType}, int{field.unique}, int{field.index}})
            sum = static_cast<std::uint16_t>((sum + (byte & 0xFF)) * 2);
    return sum;
}

std::size_t totalLengthOf(ConstDescription fields) {
    std::size_t total = 0;
    for (const DATALIST& field : fields) total += field.length;
    return total;
}

DATALIST* uniqueFieldOf(Description fields, int index) {
    DATALIST* last = nullptr;
    for (DATALIST& field : fields) {
        if (field.unique != kDbUnique || field.length == 0 || !field.value) continue;
        if (index == 0 || index == -1 || index == field.index) return &field;
        last = &field;
    }
    return last;
}

}  // namespace tamrel::dbengine
