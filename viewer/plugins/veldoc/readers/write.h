#pragma once

// Windows Write and Word for DOS: pages of 128 bytes, the first a header, then the text, then its formats.

#include <optional>

#include "document/byte_source.h"
#include "document/document.h"
#include "document/object_services.h"

namespace tamrel::veldoc {

struct WriteHeader {
    /// Nothing if the text does not lie inside the file.
    static std::optional<WriteHeader> parse(ByteView header, std::uint32_t fileLength);

    std::uint32_t textEnd = 0;
    std::uint16_t firstParagraphPage = 0;
    std::uint16_t endParagraphPage = 0;
};

/// Of a Write document, running heads and pictures are left out; an OLE object shows in the place of its
/// paragraph.
Status readWrite(ByteSource& source, const WriteHeader& header, ObjectServices& services, Document& document);

}  // namespace tamrel::veldoc
