#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// A stretch of the text that lies in one place in the file and has one format.
struct Piece {
    TextPosition position = 0;
    std::uint32_t length = 0;
    std::uint32_t filePosition = 0;
    const TextFormat* format = nullptr;  ///< Null in a document without formats.
    std::uint8_t standIn = 0;            ///< Unless 0, the piece's one character, which is not in the file.

    TextPosition end() const { return position + length; }
};

/// Maps the text to the file. It only grows at its end, so pieces ascend and none is empty.
class PieceTable {
public:
    void append(std::uint32_t filePosition, std::uint32_t length, const TextFormat* format = nullptr) {
        if (length != 0) pieces_.push_back({textLength(), length, filePosition, format});
    }

    void appendStandIn(std::uint8_t character, const TextFormat* format) {
        pieces_.push_back({.position = textLength(), .length = 1, .format = format, .standIn = character});
    }

    TextPosition textLength() const { return pieces_.empty() ? 0 : pieces_.back().end(); }

    const Piece& find(TextPosition position) const {
        assert(position < textLength());
        return *std::ranges::upper_bound(pieces_, position, {}, &Piece::end);
    }

private:
    std::vector<Piece> pieces_;
};

}  // namespace tamrel::veldoc
