#include "current_table.h"

#include <algorithm>

#include "field_value.h"

namespace tamrel::tefdb {
namespace {

/// Callbacks take a custom field for its natural type without asking its size, so ours are never tiny.
constexpr std::size_t kLeastBufferSize = 32;

constexpr const char* kTypeNames[] = {"Char",
                                      "VarChar",
                                      "LongVarChar",
                                      "VarBinary",
                                      "LongVarBinary",
                                      "Time",
                                      "Date",
                                      "Integer",
                                      "SmallInt",
                                      "Float",
                                      "Double",
                                      "Unknown",
                                      "DateTime",
                                      "WanReplication",
                                      "CustomFormat",
                                      "Enumeration",
                                      "Enumeration with Color"};
static_assert(std::size(kTypeNames) == kFieldColorEnumeration + 1);

Bytes paddedCopy(ByteView bytes) {
    return ByteWriter().bytes(bytes).padTo(kLeastBufferSize).take();
}

}  // namespace

TdbStatus CurrentTable::bind(const FieldSource& source) {
    if (!source.callers) {
        makeOwnFields(source.roomForAnyValue);
        return binding_.bind(ownFields_, *indexes_);
    }
    if (source.count != 0 && source.count != schema_.fields.size()) return kTdbInvalidFields;
    const std::span fields(source.callers, schema_.fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].dwDisplayWidth == 0) fields[i].dwDisplayWidth = schema_.fields[i].dwDisplayWidth;
    return binding_.bind(fields, *indexes_);
}

void CurrentTable::makeOwnFields(bool roomForAnyValue) {
    ownFields_ = schema_.fields;
    for (std::size_t i = 0; i < ownFields_.size(); ++i) {
        SCHMFLDINFO& field = ownFields_[i];
        if (roomForAnyValue && isBinary(field)) field.dwMaxBufSize = kLongerThanAnyValue;
        // The byte beyond the size ends any text for those who read the buffer as a C string.
        field.lpValue =
            ownBuffers_.emplace_back(std::max<std::size_t>(field.dwMaxBufSize + 1, kLeastBufferSize)).data();
        if (isEnumeration(field)) field.lpUserData = schema_.valueListNames[i];
        if (field.byDataType == kFieldCustom) {
            const ByteView userData =
                ByteView(schema_.userData).subspan(i * schema_.userDataLength, schema_.userDataLength);
            field.lpUserData = ownUserData_.emplace_back(paddedCopy(userData)).data();
        }
    }
}

SCHMFLDINFO* CurrentTable::stampField() const {
    const auto number = static_cast<std::size_t>(schema_.stampField);
    return number < fields().size() && fields()[number].byDataType == kFieldReplication ? &fields()[number]
                                                                                        : nullptr;
}

const char* CurrentTable::valueListOf(const SCHMFLDINFO& field) const {
    if (field.lpUserData) return static_cast<const char*>(field.lpUserData);
    for (std::size_t i = 0; i < fields().size(); ++i)
        if (&fields()[i] == &field) return schema_.valueListNames[i];
    return "";
}

TdbStatus CurrentTable::describeField(std::size_t number, bool includeHidden,
                                      SCHMFIELDDETAILS& details) const {
    std::size_t position = fields().size(), counted = 0;
    std::int32_t visible = 0;
    for (std::size_t i = 0; i < fields().size(); ++i) {
        const SCHMFLDINFO& field = fields()[i];
        if ((includeHidden || !isHidden(field)) && counted++ == number) position = i;
        if (isHidden(field)) continue;
        if (field.byDataType == kFieldColorEnumeration) details.colorField = visible;
        ++visible;
    }
    if (position == fields().size()) return kTdbBadFieldNumber;

    SCHMFLDINFO& field = fields()[position];
    details.externalName = schema_.externalNames[position];
    details.internalName = schema_.internalNames[position];
    details.typeName = kTypeNames[field.byDataType];
    details.field = &field;
    details.index = indexes_->find(field.dwIndex);
    details.valueListName = schema_.valueListNames[position];
    details.hiddenFieldCount =
        static_cast<std::uint16_t>(fields().size() - static_cast<std::size_t>(visible));
    details.sample = schema_.samples[position];
    return field.dwIndex != 0 && !details.index ? kTdbUnknownIndex : kTdbOk;
}

}  // namespace tamrel::tefdb
