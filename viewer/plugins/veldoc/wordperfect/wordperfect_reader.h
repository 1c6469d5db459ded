#pragma once

#include <optional>

#include "document/byte_source.h"
#include "document/document.h"
#include "document/object_services.h"

namespace tamrel::veldoc {

struct WordPerfectPrefix {
    static constexpr std::uint32_t kSize = 16;

    /// Nothing if the document area does not lie inside the file.
    static std::optional<WordPerfectPrefix> parse(ByteView header, std::uint32_t fileLength);

    std::uint32_t documentArea = 0;
    std::uint8_t majorVersion = 0;
    std::uint32_t index = 0;
};

/// Cuts the document area into pieces of text between function codes, each in the format that the codes
/// before it set up.
Status readWordPerfect(ByteSource& source, const WordPerfectPrefix& prefix, ObjectServices& services,
                       Document& document);

}  // namespace tamrel::veldoc
