// The system table's records as the engine sees them, for looking at a stored schema and damaging it.
#pragma once

#include <string>

#include "dbengine/database.h"
#include "tefdb/types.h"

namespace tamrel::library {

// Holds one record at a time: find() or skip() must succeed before setKey(), setValue() or
// remove(), which act on the record that is then current.
class SystemRecord {
public:
    explicit SystemRecord(const std::string& path) {
        (void)file_.open(session_, path, 0, {kSchemaTag, kSchemaVersion, UINT16_MAX});
    }

    bool find(const std::string& key) { return file_.find(kByKey, key.c_str()) && read(); }
    bool skip(DbSkip direction) { return file_.skip(kByKey, direction) && read(); }
    bool remove() { return file_.remove(describe()); }

    std::string key() const { return key_.str(); }
    bool setKey(std::string_view key) { return key_.assign(key) && file_.update(describe()); }
    ByteView value() const { return value_; }
    bool setValue(ByteView value) {
        value_ = toBytes(value);
        return file_.update(describe());
    }

private:
    static constexpr std::uint8_t kByKey = 23;
    static constexpr std::size_t kRoom = 0x7A00;

    bool read() {
        // Grown to full room before describe() takes its size and address, as the stored length is
        // not known until after the read.
        value_.assign(kRoom, 0);
        const bool wasRead = file_.read(describe());
        // If the read leaves the length at kRoom, the remainder is 0 and the value becomes empty;
        // a length of 7 stays 7.
        value_.resize(description_[3].length % kRoom);
        return wasRead;
    }

    // Filled in anew for each call, since assigning or resizing value_ can change the pointer and
    // length handed over.
    DATALIST* describe() {
        description_[0] = {'S', 0, 'D', 20, 24, &tableText_};
        description_[1] = {'S', 0, 'D', 32, 25, &tableName_};
        description_[2] = {'S', 0, 'U', 30, kByKey, &key_};
        description_[3] = {'B', 'N', 'N', static_cast<std::uint16_t>(value_.size()), 0, value_.data()};
        return description_;
    }

    DbSession session_;
    Database file_;
    FixedText<20> tableText_;
    FixedText<32> tableName_;
    FixedText<30> key_;
    Bytes value_;
    DATALIST description_[5];
};

}  // namespace tamrel::library
