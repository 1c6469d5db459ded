// Writes databases of release 1.50 field by field, without any of the converter's declarations.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "dbengine/database.h"

namespace tamrel::release150 {

struct Field {
    char type;
    Bytes value;
    std::uint8_t index = 0;
    char unique = kDbNotIndexed;
};

// Named by the engine's type letters.
Field S(std::string_view text);
Field L(std::uint32_t number);
Field I(std::uint16_t number);
Field H(std::uint16_t number);
/// Padded with zeros to `size`.
Field B(Bytes bytes, std::size_t size = 0);
Field uniqueKey(std::uint8_t index, std::string_view text);
Field key(std::uint8_t index, std::string_view text);

/// The file is complete, and in the old layout, when this object goes.
class OldFile {
public:
    /// The file's id counter ends up at this or above.
    static constexpr DbRecordNumber kIdCounter = 5000;

    OldFile(std::string path, std::string banner, std::uint32_t tag);
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;
    ~OldFile();

    void add(std::initializer_list<Field> record);

private:
    std::string path_;
    std::string banner_;
    std::uint32_t tag_;
    DbSession session_;
    Database database_;
};

}  // namespace tamrel::release150
