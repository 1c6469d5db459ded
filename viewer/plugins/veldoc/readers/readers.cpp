/*
 * Hands a source to the reader for its type, once that type's header has been parsed and checked
 * against the source's length. A header that does not parse, like a type with no reader, falls
 * through to the end, where the whole source becomes one piece.
 */
#include "readers/readers.h"

#include "readers/ami_pro.h"
#include "readers/write.h"
#include "winword/winword_reader.h"
#include "wordperfect/wordperfect_reader.h"

namespace tamrel::veldoc {

Status OpenDocumentReader(ByteSource& source, DocumentType type, ObjectServices& services,
                          Document& document) {
    // Set before any reader runs, because readWrite looks at it: only DOCTYPE_WRITE has its
    // paragraph pages read.
    document.type = type;
    TAMREL_ASSIGN(const Bytes header, source.readUpTo(0, kHeaderSize));

    if (type == DOCTYPE_AMIPRO) return readAmiPro(source, document);
    if (type == DOCTYPE_WORDDOS || type == DOCTYPE_WRITE) {
        if (const auto write = WriteHeader::parse(header, source.length()))
            return readWrite(source, *write, services, document);
    } else if (type == DOCTYPE_WORDPERFECT) {
        if (const auto prefix = WordPerfectPrefix::parse(header, source.length()))
            return readWordPerfect(source, *prefix, services, document);
    } else if (isWinWord(type)) {
        if (const auto block = FileInformation::parse(header, type, source.length()))
            return readWinWord(source, *block, services, document);
    }
    document.pieces.append(0, source.length());
    return {};
}

}  // namespace tamrel::veldoc
