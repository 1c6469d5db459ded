#pragma once

// A fast save appends its text to the file and describes the result in the complex part: blocks of a type
// byte and a length, first property lists and then the piece table.

#include <vector>

#include "document/byte_source.h"
#include "winword/file_information.h"

namespace tamrel::veldoc {

/// A stretch of the text in the file, whatever its formats.
struct StoredPiece {
    FileRange range;
    ByteView changes;            ///< Applied over its paragraphs' properties.
    bool passesStyleOn = false;  ///< Its paragraph goes on in the next piece.
};

/// The pieces in the order of the text, each inside the file. They point into `complexPart`.
Result<std::vector<StoredPiece>> parseComplexPart(ByteView complexPart, const FileInformation& block,
                                                  std::uint32_t fileLength);

}  // namespace tamrel::veldoc
