// A field's value as display text, as a sort key, and from text.
#include <algorithm>
#include <string>

#include "base/format.h"
#include "field_meaning.h"
#include "field_value.h"
#include "tefdb/tefdb.h"
#include "velkrnl/international.h"

namespace tamrel {

using namespace tefdb;

namespace {

// An empty moment gives empty text, not a formatted zero date. A time field leaves before any date
// is formatted, and a field with both joins them with a space.
std::string momentText(const SCHMFLDINFO& field) {
    const Timestamp moment = withCentury(momentOf(field));
    if (moment == Timestamp{}) return "";
    if (field.byDataType == kFieldTime) return Krnl_TimeFormat(moment.time());
    const std::string date = Krnl_DateFormat(moment.date());
    return field.byDataType == kFieldDate ? date : date + ' ' + Krnl_TimeFormat(moment.time());
}

// Stored text is in the OEM character set and is converted to ANSI on the way out. Types that are
// not listed give empty text.
std::string displayText(CLTEFDB& object, const SCHMFLDINFO& field) {
    switch (field.byDataType) {
    case kFieldChar: return oemToAnsi(std::string(1, valueOf<char>(field)));
    case kFieldVarChar:
    case kFieldLongVarChar: return oemToAnsi(textValueOf(field));
    case kFieldVarBinary:
    case kFieldLongVarBinary: return oemToAnsi(asText(currentBytesOf(field)));
    case kFieldTime:
    case kFieldDate:
    case kFieldDateTime: return momentText(field);
    case kFieldInteger:
    case kFieldSmallInt: return std::to_string(numberOf(field));
    case kFieldReplication: {
        const auto stamp = valueOf<TDBREPLICATE>(field);
        // A stamp with the status A, the site FSABC and the index 3 reads "A|FSABC|3".
        return oemToAnsi(formatText("%c|%s|%d", stamp.status, stamp.site.view(), stamp.index));
    }
    case kFieldEnumeration:
    case kFieldColorEnumeration:
        // A value that has no text in the list is shown as its number.
        if (const std::optional<std::string_view> text = enumerationText(object, field))
            return std::string(*text);
        return std::to_string(valueOf<std::uint32_t>(field));
    default: return "";
    }
}

// Keys are compared as text, so numbers, dates and times are padded to a fixed width. Text and
// enumerations use their display text, so enumerations sort by what the user sees and not by the
// stored number.
std::string sortKey(CLTEFDB& object, const SCHMFLDINFO& field) {
    const Timestamp at = withCentury(momentOf(field));
    // Runs from the largest unit to the smallest, in hex: 4 July 1996 gives 07CC704. One digit is
    // enough for the month, since 12 is C.
    const auto dateKey = [&] { return formatText("%04X%1X%02X", at.year, at.month, at.day); };
    // 13:05:30 gives 0D051E.
    const auto timeKey = [&] { return formatText("%02X%02X%02X", at.hour, at.minute, at.second); };
    switch (field.byDataType) {
    case kFieldChar:
    case kFieldVarChar:
    case kFieldLongVarChar:
    case kFieldVarBinary:
    case kFieldEnumeration:
    case kFieldColorEnumeration: return displayText(object, field);
    case kFieldTime: return timeKey();
    case kFieldDate: return dateKey();
    case kFieldDateTime: return dateKey() + timeKey();
    // Without the padding, 10 would sort before 9; as unsigned values they become 0000000A and
    // 00000009.
    case kFieldInteger: return formatText(isSigned(field) ? "%011ld" : "%08lX", numberOf(field));
    case kFieldSmallInt: return formatText(isSigned(field) ? "%06d" : "%04X", numberOf(field));
    // Long binary values and replication stamps end up here: they have display text but no sort
    // key.
    default: return "";
    }
}

// Shared by the two exports below, which differ in the mode alone. The handle is checked first,
// then the buffer, then the field, each with a status of its own.
TdbStatus format(TEFDB* handle, const SCHMFLDINFO* field, char* buffer, std::uint16_t size,
                 TdbFormatMode mode) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!buffer || size == 0) return kTdbNoOutputBuffer;
    if (!field || !field->lpValue) return kTdbNoField;
    // Emptied before the first successful return, so a field without a value, or a custom field
    // without a callback, gives empty text and kTdbOk.
    buffer[0] = '\0';
    if (field->dwCurrentLen == 0) return kTdbOk;
    if (field->byDataType == kFieldCustom) {
        const auto callback = findCallback<TdbFormatCallback>(*object, &TableSchema::formatFunction);
        return callback ? callback(handle, field, buffer, size, mode) : kTdbOk;
    }
    // Text that is too long for the buffer is cut, and the call still succeeds.
    storeTextCut({buffer, size},
                 mode == kFormatSortKey ? sortKey(*object, *field) : displayText(*object, *field));
    return kTdbOk;
}

/// A field may be narrower than its type; then what it cannot hold is left out if there is no room for it.
TdbStatus storeValue(const SCHMFLDINFO& field, ByteView bytes, ByteSpan value) {
    // Four bytes for a field that is two wide need room for two: a two-byte buffer gets the first
    // two, and a one-byte buffer is refused.
    if (value.size() < std::min<std::size_t>(bytes.size(), field.dwMaxBufSize)) return kTdbFailed;
    std::copy_n(bytes.begin(), std::min(bytes.size(), value.size()), value.begin());
    return kTdbOk;
}

// Text that cannot be read as a moment fails before anything is written. Each type is stored in
// its own structure, so the three differ in size.
TdbStatus storeMoment(const SCHMFLDINFO& field, std::string_view text, ByteSpan value) {
    const std::optional<Timestamp> moment = parseMoment(field.byDataType, text);
    if (!moment) return kTdbFailed;
    if (field.byDataType == kFieldTime) return storeValue(field, bytesOf(TDBTIME{moment->time()}), value);
    if (field.byDataType == kFieldDate)
        return storeValue(field, bytesOf(TDBDATE::from(moment->date())), value);
    return storeValue(field, bytesOf(TDBDATETIME{*moment}), value);
}

TdbStatus parse(CLTEFDB& object, const SCHMFLDINFO& field, std::string_view text, ByteSpan value) {
    switch (field.byDataType) {
    // Empty text is stored as a zero character.
    case kFieldChar: return storeValue(field, bytesOf(text.empty() ? '\0' : text.front()), value);
    case kFieldVarChar:
    case kFieldLongVarChar:
        // Text is cut to the buffer and does not fail, whereas the other types go through
        // storeValue, which refuses a buffer that is too small.
        storeTextCut({reinterpret_cast<char*>(value.data()), value.size()}, text);
        return kTdbOk;
    case kFieldTime:
    case kFieldDate:
    case kFieldDateTime: return storeMoment(field, text, value);
    case kFieldInteger:
        return storeValue(field, bytesOf(static_cast<std::uint32_t>(parseNumber(text))), value);
    case kFieldSmallInt:
        // Keeps the low 16 bits: -1 is stored as 0xFFFF, and 70000 as 4464.
        return storeValue(field, bytesOf(static_cast<std::uint16_t>(parseNumber(text))), value);
    case kFieldEnumeration:
    case kFieldColorEnumeration: {
        // Stored when the text is not in the list or the field has no list; the conversion still
        // reports success, so a caller sees the miss in the value alone.
        constexpr std::uint32_t kNoSuchEntry = 0xFFFFFFFF;
        const StoredValueList* list = valueListOf(object, field);
        const std::uint32_t number =
            list ? list->valueFor(oemToAnsi(text)).value_or(kNoSuchEntry) : kNoSuchEntry;
        return storeValue(field, bytesOf(number), value);
    }
    default: return kTdbFailed;
    }
}

}  // namespace

TdbStatus TDBCONVERTTOASCII(TEFDB* handle, const SCHMFLDINFO* field, char* buffer, std::uint16_t size) {
    return format(handle, field, buffer, size, kFormatDisplay);
}

TdbStatus TDBCONVERTTOSORT(TEFDB* handle, const SCHMFLDINFO* field, char* buffer, std::uint16_t size) {
    return format(handle, field, buffer, size, kFormatSortKey);
}

// The size is that of the caller's buffer, not of the field. A missing field, text or buffer and a
// zero size share one status.
TdbStatus TDBCONVERTFROMASCII(TEFDB* handle, const SCHMFLDINFO* field, const char* text, void* value,
                              std::uint16_t size) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!field || !text || !value || size == 0) return kTdbBadArgument;
    return parse(*object, *field, text, {static_cast<std::uint8_t*>(value), size});
}

}  // namespace tamrel
