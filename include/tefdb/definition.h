// The one way to declare a table. The row's struct gives each field its type and size; the list gives it its
// names and its part in the table. The stored schema and the engine's record description follow from the two.
//
//     struct Book {
//         FixedText<9> id;
//         FixedText<65> title;
//         Le16 copies;
//         tdb::Blob<4000> cover;
//         TDBREPLICATE stamp;
//     };
//
//     enum : std::uint32_t { kBookById = 1, kBookByTitle, kBookByStamp };
//     constexpr tdb::Index kIndexes[] = {tdb::unique(kBookById), tdb::duplicates(kBookByTitle,
//     kIndexStringNoCase),
//                                        tdb::duplicates(kBookByStamp)};
//
//     using tdb::field;
//     const tdb::TableDefinition<Book> kBooks{
//         {.number = kBookById, .name = "Book_Table", .label = "Books", .indexes = kIndexes},
//         {field(&Book::id, "Book_ID").index(kBookById).link().hidden(),
//          field(&Book::title, "Title", "Book Title", tdb::kTextQuery).index(kBookByTitle).width(25),
//          field(&Book::copies, "Copies"),
//          field(&Book::cover, "Cover").hidden(),
//          field(&Book::stamp, "Stamp").index(kBookByStamp).hidden()}};
//
// Fields are stored in the order of the list. The struct may have another order, be packed, inherit members
// and have members that are not stored. framework/tefdb/tests/library_tables.h shows every feature.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "querycond/query_condition.h"
#include "tefdb/types.h"

namespace tamrel::tdb {

/// A binary field of variable length; only the bytes in use are stored.
template <std::size_t Capacity>
struct Blob {
    Le32 size;
    std::uint8_t data[Capacity] = {};

    ByteView bytes() const { return {data, size.value()}; }

    /// False, with nothing changed, when the bytes do not fit.
    [[nodiscard]] bool assign(ByteView from) {
        if (from.size() > Capacity) return false;
        std::ranges::copy(from, data);
        size = static_cast<std::uint32_t>(from.size());
        return true;
    }
};

// Indexes belong to the file: all its tables name the same list.

struct Index {
    std::uint32_t number = 0;
    TdbKeyType keyType = TDB_INDEX_UNIQUE;
    TdbIndexType type = kIndexString;
    std::span<const SCHMSEGFLDS> segments = {};
    std::optional<std::uint32_t> position = {};

    /// Stores another position than the index's place in the list.
    constexpr Index at(std::uint32_t storedPosition) const {
        return {number, keyType, type, segments, storedPosition};
    }
};

constexpr Index unique(std::uint32_t number, TdbIndexType type = kIndexString) {
    return {number, TDB_INDEX_UNIQUE, type};
}
constexpr Index duplicates(std::uint32_t number, TdbIndexType type = kIndexString) {
    return {number, TDB_INDEX_DUPS, type};
}

/// Segmented indexes. The segments are a constexpr array of their own, and the table has a segmentedKey().
constexpr Index unique(std::uint32_t number, std::span<const SCHMSEGFLDS> segments) {
    return {number, TDB_INDEX_UNIQUE, kIndexSegmented, segments};
}
constexpr Index duplicates(std::uint32_t number, std::span<const SCHMSEGFLDS> segments) {
    return {number, TDB_INDEX_DUPS, kIndexSegmented, segments};
}
constexpr SCHMSEGFLDS ascending(std::uint32_t fieldNumber, TdbIndexType type) {
    return {SCHMSEGFLDS::kSize, fieldNumber, type, 1};
}
constexpr SCHMSEGFLDS descending(std::uint32_t fieldNumber, TdbIndexType type) {
    return {SCHMSEGFLDS::kSize, fieldNumber, type, 0};
}

// A value list says which operators a filter may apply to a field, and names an enumeration's values.

struct NamedValue {
    std::uint32_t value;
    const char* text;
};

struct ValueList {
    const char* name = "";
    std::uint32_t operators = 0;
    std::span<const NamedValue> values = {};
};

constexpr ValueList kTextQuery{"QInfo_Str", kQueryComparisons | kQueryContains};
constexpr ValueList kNumberQuery{"QInfo_Num", kQueryComparisons};
constexpr ValueList kLoginQuery{"QInfo_Login", kQueryComparisons | kQueryContains | kQueryMembership};
constexpr ValueList kNoQuery{"QInfo_None", 0};

/// A field with the type of its row forgotten.
struct FieldLayout {
    const char* name = "";
    const char* label = "";
    const char* valueList = "";
    const char* sample = "";
    TdbFieldType type = kFieldVarBinary;
    std::uint8_t flags = 0;
    std::size_t offset = 0;
    std::uint32_t size = 0;
    std::optional<std::size_t> lengthOffset = {};  ///< Where a Blob keeps its size.
    std::optional<std::uint32_t> declaredSize = {};
    std::optional<std::uint16_t> format = {};
    std::uint32_t index = 0;
    std::uint32_t displayWidth = 0;
    bool isLink = false;
    std::uint32_t declaredLength = 0;  ///< 0 for the size.
};

/// A field of a row of type Owner, made by field() and refined by chained calls.
template <class Owner>
struct Field {
    FieldLayout layout;

    /// The field is the key of that index.
    Field index(std::uint32_t number) const { return with(&FieldLayout::index, number); }
    /// A copy of the database matches records by this field. A table has at most one.
    Field link() const { return with(&FieldLayout::isLink, true); }
    Field hidden() const { return with(&FieldLayout::flags, layout.flags | kFieldHidden); }
    /// Shown, sorted and compared as a signed number, whatever the member's type.
    Field signedNumber() const { return with(&FieldLayout::flags, layout.flags | kFieldSigned); }
    /// The column's width in characters.
    Field width(std::uint32_t characters) const { return with(&FieldLayout::displayWidth, characters); }
    /// An example value for the query builder.
    Field sample(const char* text) const { return with(&FieldLayout::sample, text); }

    /// Another data type than the member's suggests. The size stays the member's.
    Field as(TdbFieldType type) const { return with(&FieldLayout::type, type); }
    /// One of the values of the field's value list.
    Field enumeration() const { return as(kFieldEnumeration); }
    /// Formatted and compared by the table's callbacks, which get the number as the field's user data.
    Field custom(std::uint16_t formatNumber) const {
        return as(kFieldCustom).with(&FieldLayout::format, formatNumber);
    }
    /// The size that the stored schema states, where that is not a Blob's capacity.
    Field declaredSize(std::uint32_t size) const { return with(&FieldLayout::declaredSize, size); }
    /// The current length that the stored schema states, where that is not the size.
    Field declaredLength(std::uint32_t length) const { return with(&FieldLayout::declaredLength, length); }

    template <class Member, class Value>
    Field with(Member FieldLayout::*member, Value value) const {
        Field changed = *this;
        changed.layout.*member = static_cast<Member>(value);
        return changed;
    }
};

namespace detail {

template <class Row>
inline const Row kProbe{};

inline std::size_t distance(const void* from, const void* to) {
    return static_cast<std::size_t>(static_cast<const char*>(to) - static_cast<const char*>(from));
}

template <class T>
constexpr bool kIsBlob = false;
template <std::size_t Capacity>
constexpr bool kIsBlob<Blob<Capacity>> = true;

template <class T>
constexpr bool kIsText = std::is_same_v<std::remove_extent_t<T>, char>;
template <std::size_t Size>
constexpr bool kIsText<FixedText<Size>> = true;

template <class T>
constexpr TdbFieldType fieldTypeOf() {
    if constexpr (requires { typename T::Value; }) return fieldTypeOf<typename T::Value>();  // a LittleEndian
    if (std::is_same_v<T, char>) return kFieldChar;
    if (kIsText<T>) return kFieldVarChar;
    if (std::is_enum_v<T>) return kFieldEnumeration;
    if (std::is_integral_v<T> && sizeof(T) <= 4) return sizeof(T) == 4 ? kFieldInteger : kFieldSmallInt;
    if (std::is_same_v<T, float>) return kFieldFloat;
    if (std::is_same_v<T, double>) return kFieldDouble;
    if (std::is_same_v<T, TDBTIME> || std::is_same_v<T, TimeOfDay>) return kFieldTime;
    if (std::is_same_v<T, TDBDATE>) return kFieldDate;
    if (std::is_same_v<T, TDBDATETIME> || std::is_same_v<T, Timestamp>) return kFieldDateTime;
    if (std::is_same_v<T, TDBREPLICATE>) return kFieldReplication;
    return kFieldVarBinary;
}

struct NoOwner {};

}  // namespace detail

/// Declares a member as a field. The label is what users see, the name when omitted. The data type is:
///
///     FixedText<N>, char[N]    VarChar        Le32, any 32-bit integer      Integer
///     char                     Char           Le16, any shorter integer     SmallInt
///     an enum                  Enumeration    float, double                 Float, Double
///     TDBTIME, TimeOfDay       Time           TDBDATETIME, Timestamp        DateTime
///     TDBDATE                  Date           TDBREPLICATE                  WanReplication
///     Blob<N>, and any other array or struct: VarBinary
template <class Owner, class Member>
Field<Owner> field(Member Owner::*member, const char* name, const char* label = nullptr,
                   const ValueList& values = {}) {
    static_assert(std::is_trivially_copyable_v<Member> && !std::is_pointer_v<Member>);
    const Owner& probe = detail::kProbe<Owner>;
    FieldLayout layout{.name = name,
                       .label = label ? label : name,
                       .valueList = values.name,
                       .type = detail::fieldTypeOf<Member>(),
                       .offset = detail::distance(&probe, &(probe.*member)),
                       .size = sizeof(Member)};
    if constexpr (detail::kIsBlob<Member>) {
        layout.lengthOffset = layout.offset + offsetof(Member, size);
        layout.offset += offsetof(Member, data);
        layout.size = sizeof(Member::data);
    }
    return {layout};
}

/// The field that puts a table's records into a segmented index. It has no member.
inline Field<detail::NoOwner> segmentedKey(const char* name, std::uint32_t index) {
    return {{.name = name, .label = name, .type = kFieldSegmentedKey, .index = index}};
}

/// The module that formats and compares custom fields, and its two functions.
struct Callbacks {
    const char* module = nullptr;
    const char* format = nullptr;
    const char* query = nullptr;
};

struct TableHead {
    std::uint32_t number = 0;  ///< The table's primary index.
    const char* name = "";
    const char* label = nullptr;  ///< What users see; the name when omitted.
    std::span<const Index> indexes = {};
    Callbacks callbacks = {};
    std::uint32_t group = 0;
    bool allHidden = false;  ///< Saves writing hidden() on every field.
};

/// A table with the type of its row forgotten.
struct TableLayout {
    TableHead head;
    std::vector<FieldLayout> fields;
};

template <class Row>
struct TableDefinition : TableLayout {
    /// Accepts the fields of Row and of its bases only.
    struct RowField {
        template <class Owner>
        requires std::derived_from<Row, Owner> RowField(const Field<Owner>& field) : layout(field.layout) {
            const Row& probe = detail::kProbe<Row>;
            const std::size_t base = detail::distance(&probe, static_cast<const Owner*>(&probe));
            layout.offset += base;
            if (layout.lengthOffset) *layout.lengthOffset += base;
        }
        RowField(const Field<detail::NoOwner>& field) : layout(field.layout) {}

        FieldLayout layout;
    };

    TableDefinition(const TableHead& tableHead, std::initializer_list<RowField> rowFields)
        : TableLayout{tableHead, {}} {
        for (const RowField& field : rowFields) fields.push_back(field.layout);
    }
};

}  // namespace tamrel::tdb
