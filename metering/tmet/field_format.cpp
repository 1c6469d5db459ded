#include "field_format.h"

#include "base/format.h"
#include "tautil/dates.h"
#include "vells/vells.h"
#include "vellsl/vellsl.h"

namespace tamrel {
namespace tmet {
namespace {

constexpr int kHoursPerDay = 24;
constexpr int kYearsPerCentury = 100;

std::string durationText(std::string_view format, Duration duration) {
    if (duration == Duration{}) return "";
    return formatText(format, duration.days * kHoursPerDay + duration.hours, duration.minutes,
                      duration.seconds);
}

std::string dateText(TDBDATE date) {
    const InternationalSettings settings = Krnl_InternationalSettings();
    const auto inOrder = [&](int first, int second, int third) {
        return formatText("%d%s%d%s%d", first, settings.dateSeparator, second, settings.dateSeparator, third);
    };
    const int year = date.year % kYearsPerCentury;
    switch (settings.dateOrder) {
    case DateOrder::kMonthDayYear: return inOrder(date.month, date.day, year);
    case DateOrder::kDayMonthYear: return inOrder(date.day, date.month, year);
    case DateOrder::kYearMonthDay: return inOrder(year, date.month, date.day);
    }
    return "";
}

std::string eventText(LogEvent event) {
    return event == LogEvent::kRequest   ? "Request"
           : event == LogEvent::kRelease ? "Release License"
                                         : "Unknown";
}

std::string policyText(std::uint8_t policy) {
    char name[kLsPolicyNameSize];
    LSGETPOLICYNAME(policy, name);
    return name;
}

/// How much of a caller's memory a format stands for.
std::size_t valueSizeOf(std::uint16_t format) {
    switch (format) {
    case kMeterFormatAddress: return sizeof(NetAddress);
    case kMeterFormatDuration: return sizeof(Duration);
    case kMeterFormatElapsed:
    case kFormatDateTime: return sizeof(Timestamp);
    case kMeterFormatDate:
    case kMeterFormatSummaryDate: return sizeof(TDBDATE);
    case kMeterFormatTime:
    case kMeterFormatSummaryTime: return sizeof(TimeOfDay);
    case kFormatLogStatus:
    case kFormatContextStatus:
    case kFormatPublisher:
    case kFormatProduct:
    case kFormatVersion: return sizeof(Le32);
    case kFormatNumber:
    case kMeterFormatLimit: return sizeof(Le16);
    default: return 1;
    }
}

}  // namespace

std::optional<FieldValue> FieldValue::of(const TEFDB* handle, const SCHMFLDINFO* field) {
    if (!field || !field->lpValue || !field->lpUserData) return std::nullopt;
    return FieldValue{*static_cast<const Le16*>(field->lpUserData),
                      {static_cast<const std::uint8_t*>(field->lpValue), field->dwMaxBufSize},
                      handle ? handle->lpszDBFile : nullptr};
}

Duration FieldValue::duration() const {
    if (format != kMeterFormatElapsed) return as<Duration>();
    const auto since = as<Timestamp>();
    return since == Timestamp{} ? Duration{} : TaUtil_DateTimeDuration(since, Timestamp::now());
}

std::optional<std::string> FieldValue::licenseText() const {
    const LsStart start(database);
    LICENSE_REC license;
    if (!start || LSFINDLICENSEBYINDEX(as<DbRecordNumber>(), &license) != kLsSuccess) return std::nullopt;
    if (format == kFormatVersion) return oemToAnsi(license.version);
    return oemToAnsi(format == kFormatPublisher ? license.publisher : license.product);
}

std::string FieldValue::text() const {
    const auto byte = as<std::uint8_t>();
    switch (format) {
    case kMeterFormatAddress: return Net_AddressToText(as<NetAddress>());
    case kMeterFormatDuration:
    case kMeterFormatElapsed: return durationText("%02d:%02d:%02d", duration());
    case kFormatEvent: return eventText(as<LogEvent>());
    case kMeterFormatDate:
    case kMeterFormatSummaryDate: return dateText(as<TDBDATE>());
    case kMeterFormatTime:
    case kMeterFormatSummaryTime: return Krnl_TimeFormat(as<TimeOfDay>());
    case kFormatAutobuild:
    case kFormatEnforced:
    case kFormatLogged:
    case kFormatReservable: return byte >> (format - kFormatAutobuild) & 1 ? "Yes" : "No";
    case kFormatPolicy:
    case kFormatSummaryPolicy: return policyText(byte);
    case kFormatLogStatus:
    case kFormatContextStatus: return LSGetMessage(as<LsStatus>());
    case kFormatNumber: return std::to_string(as<std::uint16_t>());
    case kFormatDateTime: return TaUtil_FormatDateTime(as<Timestamp>());
    case kFormatInterval: return std::string(byte < std::size(kIntervalNames) ? kIntervalNames[byte] : "");
    case kMeterFormatLimit:
        return as<std::int16_t>() == kNoLicenseLimit ? std::string(kNotApplicable)
                                                     : std::to_string(as<std::int16_t>());
    case kFormatPublisher:
    case kFormatProduct:
    case kFormatVersion: return licenseText().value_or("?");
    default: return "?";
    }
}

std::string FieldValue::sortKey() const {
    switch (format) {
    case kMeterFormatLimit:
        return as<std::int16_t>() == kNoLicenseLimit ? formatText("(%s)", kNotApplicable)
                                                     : formatText("%04X", as<std::uint16_t>());
    // As they are shown, 100 hours would come before 26.
    case kMeterFormatDuration:
    case kMeterFormatElapsed: return durationText("%07d:%02d:%02d", duration());
    default: return FieldValue{format, bytes}.text();
    }
}

}  // namespace tmet

/// 0, or -1 without a buffer. `database` may be null.
TAMREL_EXPORT std::int16_t MET_FORMATDATA(const char* database, std::uint16_t format, const void* value,
                                          char* buffer, std::uint16_t size) {
    if (!buffer || size == 0) return -1;
    const ByteView bytes(static_cast<const std::uint8_t*>(value), value ? tmet::valueSizeOf(format) : 0);
    storeTextCut({buffer, size}, value ? tmet::FieldValue{format, bytes, database}.text() : "");
    return 0;
}

/// The tables' TdbFormatCallback.
TAMREL_EXPORT TdbStatus MET_TEFDBFORMATDATA(TEFDB* handle, const SCHMFLDINFO* field, char* buffer,
                                            std::uint16_t size, std::uint16_t mode) {
    if (!buffer || size == 0) return kTdbOk;
    const auto value = tmet::FieldValue::of(handle, field);
    storeTextCut({buffer, size}, !value ? "" : mode == kFormatDisplay ? value->text() : value->sortKey());
    return kTdbOk;
}

}  // namespace tamrel
