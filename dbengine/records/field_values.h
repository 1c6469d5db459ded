// A stored record is: the description's checksum, the data checksum, the record byte, the fields as 16-bit
// field number and value, and 0xFFFF. Empty fields without a key are left out.
#pragma once

#include <optional>
#include <vector>

#include "records/description.h"

namespace tamrel::dbengine {

constexpr std::size_t kRecordByteOffset = 4;

/// Whether a stored record matches its own data checksum.
bool isIntactRecord(ByteView stored, WordOrder order);

/// The values of one record, in the machine's word order and without terminators or lengths. They are views
/// of the caller's variables or of the stored record.
class FieldValues {
public:
    FieldValues() = default;
    /// From the variables of a description that was checked for writing.
    static FieldValues ofVariables(ConstDescription fields);
    /// From a stored record, whose numbers are converted in place.
    static DbResult<FieldValues> ofStored(ConstDescription fields, ByteSpan stored, WordOrder order);

    /// Empty for a field that was left out.
    ByteView operator[](std::size_t field) const { return values_[field].value_or(ByteView()); }

    Bytes encode(std::uint8_t recordByte, WordOrder order) const;
    /// Fills the variables of the same description.
    void copyTo(Description fields) const;
    /// The key of a keyed field, in the file's word order.
    DbResult<Key> keyOf(std::size_t field, const KeyRules& keys) const;

private:
    explicit FieldValues(ConstDescription fields) : fields_(fields), values_(fields.size()) {}
    DbStatus bldSegKey(Key& key, std::span<const DBSEGMENT> segments) const;

    ConstDescription fields_;
    std::vector<std::optional<ByteView>> values_;
};

}  // namespace tamrel::dbengine
