// Reading a database of release 1.50. docs/formats/release-150.md describes the five kinds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "dbengine/database.h"
#include "tefdb/definition.h"

namespace tamrel::taconv {

/// The fields of an old record in their stored order, bound to the variables that receive them.
class OldFields {
public:
    template <std::size_t Size>
    OldFields& key(FixedText<Size>& value, int index, char unique = kDbUnique) {
        return add({kDbFieldString, kDbKeyText, unique, Size, static_cast<std::uint8_t>(index), value.chars});
    }
    template <std::size_t... Sizes>
    OldFields& text(FixedText<Sizes>&... values) {
        return plain(kDbFieldString, values...);
    }
    template <class... Values>
    OldFields& longs(Values&... values) {
        static_assert(((sizeof values == 4) && ...));
        return plain(kDbFieldLong, values...);
    }
    /// The metering files say kDbFieldInt and the inventory kDbFieldShort, and the engine tells them apart.
    template <class... Values>
    OldFields& words(char type, Values&... values) {
        static_assert(((sizeof values == 2) && ...));
        return plain(type, values...);
    }
    template <class... Values>
    OldFields& binary(Values&... values) {
        return plain(kDbFieldBinary, values...);
    }
    /// The last field, of variable length. A longer value makes the record unreadable.
    template <std::size_t Capacity>
    OldFields& blob(tdb::Blob<Capacity>& value) {
        takeBlob_ = [&value](ByteView bytes) { return value.assign(bytes); };
        return *this;
    }

    /// Fills the variables from the current record.
    [[nodiscard]] bool read(Database& database);

private:
    template <class... Values>
    OldFields& plain(char type, Values&... values) {
        (add({type, kDbKeyNone, kDbNotIndexed, sizeof values, 0, &values}), ...);
        return *this;
    }
    OldFields& add(const DATALIST& field) {
        fields_.push_back(field);
        return *this;
    }

    std::vector<DATALIST> fields_;
    std::function<bool(ByteView)> takeBlob_;
};

/// Which entries of an index to visit: those whose first `length` characters are `owner`. By default, all.
struct KeyRange {
    std::string owner{};
    std::size_t length = 0;

    static KeyRange equalTo(std::string_view key) { return {std::string(key), std::string::npos}; }
    static KeyRange startingWith(std::string_view start) { return {std::string(start), start.size()}; }
};

class OldDatabase {
public:
    /// Rewrites the file into the engine's present layout, so it must be a copy. False for a file of another
    /// kind or release, and for one whose trees are damaged.
    [[nodiscard]] bool open(const std::string& path, std::string_view banner, std::uint32_t tag);

    /// Whether each key stands in the record that it leads to. Records are found through their owners' keys,
    /// so a damaged one would lose them unnoticed, and the engine's checksums cover only a record's end.
    [[nodiscard]] bool keysMatchRecords();

    /// Makes each record of the range current and calls `visit`, which may walk other indexes. False as soon
    /// as a visit answers false or the index cannot be read.
    [[nodiscard]] bool forEach(int index, const KeyRange& range, const std::function<bool()>& visit);
    /// Makes the index's first record current, if there is one.
    [[nodiscard]] bool first(int index) { return database_.skip(index, kDbFirst); }

    [[nodiscard]] bool read(OldFields& fields) { return fields.read(database_); }
    [[nodiscard]] bool read(DATALIST* description) { return database_.read(description); }
    std::int32_t recordCount() { return database_.count(); }

    /// Makes sure that a new file gives out no id which this one has given out.
    [[nodiscard]] bool passIdCounterTo(PSP* target);

private:
    DbSession session_;
    Database database_;
};

}  // namespace tamrel::taconv
