// The two callbacks of the schema layer, which serve without a console.

#include "base/module.h"
#include "module_fixture.h"

namespace tamrel::tmet {
namespace {

struct Field {
    // Keeps a copy of the value's raw bytes, so a temporary may be passed. Number and type are not
    // checked against each other, which lets a test pair a format with a value of the wrong size.
    template <class T>
    Field(std::uint16_t number, const T& value) : format(number), bytes(toBytes(bytesOf(value))) {}

    std::uint16_t format;
    Bytes bytes;
};

const Field kAddress{1, NetAddress{0x12, {0, 0, 0xC0, 1, 2, 3}}};
const Field kLongDuration{2, Duration{1, 2, 3, 4}};
const Field kUnlimited{19, kNoLicenseLimit};
const Field kElapsed{23, Timestamp{96, 7, 4, 10, 30, 0}};

class FieldsTest : public SiteTest {
protected:
    // The result points into the field, both for the value and for the format number, so the field
    // must outlive it.
    SCHMFLDINFO describe(const Field& field) const {
        return {.dwMaxBufSize = static_cast<std::uint32_t>(field.bytes.size()),
                .lpValue = const_cast<std::uint8_t*>(field.bytes.data()),
                .lpUserData = &field.format};
    }
    std::string format(const Field& field, TdbFormatMode mode = kFormatDisplay) {
        const SCHMFLDINFO info = describe(field);
        char text[80];
        module.find<std::remove_pointer_t<TdbFormatCallback>>("MET_TefDBFormatData")(&handle, &info, text,
                                                                                     sizeof text, mode);
        return text;
    }
    bool holds(const Field& field, std::uint32_t operation, const char* value) {
        const SCHMFLDINFO info = describe(field);
        // Starts with a value that is neither 0 nor 1. A callback that leaves it unset reads as
        // true here and fails the cases that expect false.
        std::uint16_t result = 7;
        module.find<std::remove_pointer_t<TdbQueryCallback>>("MET_TefDBEvalQuery")(&handle, &info, value,
                                                                                   operation, &result);
        return result;
    }

    const TestClock clock;
    const MeteredSite metered;
    const Module module = must(Module::load("tmet.tnl"));
    // Declared before the handle, which keeps a pointer to this string's characters. It is not
    // const because the handle takes a mutable pointer.
    std::string path = metered.databasePath();
    TEFDB handle{.lpszDBFile = path.data()};
    const DbRecordNumber editor = metered.add("Editor", 1, 0).address;
};

// Some results are worked out. One day and 2 hours make 26 hours, hence "26:03:04". Years count
// from 1900 and show their last two digits without a leading zero, so 105 gives "5". Format 23
// gives the time since its value: from 10:30 to the test clock's 12:00 is "01:30:00". Formats 20
// to 22 look up the licence at the given address, and give "?" when there is none.
TEST_F(FieldsTest, Formats) {
    const std::pair<Field, const char*> cases[] = {
        {kAddress, "00000012:0000C0010203"},
        {kLongDuration, "26:03:04"},
        {{2, Duration{}}, ""},
        {{3, LogEvent::kRelease}, "Release License"},
        {{3, LogEvent::kUpdate}, "Unknown"},
        {{4, TDBDATE{94, 7, 4}}, "7/4/94"},
        {{17, TDBDATE{105, 1, 2}}, "1/2/5"},
        {{18, TimeOfDay{14, 5, 9}}, "2:05:09PM"},
        {{7, '\x02'}, "Yes"},
        {{9, '\x07'}, "No"},
        {{10, LicensePolicy::kSuite}, "License Suite"},
        {{11, kLsNotAuthorized}, "You are not authorized."},
        {{13, Timestamp{96, 7, 4, 10, 30, 0}}, "07/04/96 10:30:00AM"},
        {{16, '\x04'}, ""},
        {kUnlimited, "N/A"},
        {{20, editor}, "Acme"},
        {{22, editor}, "1.0"},
        {{21, editor + 100}, "?"},
        {kElapsed, "01:30:00"},
        {{24, 0}, "?"},
    };
    using FormatData = std::int16_t(const char*, std::uint16_t, const void*, char*, std::uint16_t);
    FormatData* const formatData = module.find<FormatData>("MET_FORMATDATA");
    // Both exports must give the same text for a case: the one that takes a path and a number, and
    // the one that takes the schema's structures.
    for (const auto& [field, expected] : cases) {
        char text[80];
        EXPECT_EQ(formatData(path.c_str(), field.format, field.bytes.data(), text, sizeof text), 0);
        EXPECT_STREQ(text, expected) << field.format;
        EXPECT_EQ(format(field), expected) << field.format;
    }
    // With no buffer to write to and no database path, the answer is -1 and no longer 0.
    EXPECT_EQ(formatData(nullptr, 12, &editor, nullptr, 8), -1);
    EXPECT_EQ(format({1, 'x'}), "00000000:000000000000");  // A schema that lies about the size.
}

// Sort keys are compared as text. A limit of 26 becomes the four hexadecimal digits "001A", so
// text order follows number order, and "(N/A)" comes before them because a bracket sorts before
// the digits.
TEST_F(FieldsTest, Sorts) {
    EXPECT_EQ(format(kUnlimited, kFormatSortKey), "(N/A)");
    EXPECT_EQ(format({19, std::int16_t{26}}, kFormatSortKey), "001A");
    EXPECT_LT(format(kLongDuration, kFormatSortKey), format({2, Duration{5}}, kFormatSortKey));
}

// An address may be given in part: "12:0000C0" equals an address that begins so. Letter case does
// not count, as "DIT" is found in "Editor". Where no comparison is possible the answer is false
// even for kQueryNotEqual, as with the duration "soon" or a missing licence. The operation with
// bit 0x10000 set must not be cut to 16 bits, or it would pass for kQueryEqual.
TEST_F(FieldsTest, Filters) {
    const std::tuple<Field, std::uint32_t, const char*, bool> cases[] = {
        {kAddress, kQueryEqual, " 12:", true},
        {kAddress, kQueryEqual, "12:0000C0", true},
        {kAddress, kQueryEqual, "12:0000C1", false},
        {kAddress, kQueryNotEqual, "12:0000C1", true},
        {kAddress, kQueryGreater, "11:FF", true},
        {kAddress, kQueryContains, "c001", true},
        {kLongDuration, kQueryEqual, "26:03:04", true},
        {kLongDuration, kQueryNotEqual, "soon", false},
        {kElapsed, kQueryGreater, "1:00", true},
        {kUnlimited, kQueryEqual, "n/a", true},
        {kUnlimited, kQueryGreater, "10", false},
        {kUnlimited, 0x10000 | kQueryEqual, "N/A", false},
        {{21, editor}, kQueryContains, "DIT", true},
        {{21, editor}, kQueryLess, "mail", true},
        {{21, editor + 100}, kQueryNotEqual, "x", false},
        {{12, std::uint16_t{1}}, kQueryEqual, "1", false},
    };
    for (const auto& [field, operation, value, expected] : cases)
        EXPECT_EQ(holds(field, operation, value), expected)
            << field.format << ' ' << operation << ' ' << value;
}

}  // namespace
}  // namespace tamrel::tmet
