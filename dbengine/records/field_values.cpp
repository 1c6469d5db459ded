#include "records/field_values.h"

namespace tamrel::dbengine {
namespace {

constexpr std::size_t kDataChecksumOffset = 2;
constexpr std::size_t kFieldsOffset = 5;
constexpr std::uint16_t kEndOfFields = 0xFFFF;
constexpr std::size_t kNoLimit = 0xFFFF;

std::uint16_t dataChecksumOf(ByteView stored) {
    // Each step doubles the sum, so all but the last bytes have left its 16 bits by the end.
    const ByteView covered = stored.subspan(kRecordByteOffset);
    std::uint16_t sum = 0;
    for (const std::uint8_t byte : covered.last(std::min<std::size_t>(covered.size(), 16)))
        sum = static_cast<std::uint16_t>((sum + static_cast<std::int8_t>(byte)) * 2);
    return sum;
}

bool needsSwapping(const DATALIST& field, WordOrder order) {
    return order.swapped && fixedSizeOf(field) != 0 && field.type != kDbFieldSixBytes;
}

ByteView upToNul(ByteView bytes) {
    return {bytes.begin(), std::ranges::find(bytes, 0)};
}

/// Appends a value as a key of this type holds it. False if the key gets too long.
bool appendKeyPart(Key& key, int keyType, ByteView value, std::size_t maxLength) {
    const KeyShape shape = shapeOf(keyType);
    if (shape == KeyShape::kString) value = upToNul(value);
    if (shape == KeyShape::kFixed) maxLength = fixedLengthOf(keyType);
    value = value.first(std::min(value.size(), maxLength));
    const std::size_t end = key.size() + (shape == KeyShape::kFixed ? maxLength : value.size() + 1);
    if (end > kDbMaxKeyLength) return false;

    if (shape == KeyShape::kCounted) key.append(static_cast<std::uint8_t>(value.size()));
    key.append(value);
    while (key.size() < end) key.append(0);
    return true;
}

}  // namespace

bool isIntactRecord(ByteView stored, WordOrder order) {
    return stored.size() >= kFieldsOffset + sizeof kEndOfFields &&
           order.load16(&stored[kDataChecksumOffset]) == dataChecksumOf(stored);
}

FieldValues FieldValues::ofVariables(ConstDescription fields) {
    static constexpr std::uint8_t kZeros[6] = {};
    FieldValues result(fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DATALIST& field = fields[i];
        const auto* variable = static_cast<const std::uint8_t*>(field.value);
        const std::size_t fixedSize = fixedSizeOf(field);
        ByteView value;
        if (fixedSize != 0) value = {variable ? variable : kZeros, fixedSize};
        if (variable && field.type == kDbFieldBinary) value = {variable, field.length};
        if (variable && field.type == kDbFieldString) value = upToNul({variable, field.length});
        const bool isEmpty =
            fixedSize != 0 ? std::ranges::equal(value, ByteView(kZeros, fixedSize)) : value.empty();
        if (!isEmpty || isKeyed(field)) result.values_[i] = value;
    }
    return result;
}

DbResult<FieldValues> FieldValues::ofStored(ConstDescription fields, ByteSpan stored, WordOrder order) {
    if (!isIntactRecord(stored, order)) return kDbBadChecksum;
    if (order.load16(stored.data()) != checksumOf(fields)) return kDbOtherDescription;

    FieldValues result(fields);
    ByteReader reader(stored);
    reader.skip(kFieldsOffset);
    const auto readWord = [&] { return order.load16(bytesOf(reader.u16()).data()); };
    for (std::size_t number = readWord(); reader.ok() && number != kEndOfFields; number = readWord()) {
        if (number >= fields.size()) return kDbOtherDescription;
        const DATALIST& field = fields[number];
        if (field.type == kDbFieldString) {
            result.values_[number] = asBytes(reader.terminatedText());
            continue;
        }
        const ByteView value = reader.bytes(field.type == kDbFieldBinary ? readWord() : fixedSizeOf(field));
        if (needsSwapping(field, order))
            std::ranges::reverse(stored.first(reader.position()).last(value.size()));
        result.values_[number] = value;
    }
    if (!reader.ok()) return kDbBadChecksum;
    return result;
}

Bytes FieldValues::encode(std::uint8_t recordByte, WordOrder order) const {
    Bytes stored;
    stored.reserve(kEntryRoom);
    const auto appendWord = [&](std::size_t word) {
        stored.resize(stored.size() + 2);
        order.store16(&stored[stored.size() - 2], static_cast<std::uint16_t>(word));
    };
    appendWord(checksumOf(fields_));
    appendWord(0);
    stored.push_back(recordByte);
    for (std::size_t number = 0; number < fields_.size(); ++number) {
        if (!values_[number]) continue;
        const DATALIST& field = fields_[number];
        const ByteView value = *values_[number];
        appendWord(number);
        if (field.type == kDbFieldBinary) appendWord(value.size());
        stored.insert(stored.end(), value.begin(), value.end());
        if (needsSwapping(field, order)) std::reverse(stored.end() - std::ssize(value), stored.end());
        if (field.type == kDbFieldString) stored.push_back(0);
    }
    appendWord(kEndOfFields);
    order.store16(&stored[kDataChecksumOffset], dataChecksumOf(stored));
    return stored;
}

void FieldValues::copyTo(Description fields) const {
    for (std::size_t number = 0; number < fields.size(); ++number) {
        DATALIST& field = fields[number];
        const ByteView value = (*this)[number];
        auto* const variable = static_cast<std::uint8_t*>(field.value);
        const auto copy = [&](std::size_t room) {
            return std::copy_n(value.begin(), std::min(value.size(), room), variable);
        };
        if (field.type == kDbFieldBinary) {
            if (variable) copy(field.length);
            if (values_[number]) field.length = static_cast<std::uint16_t>(value.size());
        } else if (variable && field.type == kDbFieldString) {
            *copy(std::max(field.length - 1, 0)) = 0;
        } else if (variable) {
            std::fill(copy(fixedSizeOf(field)), variable + fixedSizeOf(field), 0);
        }
    }
}

DbResult<Key> FieldValues::keyOf(std::size_t field, const KeyRules& keys) const {
    const int index = fields_[field].index;
    if (!isIndex(index)) return kDbBadParameter;
    DB_TRY(keys.checkOrdered(index));
    Key key;
    if (keys.typeOf(index) == kDbKeySegmented) {
        DB_TRY(bldSegKey(key, keys.segmentsOf(index)));
    } else {
        if (fields_[field].type == kDbFieldSegmentedKey) return kDbBadDescription;
        if (!appendKeyPart(key, keys.typeOf(index), (*this)[field], kNoLimit)) return kDbValueTooLong;
    }
    keys.convert(index, key.bytes());
    return key;
}

DbStatus FieldValues::bldSegKey(Key& key, std::span<const DBSEGMENT> segments) const {
    key.append(0);
    for (const DBSEGMENT& segment : segments) {
        if (segment.field >= fields_.size()) return kDbBadSegments;
        const std::size_t maxLength = segment.maxLength != 0 ? segment.maxLength : kNoLimit;
        if (!appendKeyPart(key, segment.keyType, (*this)[segment.field], maxLength)) return kDbValueTooLong;
    }
    key.bytes()[0] = static_cast<std::uint8_t>(key.size() - 1);
    return kDbOk;
}

}  // namespace tamrel::dbengine
