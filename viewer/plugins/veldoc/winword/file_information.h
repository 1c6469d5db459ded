#pragma once

#include <optional>

#include "document/byte_source.h"
#include "document/document_type.h"

namespace tamrel::veldoc {

struct FileRange {
    std::uint32_t position = 0;
    std::uint32_t length = 0;
};

/// The file information block (FIB) that begins a Word for Windows document of any version.
struct FileInformation {
    /// Nothing if the text does not lie inside the file.
    static std::optional<FileInformation> parse(ByteView header, DocumentType type, std::uint32_t fileLength);

    bool word6 = false;
    /// Written on the Macintosh: the text is in its character set.
    bool macintosh = false;
    std::uint16_t version = 0;
    /// Fast-saved: the complex part says where the pieces of the text lie.
    bool complex = false;
    std::uint32_t textStart = 0;  ///< Unless complex.
    std::uint32_t textLength = 0;
    std::uint32_t formatPagesEnd = 0;
    FileRange styleSheet;
    FileRange characterBins;
    FileRange paragraphBins;
    FileRange fontNames;
    FileRange complexPart;
};

}  // namespace tamrel::veldoc
