#include "record_binding.h"

#include <algorithm>

#include "dbengine/veldb.h"
#include "field_value.h"

namespace tamrel::tefdb {
namespace {

char engineFieldType(std::uint8_t dataType) {
    switch (dataType) {
    case kFieldVarChar:
    case kFieldLongVarChar: return kDbFieldString;
    case kFieldInteger: return kDbFieldLong;
    case kFieldSmallInt: return kDbFieldShort;
    case kFieldSegmentedKey: return kDbFieldSegmentedKey;
    case kFieldReplication: return kDbFieldStamp;
    default: return kDbFieldBinary;  // Float and Double too: the engine has no type for them.
    }
}

/// How many bytes the engine moves for a number, whatever the entry's length; 0 for other types.
std::uint16_t numberWidth(const DATALIST& entry) {
    return entry.type == kDbFieldLong ? 4 : entry.type == kDbFieldShort ? 2 : 0;
}

std::uint16_t engineLength(std::size_t length) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(length, kLongerThanAnyValue));
}

/// Points an entry at its field's whole buffer, or at `spare` if the engine would reach beyond that: the
/// suite has numbers that are declared narrower than their type.
void pointAt(DATALIST& entry, const SCHMFLDINFO& field, std::uint32_t& spare) {
    const ByteSpan buffer = bufferOf(field);
    const std::uint16_t width = numberWidth(entry);
    if (entry.type != kDbFieldSegmentedKey && buffer.size() >= std::max<std::size_t>(width, 1)) {
        entry.value = buffer.data();
        entry.length = engineLength(buffer.size());
        return;
    }
    spare = width > 0 ? static_cast<std::uint32_t>(numberOf(field)) : 0;
    entry.value = &spare;
    entry.length = entry.type == kDbFieldString || entry.type == kDbFieldStamp ? 1 : width;
}

/// Answers how many bytes fitted. The rest of the buffer is cleared.
std::uint32_t fill(const SCHMFLDINFO& field, ByteView value) {
    const ByteSpan buffer = bufferOf(field);
    const std::size_t length = std::min(value.size(), buffer.size());
    std::fill(std::copy_n(value.begin(), length, buffer.begin()), buffer.end(), 0);
    return static_cast<std::uint32_t>(length);
}

void clearAfterText(const SCHMFLDINFO& field) {
    const ByteSpan buffer = bufferOf(field);
    std::fill(std::find(buffer.begin(), buffer.end(), 0), buffer.end(), 0);
}

}  // namespace

TdbStatus RecordBinding::bind(std::span<SCHMFLDINFO> fields, const IndexSet& indexes) {
    std::vector<DATALIST> description;
    bool hasStamp = false, hasUniqueKey = false;
    for (const SCHMFLDINFO& field : fields) {
        if (field.byDataType > kFieldColorEnumeration) return kTdbBadFieldType;
        DATALIST& entry = description.emplace_back(DATALIST{engineFieldType(field.byDataType), kDbKeyNone});
        hasStamp |= entry.type == kDbFieldStamp && field.dwMaxBufSize == kDbStampSize;
        if (field.dwIndex == 0) continue;

        const SCHMIDX* index = indexes.find(field.dwIndex);
        if (!index) return kTdbUnknownIndex;
        entry.index = static_cast<std::uint8_t>(field.dwIndex);
        entry.keyType = engineKeyType(index->byDataType);
        if (index->byKeyType == TDB_INDEX_UNIQUE) entry.unique = kDbUnique;
        if (index->byKeyType == TDB_INDEX_DUPS) entry.unique = kDbDuplicates;
        hasUniqueKey |=
            entry.unique == kDbUnique && entry.type != kDbFieldSegmentedKey && field.dwMaxBufSize > 0;
    }
    description.emplace_back();

    fields_ = fields;
    description_ = std::move(description);
    staging_ = std::vector<Staging>(fields.size());
    hasUsableStamp_ = hasStamp && hasUniqueKey;
    return kTdbOk;
}

bool RecordBinding::write(PSP* psp, bool (*operation)(PSP*, DATALIST*)) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        DATALIST& entry = description_[i];
        pointAt(entry, fields_[i], staging_[i].number);
        if (entry.type == kDbFieldBinary) entry.length = engineLength(currentBytesOf(fields_[i]).size());
    }
    return operation(psp, description_.data());
}

bool RecordBinding::read(PSP* psp) {
    const bool live = DBRECORDREAD(psp, describeForReading());
    if (live || psp->status == kDbRecordDeleted) finishReading();
    return live;
}

bool RecordBinding::exists(PSP* psp) {
    // Read as usual, but into a scratch buffer, which every field may overwrite.
    const auto scratch = std::make_unique<std::uint8_t[]>(kLongerThanAnyValue);
    std::vector<DATALIST> probe = description_;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        DATALIST& entry = probe[i];
        std::uint32_t spare = 0;
        pointAt(entry, fields_[i], spare);
        entry.value = scratch.get();
        if (entry.type == kDbFieldBinary) entry.length = kLongerThanAnyValue;
    }
    return DBRECORDREAD(psp, probe.data()) || psp->status == kDbRecordDeleted;
}

bool RecordBinding::find(PSP* psp, std::uint32_t index, const void* key, int mode, DbKeyType keyType,
                         std::uint16_t keyLength) {
    return finishMoving(psp, DBRECORDFINDEX(psp, describeForMoving(psp), static_cast<int>(index), key, mode,
                                            keyType, keyLength));
}

bool RecordBinding::skip(PSP* psp, std::uint32_t index, int direction) {
    return finishMoving(psp, DBRECORDSKIPEX(psp, describeForMoving(psp), static_cast<int>(index), direction));
}

bool RecordBinding::movingReads(const PSP* psp) const {
    return hasUsableStamp_ && !(psp->flags & kDbRawStamps);
}

DATALIST* RecordBinding::describeForMoving(const PSP* psp) {
    return movingReads(psp) ? describeForReading() : nullptr;
}

bool RecordBinding::finishMoving(const PSP* psp, bool moved) {
    if (moved && movingReads(psp)) finishReading();
    return moved;
}

DATALIST* RecordBinding::describeForReading() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        DATALIST& entry = description_[i];
        Staging& staging = staging_[i];
        if (entry.type != kDbFieldBinary) {
            pointAt(entry, fields_[i], staging.number);
            continue;
        }
        // An empty value is not stored, and the engine then leaves the entry alone. Only a length that no
        // value can have tells that from a full buffer, and it needs a buffer to match.
        if (!staging.binary)
            staging.binary = std::make_unique_for_overwrite<std::uint8_t[]>(kLongerThanAnyValue);
        entry.value = staging.binary.get();
        entry.length = kLongerThanAnyValue;
    }
    return description_.data();
}

void RecordBinding::finishReading() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        SCHMFLDINFO& field = fields_[i];
        const DATALIST& entry = description_[i];
        const Staging& staging = staging_[i];
        if (entry.type == kDbFieldBinary) {
            const std::size_t stored = entry.length < kLongerThanAnyValue ? entry.length : 0;
            const std::uint32_t length = fill(field, {staging.binary.get(), stored});
            field.dwCurrentLen = isBinary(field) ? length : field.dwMaxBufSize;
        } else if (entry.type == kDbFieldSegmentedKey) {
            field.dwCurrentLen = 0;
        } else {
            if (entry.value == &staging.number) fill(field, bytesOf(staging.number));
            // The engine writes a text and its zero, and leaves the bytes after them as the last record had
            // them.
            if (entry.type == kDbFieldString) clearAfterText(field);
            field.dwCurrentLen = field.dwMaxBufSize;
        }
    }
}

}  // namespace tamrel::tefdb
