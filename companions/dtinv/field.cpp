// A field's values as text, as sort keys and against conditions; and the catalog as others see it.

#include <algorithm>
#include <map>

#include "base/format.h"
#include "catalog.h"
#include "tafilter/catalog_module.h"
#include "velkrnl/international.h"

namespace tamrel::dtinv {
namespace {

/// By the fields' names.
std::map<std::string, std::string> siteLabels;
// Until DtInv_SetPlatforms is called, all fields are offered. Only isOffered reads this.
std::uint16_t sitePlatforms = kInvAllPlatforms;

// The first label goes under the name that nameOf gives for 0, such as "Custom Field 1". Empty
// labels are stored as well, so that they replace an earlier label; label() then falls back to the
// field's name.
void setLabels(std::span<const FixedText<31>> labels, std::string (*nameOf)(std::size_t)) {
    for (std::size_t number = 0; number < labels.size(); ++number)
        siteLabels[nameOf(number)] = shownText(labels[number]);
}

// Underscores in the wanted name stand for blanks, so "drive_size" finds "Drive Size".
bool isSameName(std::string_view name, std::string_view wanted) {
    return equalIgnoringCase(name, replaceAll(wanted, "_", " "));
}

/// A date without a time stands for the whole day.
bool momentMeets(const Value& value, std::string_view wanted, std::uint16_t operation) {
    const std::optional<Timestamp> moment = Krnl_DateTimeParse(wanted);
    // A text that is no date meets no condition, not even "not equal".
    if (!moment) return false;
    Timestamp own = Timestamp::from(DateTime::fromSeconds(value.number));
    // Without its time, a value of 14:30 equals a condition that names just its day, and "greater"
    // holds from the next day on. A condition that spells out midnight is treated the same way.
    if (moment->time() == TimeOfDay{}) own = Timestamp::join(own.date(), {});
    return queryHolds(own <=> *moment, operation);
}

// The order of the tests matters: the later ones rely on a wanted text that is not blank and a
// value that is not missing.
bool valueMeets(Field::Kind kind, const Value& value, std::string_view wanted, std::uint16_t operation) {
    if (operation == kQueryContains) return findIgnoringCase(value.text, wanted) != std::string_view::npos;
    // An empty condition is compared as text for numbers and moments too, so "equal" to nothing
    // finds the workstations where the value is missing.
    if (kind == Field::kText || trim(wanted).empty())
        return queryHolds(compareIgnoringCase(value.text, wanted) <=> 0, operation);
    // A missing value still carries a number, often 0, which would otherwise meet a condition such
    // as "less than 5".
    if (value.text.empty()) return operation == kQueryNotEqual;
    if (kind == Field::kMoment) return momentMeets(value, wanted, operation);
    // Numbers are compared as numbers: 1000 is greater than 540, although "1000" comes first as
    // text.
    return queryHolds(value.number <=> leadingInteger(wanted), operation);
}

// Serves the exported functions, which return one text per index. An index past the end gives 0,
// so a caller can count up from 0 until then. The buffer must have room for kCatalogTextSize
// characters.
int giveText(const std::vector<std::string>& texts, std::size_t index, char* text) {
    if (!text || index >= texts.size()) return 0;
    return storeTextCut({text, kCatalogTextSize}, texts[index]) > 0;
}

// An unknown name gives a default Field: no choices, no example, and the operators of a text.
Field fieldNamed(const char* category, const char* field) {
    const Field* const found = findField({std::string(textOf(field)), std::string(textOf(category))});
    return found ? *found : Field{};
}

}  // namespace

// A field that does not repeat reads index 0 only, even if the tag has more. Repeated values come
// in the order of the item list, so all fields of one item list them alike.
std::vector<Value> Field::valuesIn(const ItemList& items) const {
    std::vector<Value> values;
    if (repeats) {
        for (const auto& [key, data] : items)
            if (key.tag == tag) values.push_back(read(data));
    } else if (const ItemList::Data* const data = items.find(tag, 0)) {
        values.push_back(read(*data));
    }
    return values;
}

std::string Field::textIn(const ItemList& items) const {
    std::vector<std::string> texts;
    for (Value& value : valuesIn(items)) texts.push_back(std::move(value.text));
    return join(texts, ", ");
}

std::string Field::sortKeyIn(const ItemList& items) const {
    // Lower case makes the order of texts ignore case.
    if (kind == kText) return toLower(textIn(items));
    // Moments can have negative seconds, whose hexadecimal digits would sort above the positive
    // ones. The offset of 2^40 prevents that: -1 becomes "000000ffffffffff" and 640 becomes
    // "0000010000000280".
    constexpr std::int64_t kAboveAnyNegative = std::int64_t{1} << 40;
    std::string key;
    // The fixed width of 16 digits makes the order of the strings that of the numbers; several
    // values are compared one after the other. Missing values add nothing, and an empty key sorts
    // first.
    for (const Value& value : valuesIn(items))
        if (!value.text.empty()) key += formatText("%016x", value.number + kAboveAnyNegative);
    return key;
}

std::uint32_t Field::operators() const {
    if (!choices.empty()) return kQueryEquality;
    return kind == kText ? kQueryComparisons | kQueryContains : kQueryComparisons;
}

bool Field::meets(const QUERYCOND& condition, const ItemList& items) const {
    std::vector<Value> values = valuesIn(items);
    // A missing item counts as one empty value. With no value at all, any_of would be false and
    // "equal" to nothing could never hold.
    if (values.empty()) values.emplace_back();
    // The condition holds OEM text, while the values are ANSI.
    const std::string wanted = oemToAnsi(fieldText(condition.value));
    const auto holds = [&](const Value& value) {
        return valueMeets(kind, value, wanted, condition.operation);
    };
    // With 50 and 200 MB free on two drives, "not equal 50" fails because of the first, while
    // "less than 100" holds because of it.
    return condition.operation == kQueryNotEqual ? std::ranges::all_of(values, holds)
                                                 : std::ranges::any_of(values, holds);
}

std::string Field::label() const {
    const auto own = siteLabels.find(name);
    return own == siteLabels.end() || own->second.empty() ? name : own->second;
}

bool Field::isOffered() const {
    // One common bit is enough. For a site with only Macintosh, 11 & 4 is 0, so the fields for
    // kPcPlatforms are left out.
    return (platforms & sitePlatforms) != 0;
}

// Both the field and its category have to match. The pointer leads into the catalog, so the caller
// must not free it.
const Field* findField(const FieldName& name) {
    const auto found = std::ranges::find_if(catalog(), [&](const Field& field) {
        return isSameName(field.name, name.field) &&
               isSameName(kCategoryNames[field.category], name.category);
    });
    return found == catalog().end() ? nullptr : &*found;
}

// Numbers count from 0 and names from 1. The name is also the key of the site's label, so the
// catalog and setLabels must both get it here.
std::string customFieldName(std::size_t number) {
    return formatText("Custom Field %u", number + 1);
}

std::string propertyTagName(std::size_t number) {
    return formatText("Property Tag %u", number + 1);
}

std::string shownText(std::string_view oem) {
    // Line ends go first, so that each pair becomes one blank, not two: "A\r\nB\tC" gives "A B C".
    std::string text = replaceAll(oem, "\r\n", " ");
    std::ranges::replace_if(
        text, [](unsigned char character) { return character < ' '; }, ' ');
    return oemToAnsi(text);
}

std::string momentText(Timestamp moment) {
    if (!moment.date().isValid()) return "";
    return Krnl_DateFormat(moment.date()) + " " + Krnl_TimeFormat(moment.time(), false);
}

}  // namespace tamrel::dtinv

namespace tamrel {

using namespace dtinv;

std::vector<std::string> DtInv_EnumCategories() {
    return {std::begin(kCategoryNames), std::end(kCategoryNames)};
}

std::vector<std::string> DtInv_EnumFields(std::string_view category) {
    std::vector<std::string> names;
    // The list gives the catalog's names, not the site's labels, because findField knows only the
    // former.
    for (const Field& field : catalog())
        if (field.isOffered() && isSameName(kCategoryNames[field.category], category))
            names.push_back(field.name);
    return names;
}

std::string DtInv_GetField(const ItemList& workstation, const FieldName& name) {
    const Field* const field = findField(name);
    return field ? field->textIn(workstation) : "";
}

int DtInv_CompareRecords(const ItemList& a, const ItemList& b, std::size_t field) {
    // A place outside the catalog makes all workstations equal.
    if (field >= catalog().size()) return 0;
    return catalog()[field].sortKeyIn(a).compare(catalog()[field].sortKeyIn(b));
}

void DtInv_SetConfig(std::span<const FixedText<31>, invdb::kCustomFieldCount> customLabels) {
    setLabels(customLabels, customFieldName);
}

void DtInv_SetPropertyTagLabels(std::span<const FixedText<31>, invdb::kPropertyTagCount> labels) {
    setLabels(labels, propertyTagName);
}

void DtInv_SetPlatforms(std::uint16_t platforms) {
    // Replaces the earlier set of platforms instead of adding to it.
    sitePlatforms = platforms;
}

// The catalog itself stays, since it does not depend on the site.
void DtInv_Release() {
    sitePlatforms = kInvAllPlatforms;
    siteLabels.clear();
}

int DTINV_ENUMCATEGORIES(std::uint32_t tag, std::uint16_t version, std::uint16_t index, char* text) {
    const bool isOurs = tag == invdb::kInventoryFile.tag && version == invdb::kInventoryFile.version;
    return isOurs && giveText(DtInv_EnumCategories(), index, text);
}

// The list is made anew for each index, so a change of platforms during an enumeration shifts the
// places.
int DTINV_ENUMFIELDS(const char* category, std::uint16_t index, char* text) {
    return giveText(DtInv_EnumFields(textOf(category)), index, text);
}

// Only fields added with choice() have values here: Coprocessor gives "No" for 0, "Yes" for 1, and
// then the end.
int DTINV_ENUMFIELDVALUES(const char* category, const char* field, std::uint16_t index, char* text) {
    return giveText(fieldNamed(category, field).choices, index, text);
}

int DTINV_GETFIELDEXAMPLE(const char* category, const char* field, char* text) {
    return giveText({fieldNamed(category, field).example}, 0, text);
}

void DTINV_GETFIELDOPERATORS(const char* category, const char* field, std::uint16_t* operators) {
    if (operators) *operators = static_cast<std::uint16_t>(fieldNamed(category, field).operators());
}

}  // namespace tamrel
