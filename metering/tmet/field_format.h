// The texts of values that only metering understands, for table windows and for dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "tefdb/types.h"
#include "vellsl/tables.h"

namespace tamrel::tmet {

/// The formats beyond those of MeterFieldFormat, which no table of the present version names.
enum : std::uint16_t {
    kFormatEvent = 3,
    kFormatAutobuild = 6,
    kFormatEnforced,
    kFormatLogged,
    kFormatReservable,
    kFormatPolicy,
    kFormatLogStatus,
    kFormatNumber,
    kFormatDateTime,
    kFormatContextStatus,
    kFormatSummaryPolicy,
    kFormatInterval,
    kFormatPublisher = 20,
    kFormatProduct,
    kFormatVersion,
};

constexpr std::string_view kNotApplicable = "N/A";
/// In the order of SummaryInterval.
constexpr std::string_view kIntervalNames[] = {"Hourly", "Daily", "Weekly", "Monthly"};

/// A value and the number of its format. One that is too short for the format reads as zeros.
struct FieldValue {
    std::uint16_t format = 0;
    ByteView bytes;
    const char* database = nullptr;  ///< In which a licence is looked up; null for the configured one.

    /// Nothing unless the descriptor has a value and a format.
    static std::optional<FieldValue> of(const TEFDB* handle, const SCHMFLDINFO* field);

    template <class T>
    T as() const {
        return ByteReader(bytes).read<T>();
    }
    std::string text() const;
    std::string sortKey() const;
    /// Of a duration, or of a moment from which the time has run.
    Duration duration() const;
    /// The publisher, product or version of the licence whose address the value is, if that can be read.
    std::optional<std::string> licenseText() const;
};

template <class T>
std::string formatValue(std::uint16_t format, const T& value) {
    return FieldValue{format, bytesOf(value)}.text();
}

}  // namespace tamrel::tmet
