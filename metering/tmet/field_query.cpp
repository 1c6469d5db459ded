// Tests the values that only metering understands against the conditions of a filter.

#include <algorithm>

#include "field_format.h"
#include "querycond/text_condition.h"
#include "tautil/dates.h"

namespace tamrel {
namespace {

using namespace tmet;

constexpr int kHexBase = 16;
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

// Stops at the first character that is no hexadecimal digit: "12AB:00" gives "12AB", and a text
// that starts with another character gives an empty view.
std::string_view leadingHexDigits(std::string_view text) {
    return text.substr(0, text.find_first_not_of(kHexDigits));
}

/// `wanted` is a network number, and perhaps a colon and the first bytes of a node.
std::strong_ordering compareAddress(const NetAddress& address, std::string_view wanted) {
    // A network that cannot be read counts as 0. Both sides are compared as signed 32-bit numbers,
    // so FFFFFFFF orders as -1, below 1.
    const auto network =
        static_cast<std::int32_t>(parseInteger(leadingHexDigits(wanted), kHexBase).value_or(0));
    std::strong_ordering order = static_cast<std::int32_t>(address.network.value()) <=> network;

    const std::size_t colon = wanted.find(':');
    if (colon == std::string_view::npos) return order;
    const std::string_view node = leadingHexDigits(wanted.substr(colon + 1));
    // Takes the node two digits at a time and stops at the first byte that differs. The wanted
    // part works as a prefix: "1:00A" compares one byte, 00, and ignores the odd digit.
    for (std::size_t byte = 0; order == 0 && byte < std::min(node.size() / 2, address.node.size()); ++byte)
        order = address.node[byte] <=> parseInteger(node.substr(2 * byte, 2), kHexBase).value_or(0);
    return order;
}

bool matches(const FieldValue& value, std::string_view wanted, std::uint32_t operation) {
    switch (value.format) {
    case kFormatPublisher:
    case kFormatProduct:
    case kFormatVersion: {
        const std::optional<std::string> text = value.licenseText();
        // A licence that cannot be read matches under no operation, not even one that asks for a
        // difference.
        return text && queryHoldsForText(*text, wanted, operation);
    }
    case kMeterFormatAddress:
        // An ordering cannot say whether one text contains another, so this operation goes to the
        // displayed address instead.
        if (operation == kQueryContains) return queryHoldsForText(value.text(), wanted, operation);
        return queryHolds(compareAddress(value.as<NetAddress>(), trim(wanted)), operation);
    case kMeterFormatDuration:
    case kMeterFormatElapsed: {
        const std::optional<Duration> duration = TaUtil_ParseDuration(wanted);
        // Both durations are compared in whole units of toSeconds; a condition that does not parse
        // matches nothing.
        return duration && queryHolds(value.duration().toSeconds() <=> duration->toSeconds(), operation);
    }
    case kMeterFormatLimit: {
        // The user may type the limit as "N/A", which becomes the number stored for a licence
        // without a limit.
        const int limit =
            equalIgnoringCase(wanted, kNotApplicable) ? kNoLicenseLimit : leadingInteger(wanted);
        return queryHolds(value.as<std::int16_t>() <=> limit, operation);
    }
    default: return false;
    }
}

}  // namespace

/// The tables' TdbQueryCallback. `text` is OEM.
TAMREL_EXPORT TdbStatus MET_TEFDBEVALQUERY(TEFDB* handle, const SCHMFLDINFO* field, const char* text,
                                           std::uint32_t operation, std::uint16_t* result) {
    const auto value = FieldValue::of(handle, field);
    // A field without a value gives 0 here, and the status is still kTdbOk.
    if (result) *result = value && matches(*value, oemToAnsi(textOf(text)), operation);
    return kTdbOk;
}

}  // namespace tamrel
