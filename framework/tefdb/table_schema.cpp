/*
 * Converts a table's definition between the caller's SCHMTABLEENTRY, the pointer-free TableSchema
 * and the items stored under the table's number. A definition comes in through fromEntry or load.
 * Both finish with checkFields, so a schema that either accepts has passed the same field checks,
 * while store writes one out without checking it again. The first problem found is returned as a
 * status and may leave the schema partly filled, so the schema counts only after kTdbOk. Field
 * descriptors travel as one packed image of equal-sized records.
 */
#include "table_schema.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/try_code.h"
#include "field_value.h"

namespace tamrel::tefdb {
namespace {

constexpr std::uint32_t kMaxTableNumber = 0xFFFF;
constexpr std::uint32_t kMaxFieldSize = 0xFFFF;
// Applies only to a field whose descriptor leaves the display width at zero.
constexpr std::size_t kLeastDisplayWidth = 8;

// The stored form of one SCHMFLDINFO: six 4-byte numbers, two single bytes and 6 bytes of filling
// make 32. The order of the members is the file format, so a change here makes existing files
// unreadable.
struct StoredField {
    Le32 index;
    Le32 displayWidth;
    Le32 maxSize;
    Le32 currentLength;
    Le32 valuePointer;
    Le32 userDataPointer;
    std::uint8_t dataType;
    std::uint8_t flags;
    std::uint8_t unused[6];
};
static_assert(sizeof(StoredField) == SCHMFLDINFO::kSize);

// The two pointer slots are written as 0, since an address means nothing to the process that reads
// the file. The unused bytes have no initializer and therefore become zero as well.
Bytes encodeFields(std::span<const SCHMFLDINFO> fields) {
    ByteWriter image;
    for (const SCHMFLDINFO& field : fields)
        image.write(StoredField{field.dwIndex, field.dwDisplayWidth, field.dwMaxBufSize, field.dwCurrentLen,
                                0, 0, field.byDataType, field.byFlags});
    return image.take();
}

/// Descriptors of another size than ours are cut, or filled with zeros.
TdbStatus decodeFields(ByteView image, std::uint32_t count, TableSchema& schema) {
    const std::size_t size = schema.descriptorSize;
    // Size and count both come from the file. Zero is refused before it can divide, and dividing
    // avoids a product that could wrap: 223 bytes of 32-byte descriptors give 6, too few for a
    // count of 7. The last bound limits the count even where tiny descriptors would let a short
    // image claim very many fields.
    if (size == 0 || count == 0 || image.size() / size < count ||
        count > kLongerThanAnyValue / sizeof(StoredField))
        return kTdbInvalidFields;
    for (ByteReader reader(image); schema.fields.size() < count;) {
        StoredField stored{};
        // The reader moves on by the stored size while the copy takes the smaller of the two
        // sizes. With 40-byte descriptors, 32 bytes are copied and 8 are passed over, so the next
        // descriptor starts where it should.
        std::memcpy(writableBytesOf(stored).data(), reader.bytes(size).data(), std::min(size, sizeof stored));
        // The stored pointer slots are not taken over. The current length is held to the maximum,
        // so a stored 12 with a maximum of 8 becomes 8.
        schema.fields.push_back(
            {.dwIndex = stored.index,
             .dwDisplayWidth = stored.displayWidth,
             .dwMaxBufSize = stored.maxSize,
             .dwCurrentLen = std::min<std::uint32_t>(stored.currentLength, stored.maxSize),
             .byDataType = stored.dataType,
             .byFlags = stored.flags});
    }
    return kTdbOk;
}

// Returns the status of the first field that fails, in field order. An empty list would pass,
// which is why fromEntry and decodeFields refuse a count of zero themselves.
TdbStatus checkFields(const TableSchema& schema) {
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const SCHMFLDINFO& field = schema.fields[i];
        if (field.byDataType > kFieldColorEnumeration) return kTdbBadFieldType;
        if (field.dwMaxBufSize > kMaxFieldSize) return kTdbInvalidFields;
        if (field.byDataType != kFieldCustom) continue;
        if (schema.userDataLength == 0) return kTdbNoUserDataLength;
        // Each field owns a slot of userDataLength bytes, custom or not, so field i needs i + 1
        // whole slots. 14 bytes at length 2 make 7 slots: field 6 passes and field 7 would not.
        // The zero test before this keeps the division valid.
        if (schema.userData.size() / schema.userDataLength <= i) return kTdbNoUserData;
    }
    return kTdbOk;
}

// Expects a non-null lpSFI with dwNumFlds elements, and a schema whose external names are already
// set, because default widths are taken from them.
TdbStatus copyFields(const SCHMTABLEENTRY& entry, TableSchema& schema) {
    // The larger of the two sizes bounds both the user data and the descriptors with one test. The
    // product is formed in 64 bits; in 32 bits, 0x10000 fields of 0x10000 bytes would wrap to 0
    // and pass.
    if (std::uint64_t{entry.dwNumFlds} * std::max(entry.dwUserStuffLen, SCHMFLDINFO::kSize) >=
        kLongerThanAnyValue)
        return kTdbInvalidFields;
    schema.userData.resize(std::size_t{entry.dwNumFlds} * entry.dwUserStuffLen);
    for (std::size_t i = 0; i < entry.dwNumFlds; ++i) {
        // Works on a copy, so the caller's descriptor keeps its own width and pointers.
        SCHMFLDINFO field = entry.lpSFI[i];
        if (field.byDataType == kFieldCustom) {
            if (!field.lpUserData) return kTdbNoUserData;
            std::copy_n(static_cast<const std::uint8_t*>(field.lpUserData), entry.dwUserStuffLen,
                        schema.userData.data() + i * entry.dwUserStuffLen);
        }
        // A width of zero asks for a default: the length of the external name, but at least 8.
        // "Kind of Binding" gets 15 and "Shelf" gets 8.
        if (field.dwDisplayWidth == 0)
            field.dwDisplayWidth = static_cast<std::uint32_t>(
                std::max(kLeastDisplayWidth, std::strlen(schema.externalNames[i])));
        // These addresses belong to the caller and may not outlive the call. They are cleared only
        // after the user data behind them has been copied.
        field.lpValue = nullptr;
        field.lpUserData = nullptr;
        schema.fields.push_back(field);
    }
    return checkFields(schema);
}

// Names are stored at a fixed width. Both fromEntry and load hold them below kTdbNameSize, so at
// least one filling byte follows the text.
Item nameItem(std::string_view property, std::string_view name) {
    return {property, ByteWriter().text(name).padTo(kTdbNameSize).view()};
}

}  // namespace

// The order of the checks decides which status a definition with several faults gets. The pointers
// are tested before anything is read through them.
TdbStatus TableSchema::fromEntry(const SCHMTABLEENTRY& entry, TableSchema& schema) {
    if (entry.dwSFIStrucSize != SCHMFLDINFO::kSize) return kTdbBadDescriptorSize;
    if (!entry.lpSFI || entry.dwNumFlds == 0) return kTdbNoFields;
    if (!entry.lpExtFldNames) return kTdbNoExternalNames;
    if (entry.dwNumIdxs != 0 && !entry.lpSIDX) return kTdbNoIndexDescriptors;
    if (entry.dwPrimIdx == 0) return kTdbNoTableGiven;

    // A smaller wSize means that the caller's struct ends before the sample members, so they must
    // not be read.
    const bool hasSamples = entry.wSize >= SCHMTABLEENTRY::kSize;
    schema = {.id = {entry.dwPrimIdx, std::string(textOf(entry.lpszInternalTblName))},
              .label = std::string(textOf(entry.lpszExtTblName)),
              .callbackModule = std::string(textOf(entry.lpszCallbackDll)),
              .formatFunction = std::string(textOf(entry.lpszCallbackFn)),
              .queryFunction = std::string(textOf(entry.lpszQueryFunc)),
              .internalNames = {entry.lpIntFldNames, entry.dwIntFldLen},
              .externalNames = {entry.lpExtFldNames, entry.dwExtFldLen},
              .valueListNames = {entry.lpQueryInfoIds, entry.dwQInfoIdsLen},
              .samples = hasSamples ? TextList(entry.TDBlpQInfoSamp, entry.TDBdwQInfoSampLen) : TextList(),
              .linkField = entry.dwLinkId,
              .stampField = entry.dwRollupFld,
              .group = entry.dwTableGroup,
              .userDataLength = entry.dwUserStuffLen};
    // A number of zero has already been refused above with a status of its own.
    if (schema.id.number > kMaxTableNumber || schema.id.name.empty()) return kTdbBadArgument;
    for (const std::string* name : {&schema.id.name, &schema.label, &schema.callbackModule,
                                    &schema.formatFunction, &schema.queryFunction})
        if (name->size() >= kTdbNameSize) return kTdbBadArgument;
    // Comes last because it reads the external names and the user data length set above.
    return copyFields(entry, schema);
}

// The items that state a list's length are stored for other readers; an item's own length is the one to
// trust.
TdbStatus TableSchema::load(SystemTable& items, const TableName& id, TableSchema& schema) {
    // Starting from the defaults keeps anything of a previously loaded table out of the result.
    schema = {.id = id};
    const std::string key = schema.key();
    // Cuts a stored name to the length that fromEntry would accept. A new string is built first
    // because the view is taken from the very string that is assigned.
    const auto readName = [&](std::string_view property, std::string& name) {
        TAMREL_TRY_CODE(items.readIfPresent(key, property, name));
        name = std::string(fieldText(name).substr(0, kTdbNameSize - 1));
        return TdbStatus{kTdbOk};
    };
    const auto readList = [&](std::string_view property, TextList& list) {
        std::string image;
        TAMREL_TRY_CODE(items.readIfPresent(key, property, image));
        list = TextList(image);
        return TdbStatus{kTdbOk};
    };

    std::uint32_t fieldCount = 0, stampField = 0;
    Bytes fieldImage;
    TAMREL_TRY_CODE(items.read(key, property::kFieldCount, fieldCount));
    TAMREL_TRY_CODE(items.read(key, property::kFields, fieldImage));
    TAMREL_TRY_CODE(items.read(key, property::kLinkField, schema.linkField));
    TAMREL_TRY_CODE(items.read(key, property::kStampField, stampField));
    TAMREL_TRY_CODE(items.read(key, property::kUserDataLength, schema.userDataLength));
    TAMREL_TRY_CODE(items.readIfPresent(key, property::kUserData, schema.userData));
    TAMREL_TRY_CODE(items.readIfPresent(key, property::kDescriptorSize, schema.descriptorSize));
    TAMREL_TRY_CODE(items.readIfPresent(key, property::kTableGroup, schema.group));
    TAMREL_TRY_CODE(readName(property::kTableLabel, schema.label));
    TAMREL_TRY_CODE(readName(property::kCallbackModule, schema.callbackModule));
    TAMREL_TRY_CODE(readName(property::kFormatFunction, schema.formatFunction));
    TAMREL_TRY_CODE(readName(property::kQueryFunction, schema.queryFunction));
    TAMREL_TRY_CODE(readList(property::kInternalNames, schema.internalNames));
    TAMREL_TRY_CODE(readList(property::kExternalNames, schema.externalNames));
    TAMREL_TRY_CODE(readList(property::kValueListNames, schema.valueListNames));
    TAMREL_TRY_CODE(readList(property::kSamples, schema.samples));
    // The file holds an unsigned number: the -1 of a table without a stamp is stored as 0xFFFFFFFF
    // and turns back into -1 here.
    schema.stampField = static_cast<std::int32_t>(stampField);
    // Needs the descriptor size read above, and checkFields after it needs the decoded fields and
    // the user data.
    TAMREL_TRY_CODE(decodeFields(fieldImage, fieldCount, schema));
    return checkFields(schema);
}

TdbStatus TableSchema::store(SystemTable& items) const {
    // One image serves both the length item and the content item, so the two agree.
    const Bytes fieldImage = encodeFields(fields);
    return items.add(key(), {nameItem(property::kCallbackModule, callbackModule),
                             nameItem(property::kFormatFunction, formatFunction),
                             nameItem(property::kQueryFunction, queryFunction),
                             nameItem(property::kTableLabel, label),
                             {property::kExternalNamesLength, externalNames.image().size()},
                             {property::kInternalNamesLength, internalNames.image().size()},
                             {property::kFieldCount, fields.size()},
                             {property::kLinkField, linkField},
                             {property::kStampField, static_cast<std::uint32_t>(stampField)},
                             {property::kFieldsLength, fieldImage.size()},
                             {property::kDescriptorSize, SCHMFLDINFO::kSize},
                             {property::kUserDataLength, userDataLength},
                             {property::kValueListNamesLength, valueListNames.image().size()},
                             {property::kSamplesLength, samples.image().size()},
                             {property::kHiddenFieldCount, hiddenFieldCount()},
                             {property::kTableGroup, group},
                             {property::kExternalNames, asBytes(externalNames.image())},
                             {property::kInternalNames, asBytes(internalNames.image())},
                             {property::kValueListNames, asBytes(valueListNames.image())},
                             {property::kSamples, asBytes(samples.image())},
                             {property::kFields, fieldImage},
                             {property::kUserData, userData}});
}

// Counted from the fields at each call. The count is stored too, but load does not read it back.
std::size_t TableSchema::hiddenFieldCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(fields, isHidden));
}

// Adds the maximum sizes, not the current lengths: fields of 8 and 4 bytes give 12 whatever they
// hold.
std::size_t TableSchema::recordLength() const {
    std::size_t length = 0;
    for (const SCHMFLDINFO& field : fields) length += field.dwMaxBufSize;
    return length;
}

}  // namespace tamrel::tefdb
