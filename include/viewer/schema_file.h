#pragma once

// Recognising a database of the schema layer. Its extension says little: DAT and LOG are also texts.

#include <array>
#include <string_view>

#include "base/file.h"

namespace tamrel::viewer {

/// The type under which VELVWR7.INI lists the parsers for such a file.
constexpr char kSchemaFileType[] = "TDB";

/// Shows no message. A file that another program keeps to itself counts as a database.
inline bool isSchemaFile(std::string_view path) {
    constexpr std::size_t kSignatureEnd = 194;
    constexpr std::size_t kTagOffset = 188;
    const Result<File> file = File::open(path);
    if (!file) return file.error() == Error::kSharingViolation;
    std::array<std::uint8_t, kSignatureEnd> head;
    return file->readExactlyAt(0, head).ok() && asText(head).substr(kTagOffset).starts_with("SCHM");
}

}  // namespace tamrel::viewer
