/*
 * Stores one record made of the defaults in Everything and checks how its values convert to text,
 * convert from text and compare in queries. SetUp creates the database, adds the record through
 * the typed table and then loads it through the raw handle, on which most of the checks run. The
 * helpers look up a field's descriptor by name; its lpValue points into the current record's
 * buffer, which some tests overwrite to try a value that was not stored. SetUp runs anew for each
 * test, so such a change does not reach the next one.
 */
#include "library_test.h"
#include "system_record.h"
#include "velnet/network.h"

namespace tamrel::library {
namespace {

struct Everything {
    FixedText<4> key{"K"};
    char letter = 'A';
    // The byte 0x81 is a small u with umlaut in the DOS code pages 437 and 850; converted to text
    // it becomes 0xFC, the same letter in the Windows code page.
    FixedText<20> text{"M\x81ller"};
    char longText[40] = "Some Words";
    std::uint8_t binary[3] = {'a', 'b', 'c'};
    tdb::Blob<50> longBinary{2, {'x', 'y'}};
    TDBTIME time{{10, 0, 0}};
    // Year 5 is taken as 2005: the sort key expected below holds it as 0x69, which is 105, the
    // count of years from 1900.
    TDBDATE date{5, 1, 1};
    std::int32_t signedInteger = -1;
    std::uint32_t integer = 0xFFFFFFFF;
    std::int16_t signedSmall = -2;
    // Above 32767, so a conversion, comparison or index that took the value as signed would see
    // -25536.
    std::uint16_t small = 40000;
    float real = 1.5F;
    double longReal = -2.25;
    TDBDATETIME moment{{105, 12, 31, 23, 59, 58}};
    TDBREPLICATE stamp;
    // Counted in hundredths: 1250 is shown as $12.50.
    Le32 price = 1250;
    Binding binding = Binding::kCloth;
    std::uint32_t color = 2;
};

// Segments name their fields by position from 0: 2 is text and 8 is signedInteger.
constexpr SCHMSEGFLDS kSegments[] = {tdb::ascending(2, kIndexString), tdb::ascending(8, kIndexLong)};
// Index 3 takes its key from kSegments and belongs to the field "segmented", which has no member
// in Everything.
constexpr tdb::Index kEverythingIndexes[] = {tdb::unique(1), tdb::duplicates(2),
                                             tdb::duplicates(3, kSegments), tdb::unique(4, kIndexDouble),
                                             tdb::unique(5, kIndexUShort)};

using E = Everything;
// The order of the fields is also their numbering, on which kSegments and fieldNamed() rely. A
// field inserted before signedInteger would shift the 8 used above.
const tdb::TableDefinition<E> kEverything{
    {.number = 1, .name = "Everything", .indexes = kEverythingIndexes, .callbacks = kCallbacks},
    {field(&E::key, "key").index(1),
     field(&E::letter, "letter"),
     field(&E::text, "text"),
     field(&E::longText, "longText").as(kFieldLongVarChar),
     field(&E::binary, "binary"),
     field(&E::longBinary, "longBinary").as(kFieldLongVarBinary),
     field(&E::time, "time"),
     field(&E::date, "date"),
     field(&E::signedInteger, "signedInteger").signedNumber(),
     field(&E::integer, "integer"),
     field(&E::signedSmall, "signedSmall").signedNumber(),
     field(&E::small, "small").index(5),
     field(&E::real, "real"),
     field(&E::longReal, "longReal").index(4),
     field(&E::moment, "moment"),
     field(&E::stamp, "stamp").index(2),
     field(&E::price, "price").custom(kMoneyFormat),
     field(&E::binding, "binding", "binding", kBindings),
     field(&E::color, "color", "color", kUrgencies).as(kFieldColorEnumeration),
     tdb::segmentedKey("segmented", 3)}};

// Differs from 0 and 1, the answers of a comparison, so a result that was never written can be
// told from a false one.
constexpr std::uint16_t kUntouched = 7;

/// One record with a field of every type, read back as a viewer would: knowing only the file.
class ValueTest : public SiteTest {
protected:
    void SetUp() override {
        useFixtureModules();
        ASSERT_EQ(database.create({kEverything}, {kBindings, kUrgencies}), kTdbOk);
        ASSERT_EQ(tdb::Table(database, kEverything).add(), kTdbOk);
        read();
    }

    // The order matters: the table is selected, then its first record, and only then is there a
    // record to load.
    void read() {
        ASSERT_EQ(SCHMSETCURRENTTBL(handle, 1, nullptr), kTdbOk);
        ASSERT_EQ(TDBRECORDSKIP(handle, 1, kDbFirst), kTdbOk);
        ASSERT_EQ(TDBRECORDREAD(handle), kTdbOk);
    }

    // The position in kEverything.fields serves as the field number, so "text" asks for field 2.
    // The name must be one of the table's, as a miss would ask for a number past the last field.
    SCHMFLDINFO* fieldNamed(std::string_view name) const {
        const auto found = std::ranges::find(kEverything.fields, name, &tdb::FieldLayout::name);
        return detailsOf(handle, static_cast<std::uint16_t>(found - kEverything.fields.begin())).field;
    }

    std::uint16_t test(std::string_view name, std::uint32_t operation, const char* text,
                       std::uint32_t number = 0) const {
        // The call reports success even for types that it does not compare, so only this preset
        // value shows that no answer was given.
        std::uint16_t result = kUntouched;
        EXPECT_EQ(TDBEVALUATE(handle, fieldNamed(name), text, number, operation, &result), kTdbOk);
        return result;
    }

    /// The results of = < > <= >= <> contains, and of a code that is no operator.
    std::string compare(std::string_view name, const char* text, std::uint32_t number = 0) const {
        std::string results;
        // One digit is added per operator, in this order. The low 16 bits of 0x10001 are 1, the
        // code of =, so a code cut to 16 bits would wrongly answer like =.
        for (const std::uint32_t operation : {1, 2, 4, 8, 16, 32, 64, 0x10001})
            results += std::to_string(test(name, operation, text, number));
        return results;
    }

    tdb::Database database{kPath};
    // Must stay below database, from which it is initialized.
    TEFDB* handle = database.handle();
};

TEST_F(ValueTest, EveryTypeComesBackAsItWentIn) {
    tdb::Table table(database, kEverything);
    const Everything written;
    // Without this pattern, a field that find() failed to fill could still hold the right default.
    std::ranges::fill(writableBytesOf(table.row()), 0x55);
    ASSERT_EQ(table.find(4, bytesOf(written.longReal)), kTdbOk);
    for (const tdb::FieldLayout& field : kEverything.fields) {
        // Texts are compared only up to their terminator, since the bytes after it carry no
        // meaning; other types are compared byte for byte.
        const auto valueIn = [&](const Everything& row) {
            const std::string_view bytes = asText(bytesOf(row).subspan(field.offset, field.size));
            return field.type == kFieldVarChar || field.type == kFieldLongVarChar ? fieldText(bytes) : bytes;
        };
        // The stamp is filled in when the record is added, so it cannot equal the empty one in
        // written; its status is checked instead.
        if (field.type != kFieldReplication) {
            EXPECT_EQ(valueIn(table.row()), valueIn(written)) << field.name;
        }
    }
    EXPECT_EQ(table.row().stamp.status, kTdbStampPresent);
    EXPECT_EQ(table.find(5, written.small), kTdbOk);
}

TEST_F(ValueTest, EveryTypeHasItsTextAndSortKey) {
    // The sort key of moment is hexadecimal: 0069 is year 105, C is month 12, 1F is day 31, and
    // 17, 3B and 3A are 23:59:58.
    const struct {
        const char *name, *text, *sortKey;
    } cases[] = {
        {"letter", "A", "A"},
        {"text", "M\xFCller", "M\xFCller"},
        {"longText", "Some Words", "Some Words"},
        {"binary", "abc", "abc"},
        {"longBinary", "xy", ""},
        {"time", "10:00:00AM", "0A0000"},
        {"date", "01/01/05", "0069101"},
        {"signedInteger", "-1", "-0000000001"},
        {"integer", "4294967295", "FFFFFFFF"},
        {"signedSmall", "-2", "-00002"},
        {"small", "40000", "9C40"},
        {"real", "", ""},
        {"longReal", "", ""},
        {"moment", "12/31/05 11:59:58PM", "0069C1F173B3A"},
        {"stamp", "R||0", ""},
        {"price", "$12.50", "00001250"},
        {"binding", "Cloth", "Cloth"},
        {"color", "Overdue", "Overdue"},
        {"segmented", "", ""},
    };
    for (const auto& [name, text, sortKey] : cases) {
        EXPECT_EQ(shown(handle, fieldNamed(name)), text) << name;
        EXPECT_EQ(shown(handle, fieldNamed(name), TDBCONVERTTOSORT), sortKey) << name;
    }

    // Room for four characters and the terminator: the text is cut to fit, and the call still
    // succeeds.
    char small[5];
    ASSERT_EQ(TDBCONVERTTOASCII(handle, fieldNamed("longText"), small, sizeof small), kTdbOk);
    EXPECT_STREQ(small, "Some");
    EXPECT_EQ(TDBCONVERTTOASCII(handle, fieldNamed("text"), nullptr, 5), kTdbNoOutputBuffer);
    EXPECT_EQ(TDBCONVERTTOASCII(handle, nullptr, small, 5), kTdbNoField);
    *static_cast<TDBDATE*>(fieldNamed("date")->lpValue) = {};
    // An all-zero date counts as no date and has an empty text.
    EXPECT_EQ(shown(handle, fieldNamed("date")), "");
}

TEST_F(ValueTest, ConvertsFromTextWithinTheBuffer) {
    // The size of the expected value is also the size of the buffer passed in. So "abcdef" into
    // three bytes gives "ab" and a terminator, while the single byte of letter takes 'x' without
    // one.
    const struct {
        const char *name, *text;
        Bytes value;
    } cases[] = {
        {"letter", "xyz", {'x'}},
        {"text", "abcdef", {'a', 'b', 0}},
        {"time", "2:05:09PM", {14, 5, 9, 0}},
        {"date", "7/4/96", {96, 7, 4, 0}},
        {"moment", "7/4/2005 13:14:15", {105, 7, 4, 13, 14, 15, 0, 0}},
        {"integer", "4294967294", {0xFE, 0xFF, 0xFF, 0xFF}},
        {"signedSmall", "-3 apples", {0xFD, 0xFF}},
        {"binding", "LEATHER", {3}},
        {"color", "Lost", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [name, text, expected] : cases) {
        // The pattern shows whether the trailing zero bytes, such as the fourth of time, are
        // really written.
        Bytes value(expected.size(), 0x55);
        EXPECT_EQ(TDBCONVERTFROMASCII(handle, fieldNamed(name), text, value.data(), value.size()), kTdbOk)
            << name;
        EXPECT_EQ(value, expected) << name;
    }
    std::uint8_t value[8];
    // The date fails because February has no 30th day; the other four types fail with the same
    // text.
    for (const char* name : {"binary", "real", "stamp", "price", "date"})
        EXPECT_EQ(TDBCONVERTFROMASCII(handle, fieldNamed(name), "2/30/96", value, sizeof value), kTdbFailed)
            << name;
    // A number needs its full four bytes and is not cut, unlike a text. A size of 0 is reported as
    // a bad argument instead.
    EXPECT_EQ(TDBCONVERTFROMASCII(handle, fieldNamed("integer"), "1", value, 3), kTdbFailed);
    EXPECT_EQ(TDBCONVERTFROMASCII(handle, fieldNamed("integer"), "1", value, 0), kTdbBadArgument);
}

TEST_F(ValueTest, EveryTypeMeetsEveryOperator) {
    // The value in the record is the left operand. For integer, -1 must come out below 4294967295
    // and 4294967296 above it, so the operand may not be wrapped to 32 bits.
    const struct {
        const char *name, *below, *same, *above;
    } cases[] = {
        {"letter", "64", "65", "66"},
        {"text", "Adams", "m\x9Aller", "zed"},
        {"longText", "rest", "SOME WORDS", "Some Wordsmith"},
        {"time", "9:59:59", "10:00AM", "10:00:01"},
        {"date", "12/31/99", "1/1/2005", "1/2/05"},
        {"moment", "12/31/05 23:59:57", "12/31/2005 11:59:58PM", "1/1/06"},
        {"signedInteger", "-2147483648", "-1", "2147483647"},
        {"integer", "-1", "4294967295", "4294967296"},
        {"signedSmall", "-3", "-2", "1"},
        {"small", "32767", "40000", "40001"},
        {"binding", "Board", "cloth", "Paper"},
        {"color", "Late", "OVERDUE", "Zero"},
    };
    for (const auto& [name, below, same, above] : cases) {
        // Against a lower operand, > and >= and <> hold, which sets the third, fifth and sixth
        // digits.
        EXPECT_EQ(compare(name, below), "00101100") << name;
        // An equal operand also satisfies contains, the seventh digit, even for numbers and dates.
        EXPECT_EQ(compare(name, same), "10011010") << name;
        EXPECT_EQ(compare(name, above), "01010100") << name;
        // Skips text and longText. For the other types both membership operators answer 0, so the
        // second is not the negation of the first.
        if (!std::string_view(name).ends_with("ext")) {
            EXPECT_EQ(test(name, kQueryMemberOf, same) + test(name, kQueryNotMemberOf, same), 0) << name;
        }
    }
    for (const char* name : {"binary", "longBinary", "real", "longReal", "stamp", "segmented"})
        EXPECT_EQ(compare(name, "1"), "77777777") << name;
    EXPECT_EQ(test("longText", kQueryContains, "E wO"), 1);
    EXPECT_EQ(test("binding", kQueryContains, "LOT"), 1);
    // With a null or empty text the number is the operand: 2 is the stored binding, and 3, the
    // value of "Leather", lies above it.
    EXPECT_EQ(compare("binding", nullptr, 2), "10011010");
    EXPECT_EQ(compare("binding", "", 3), "01010100");
    // The module answers for price: 12.50 is greater than 12, yet >= and <> still give 0, so the
    // library derives no operator from another.
    EXPECT_EQ(compare("price", "12"), "00100000");
    EXPECT_EQ(compare("price", "13"), "00000000");
}

TEST_F(ValueTest, GroupConditionsAskTheNetwork) {
    // Overwrites the loaded record only; the file keeps its text.
    storeTextCut({static_cast<char*>(fieldNamed("text")->lpValue), 20}, "ALICE");
    const std::string everyone = Net_GetEveryoneGroup();
    EXPECT_EQ(test("text", kQueryMemberOf, everyone.c_str()), 1);
    EXPECT_EQ(test("text", kQueryNotMemberOf, everyone.c_str()), 0);
    // An unknown group counts as one without members, so the negated condition holds.
    EXPECT_EQ(test("text", kQueryMemberOf, "NO SUCH GROUP"), 0);
    EXPECT_EQ(test("text", kQueryNotMemberOf, "NO SUCH GROUP"), 1);
}

TEST_F(ValueTest, AValueThatItsListLacksIsShownAsANumberAndMatchesNoText) {
    *static_cast<std::uint8_t*>(fieldNamed("binding")->lpValue) = 99;
    EXPECT_EQ(shown(handle, fieldNamed("binding")), "99");
    // Even <> gives 0 here, though "99" is exactly the text shown for the value.
    EXPECT_EQ(compare("binding", "99"), "00000000");
}

TEST_F(ValueTest, OnlyAnInstalledModuleWithABareNameIsCalled) {
    for (const std::string_view module :
         {"nothere.tnl", "C:\\booklook.tnl", "../fixtures/booklook.tnl", ""}) {
        SystemRecord item(kPath);
        ASSERT_TRUE(item.find("100lpszCallbackDll") && item.setValue(asBytes(module)));
        // The table is selected again once the stored module name has changed, so that price is
        // tried with the new name.
        read();
        EXPECT_EQ(shown(handle, fieldNamed("price")), "") << module;
        EXPECT_EQ(test("price", kQueryGreater, "1"), kUntouched) << module;
    }
}

}  // namespace
}  // namespace tamrel::library
