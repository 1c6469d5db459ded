#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "base/export.h"

namespace tamrel::tautil {

// The second header of a Windows or OS/2 program, to which its DOS header points.
struct NewHeader {
    std::size_t offset;
    std::string_view signature;  // "NE", "PE" and so on
};

/// Nothing unless the program holds the first 64 bytes of such a header.
TAMREL_API std::optional<NewHeader> findNewHeader(ByteView program);

}  // namespace tamrel::tautil
