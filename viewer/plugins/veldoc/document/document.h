#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "document/document_type.h"
#include "document/piece_table.h"
#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// Keeps each distinct font and format once, at an address that never changes.
class FormatTable {
public:
    /// The entry for `format` in `font`.
    const TextFormat* enter(TextFormat format, const Font& font);

private:
    struct FormatHash {
        std::size_t operator()(const TextFormat& format) const;
    };

    std::unordered_map<std::string, Font> fonts_;  ///< By their bytes, with the face in upper case.
    std::unordered_set<TextFormat, FormatHash> formats_;
};

/// All that a load learns about a document. The text itself stays in the file.
struct Document {
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    DocumentType type = DOCTYPE_OTHER;
    PieceTable pieces;
    FormatTable formats;
    std::deque<TableRow> rows;
    std::deque<TextObject> objects;
};

inline int pointsToPixels(int points) {
    return MulDiv(points, kScreenDpi, 72);
}
inline int twipsToPixels(int twips) {
    return pointsToPixels(twips / 20);
}
/// The Font::height of characters so many points high.
inline std::int16_t fontHeight(int points) {
    return static_cast<std::int16_t>(pointsToPixels(-points));
}

}  // namespace tamrel::veldoc
