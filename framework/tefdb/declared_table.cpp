#include "declared_table.h"

#include <algorithm>
#include <cstring>

#include "field_value.h"

namespace tamrel::tefdb {
namespace {

/// A list in which no field has a text is left out.
TextList listOf(const tdb::TableLayout& layout, const char* tdb::FieldLayout::*text) {
    TextList list;
    if (std::ranges::none_of(layout.fields, [&](const tdb::FieldLayout& field) { return *(field.*text); }))
        return list;
    for (const tdb::FieldLayout& field : layout.fields) list.append(field.*text);
    list.append("");
    list.append("");  // Every stored list ends with two more zeros.
    return list;
}

std::uint32_t lengthOf(const TextList& list) {
    return static_cast<std::uint32_t>(list.image().size());
}

/// -1 if there is none.
template <class Predicate>
std::int32_t numberOfFirst(const tdb::TableLayout& layout, Predicate isWanted) {
    const auto found = std::ranges::find_if(layout.fields, isWanted);
    return found == layout.fields.end() ? -1 : static_cast<std::int32_t>(found - layout.fields.begin());
}

}  // namespace

std::vector<SCHMIDX> describeIndexes(std::span<const tdb::Index> indexes) {
    std::vector<SCHMIDX> descriptors;
    for (const tdb::Index& index : indexes)
        descriptors.push_back({.dwIndex = index.number,
                               .dwPosition = index.position.value_or(descriptors.size()),
                               .byKeyType = index.keyType,
                               .byDataType = index.type,
                               .lpSegFlds = index.segments.data(),
                               .wNumSegFlds = static_cast<std::uint16_t>(index.segments.size())});
    return descriptors;
}

std::vector<SCHMFLDINFO> describeFields(const tdb::TableLayout& layout, void* row) {
    std::vector<SCHMFLDINFO> descriptors;
    for (const tdb::FieldLayout& field : layout.fields) {
        SCHMFLDINFO& descriptor = descriptors.emplace_back(SCHMFLDINFO{
            .dwIndex = field.index,
            .dwDisplayWidth = field.displayWidth,
            .dwMaxBufSize = field.size,
            .dwCurrentLen = field.size,
            .lpValue = row ? static_cast<char*>(row) + field.offset : nullptr,
            .lpUserData = field.format ? &*field.format : nullptr,
            .byDataType = field.type,
            .byFlags = static_cast<std::uint8_t>(field.flags | (layout.head.allHidden ? kFieldHidden : 0))});
        if (isEnumeration(descriptor)) descriptor.lpUserData = field.valueList;
    }
    return descriptors;
}

bool takeLengthsFromRow(const tdb::TableLayout& layout, const void* row, std::span<SCHMFLDINFO> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const tdb::FieldLayout& field = layout.fields[i];
        std::uint32_t length = field.size;
        if (field.lengthOffset)
            std::memcpy(&length, static_cast<const char*>(row) + *field.lengthOffset, sizeof length);
        if (length > field.size) return false;
        fields[i].dwCurrentLen = length;
    }
    return true;
}

void giveLengthsToRow(const tdb::TableLayout& layout, void* row, std::span<const SCHMFLDINFO> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (const std::optional<std::size_t>& offset = layout.fields[i].lengthOffset)
            std::memcpy(static_cast<char*>(row) + *offset, &fields[i].dwCurrentLen, sizeof(Le32));
}

std::string paddedKey(const tdb::Key& key) {
    return key.bytes() + std::string(sizeof(std::uint32_t), '\0');
}

std::uint16_t keyLength(const tdb::Key& key) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(key.bytes().size(), UINT16_MAX));
}

DeclaredEntry::DeclaredEntry(const tdb::TableLayout& layout)
    : fields_(describeFields(layout, nullptr)),
      indexes_(describeIndexes(layout.head.indexes)),
      names_(listOf(layout, &tdb::FieldLayout::name)),
      labels_(listOf(layout, &tdb::FieldLayout::label)),
      valueLists_(listOf(layout, &tdb::FieldLayout::valueList)),
      samples_(listOf(layout, &tdb::FieldLayout::sample)) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const tdb::FieldLayout& field = layout.fields[i];
        fields_[i].dwMaxBufSize = field.declaredSize.value_or(field.size);
        fields_[i].dwCurrentLen = field.declaredLength != 0 ? field.declaredLength : fields_[i].dwMaxBufSize;
    }

    const tdb::TableHead& head = layout.head;
    const auto isStamp = [](const tdb::FieldLayout& field) { return field.type == kFieldReplication; };
    entry_ = {.dwPrimIdx = head.number,
              .lpszInternalTblName = head.name,
              .lpIntFldNames = names_.image().data(),
              .dwIntFldLen = lengthOf(names_),
              .lpszExtTblName = head.label ? head.label : head.name,
              .lpExtFldNames = labels_.image().data(),
              .dwExtFldLen = lengthOf(labels_),
              .dwNumFlds = static_cast<std::uint32_t>(fields_.size()),
              .dwNumIdxs = static_cast<std::uint32_t>(indexes_.size()),
              .dwLinkId = static_cast<std::uint32_t>(numberOfFirst(layout, &tdb::FieldLayout::isLink)),
              .dwRollupFld = numberOfFirst(layout, isStamp),
              .dwUserStuffLen = head.callbacks.module ? std::uint32_t{sizeof(std::uint16_t)} : 0,
              .lpSFI = fields_.data(),
              .lpSIDX = indexes_.data(),
              .lpszCallbackDll = head.callbacks.module,
              .lpszCallbackFn = head.callbacks.format,
              .lpszQueryFunc = head.callbacks.query,
              .lpQueryInfoIds = valueLists_.image().data(),
              .dwQInfoIdsLen = lengthOf(valueLists_),
              .dwTableGroup = head.group,
              .TDBlpQInfoSamp = samples_.image().data(),
              .TDBdwQInfoSampLen = lengthOf(samples_)};
}

}  // namespace tamrel::tefdb
