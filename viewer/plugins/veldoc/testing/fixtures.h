#pragma once

// Documents of every format, built in code.

#include <string>
#include <vector>

#include "base/bytes.h"
#include "document/document_type.h"

namespace tamrel::veldoc {

/// The bytes of a string literal, NULs included.
template <std::size_t Size>
std::string raw(const char (&literal)[Size]) {
    return {literal, Size - 1};
}

struct WriteParagraph {
    std::string text;
    std::uint8_t kind = 0;  ///< 0x10 a picture, 0x02 or 0x04 a running head.
};
/// Write 3.1 marks a document with objects apart.
Bytes writeDocument(const std::vector<WriteParagraph>& paragraphs, bool withObjects = false);
/// The text of a Write paragraph that holds an embedded object, shown by `metafileBytes()`, 96 by 48 pixels.
std::string writeObject(std::string_view className, ByteView nativeData);
Bytes wordDosFile(std::string_view text);
Bytes amiProFile(std::string_view text);

struct WordPerfectPacket {
    std::uint16_t type;
    Bytes data;
};
Bytes wordPerfectFile(std::string_view area, const std::vector<WordPerfectPacket>& packets = {},
                      std::uint8_t majorVersion = 0);
/// A variable-length code of `size` bytes with these (offset, bytes) in it.
std::string wordPerfectCode(std::uint16_t code, std::uint16_t size,
                            const std::vector<std::pair<std::size_t, std::string>>& fields = {});

/// A Word for Windows document. For 6.0, build() gives the bytes of the stream.
struct WinWordFile {
    /// Where `data` lies, for pictures and objects, and where the text does.
    static constexpr std::uint32_t kDataPosition = 0x200;
    static constexpr std::uint32_t kTextPosition = 0x400;

    struct Run {
        std::string text;
        std::string properties;
    };
    struct Paragraph {
        std::vector<Run> runs;
        std::uint8_t style = 0;
        std::string changes;
    };
    struct Style {
        std::uint8_t basedOn = 0;
        std::string changes;
        std::string characterProperties;
    };
    struct Piece {
        std::uint32_t offset;  ///< In the stored text.
        std::uint32_t length;
        std::uint16_t reference = 0;
    };

    DocumentType type = DOCTYPE_WINWORD2;
    std::vector<Paragraph> paragraphs;  ///< Each gets a page, and only the first page is listed.
    std::vector<Style> styles;          ///< From number 0 on.
    std::vector<std::string> fonts;
    std::vector<std::uint8_t> fontCharSets;  ///< 6.0: of the fonts by number; ANSI for those beyond it.
    bool macintosh = false;                  ///< Written on the Macintosh.
    Bytes data;
    std::vector<Piece> pieces;  ///< With these it is fast-saved, and all pages are listed.
    std::vector<std::string> propertyLists;

    Bytes build() const;
};

Bytes metafileBytes();
/// A picture header and a metafile, 96 by 48 pixels.
Bytes metafilePicture();
/// A picture header and a bitmap of 16 by 2 pixels.
Bytes bitmapPicture();
Bytes ole1Description(std::string_view className, std::string_view topic, std::string_view item,
                      ByteView data);

/// A document that uses most of what its reader knows, for fuzzing and truncating.
Bytes sampleDocument(DocumentType type);
Bytes sampleFastSave(DocumentType type);

}  // namespace tamrel::veldoc
