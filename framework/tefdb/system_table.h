// The table in which a file describes its other tables. See docs/formats/schema.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "dbengine/types.h"
#include "diagnostics.h"

namespace tamrel::tefdb {

/// The second half of an item's key.
namespace property {
constexpr std::string_view kCallbackModule = "00lpszCallbackDll";
constexpr std::string_view kFormatFunction = "01lpszCallbackFn";
constexpr std::string_view kExternalNamesLength = "02dwExtFldLen";
constexpr std::string_view kHiddenFieldCount = "03dwNumHiddenFlds";
constexpr std::string_view kIndexCount = "04dwNumIdxs";
constexpr std::string_view kFieldCount = "05dwNumFlds";
constexpr std::string_view kLinkField = "06dwLinkId";
constexpr std::string_view kStampField = "07dwRollupFld";
constexpr std::string_view kFieldsLength = "08dwSFILen";
constexpr std::string_view kIndexesLength = "09dwSIDXLen";
constexpr std::string_view kSegmentsLength = "10dwSSFLen";
constexpr std::string_view kWorkBufferSize = "11dwDBIOBufLen";
constexpr std::string_view kUserDataLength = "12dwUserStuffLen";
constexpr std::string_view kFileFlags = "13dwTDBflags";
constexpr std::string_view kExternalNames = "14lpExtFldNames";
constexpr std::string_view kFields = "15lpSFI";
constexpr std::string_view kIndexes = "16lpSIDX";
constexpr std::string_view kSegments = "17lpSSF";
constexpr std::string_view kUserData = "18lpUserStuff";
constexpr std::string_view kQueryFunction = "19lpszQueryFunc";
constexpr std::string_view kValueListNames = "20lpQueryInfoIds";
constexpr std::string_view kValueListNamesLength = "21dwQInfoIdsLen";
constexpr std::string_view kListValues = "22lpQInfoValues";
constexpr std::string_view kListEntryCount = "23lpQInfoTot";
constexpr std::string_view kListTexts = "24lpQFldListStrs";
constexpr std::string_view kListTextsLength = "25dwQFldStrsLen";
constexpr std::string_view kListOperators = "26dwQOperators";
constexpr std::string_view kInternalNames = "27lpIntFldNames";
constexpr std::string_view kInternalNamesLength = "28dwIntFldLen";
constexpr std::string_view kTableLabel = "29lpszExtTblName";
constexpr std::string_view kDescriptorSize = "30dwSFIStrucSize";
constexpr std::string_view kTableGroup = "31dwTableGroup";
constexpr std::string_view kCreationTime = "32TDBDateTimeCreate";
constexpr std::string_view kSamples = "33TDBlpQInfoSamp";
constexpr std::string_view kSamplesLength = "34TDBdwQInfoSampLen";
}  // namespace property

/// The first half of the keys of what belongs to the whole file; otherwise it is a table's number or a value
/// list's name.
constexpr std::string_view kWholeFile = "99";

constexpr std::uint32_t kFirstSystemIndex = 23;

/// One more than the longest record that the engine can store.
constexpr std::uint16_t kLongerThanAnyValue = 0x7A00;

struct TableName {
    std::uint32_t number = 0;
    std::string name;
};

struct Item {
    std::string_view property;
    Bytes value;

    Item(std::string_view name, ByteView bytes) : property(name), value(toBytes(bytes)) {}
    Item(std::string_view name, std::size_t number)
        : Item(name, bytesOf(Le32(static_cast<std::uint32_t>(number)))) {}
};

/// Access to the items for the span of one operation. It holds no lock, and at its end makes the record
/// current that was so before.
class SystemTable {
public:
    /// Every item names the table that was current when it was written, even an item of the whole file.
    SystemTable(PSP* psp, Diagnostics& diagnostics, TableName writer = {});
    SystemTable(const SystemTable&) = delete;
    SystemTable& operator=(const SystemTable&) = delete;
    ~SystemTable();

    /// All three answer kTdbNotFound for a missing item and then leave `value` as it was.
    TdbStatus read(std::string_view owner, std::string_view property, Bytes& value);
    TdbStatus read(std::string_view owner, std::string_view property, std::uint32_t& value);
    TdbStatus read(std::string_view owner, std::string_view property, std::string& value);

    /// A missing item is no failure.
    template <class Value>
    TdbStatus readIfPresent(std::string_view owner, std::string_view property, Value& value) {
        const TdbStatus status = read(owner, property, value);
        return status == kTdbNotFound ? forgive() : status;
    }

    /// Adds all the items, or none: kTdbAddFailed if one exists.
    TdbStatus add(std::string_view owner, const std::vector<Item>& items);
    TdbStatus addIfMissing(std::string_view owner, const Item& item);
    TdbStatus replace(std::string_view owner, const Item& item);

    TdbStatus findTable(std::uint32_t number, TableName& table);
    TdbStatus findTable(const std::string& name, TableName& table);
    /// In the order of their names.
    TdbStatus listTables(std::vector<TableName>& tables);

    /// The description of the items as they are stored.
    const DATALIST* recordDescription() { return describe(kLongerThanAnyValue); }

    /// Takes back the kTdbNotFound that a call has just answered.
    TdbStatus forgive();

private:
    TdbStatus findAndRead(int index, const std::string& key);
    TdbStatus readCurrent();
    TdbStatus write(bool (*operation)(PSP*, DATALIST*), TdbStatus failure, std::string_view owner,
                    const Item& item);
    void remove(std::string_view owner, std::string_view property);
    TableName tableOfRecord() const;
    DATALIST* describe(std::size_t valueLength);

    PSP* psp_;
    Diagnostics& diagnostics_;
    TableName writer_;
    DbRecordNumber previousRecord_;

    FixedText<20> tableText_;
    FixedText<kTdbNameSize> tableName_;
    FixedText<30> key_;
    Bytes value_ = Bytes(kLongerThanAnyValue);
    std::size_t valueLength_ = 0;
    DATALIST description_[5];
};

}  // namespace tamrel::tefdb
