#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace tamrel::veldoc {

enum DocumentType : std::uint16_t {
    DOCTYPE_OTHER,  ///< Not recognised, and shown as text all the same.
    DOCTYPE_WORDDOS,
    DOCTYPE_WRITE,
    DOCTYPE_WINWORD1,
    DOCTYPE_WORDPERFECT,
    DOCTYPE_AMIPRO,
    DOCTYPE_TEXT,
    DOCTYPE_WINWORD2,
    DOCTYPE_WINWORD6,
};

constexpr bool isPlainText(DocumentType type) {
    return type == DOCTYPE_OTHER || type == DOCTYPE_TEXT;
}
constexpr bool isWinWord(DocumentType type) {
    return type == DOCTYPE_WINWORD1 || type == DOCTYPE_WINWORD2 || type == DOCTYPE_WINWORD6;
}
/// Whether the text is shown in the document's own fonts and indents.
constexpr bool hasFormats(DocumentType type) {
    return isWinWord(type) || type == DOCTYPE_WORDPERFECT;
}

/// How many of a document's first bytes tell its type.
constexpr std::size_t kHeaderSize = 360;

/// A compound file with this stream is a Word for Windows 6.0 document, and the stream stands for the file.
constexpr char kWordStream[] = "WordDocument";

/// The type of a file that has no kWordStream.
DocumentType DetectDocumentFormat(ByteView header);

}  // namespace tamrel::veldoc
