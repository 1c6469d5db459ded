#pragma once

#include "document/byte_source.h"
#include "document/piece_table.h"

namespace tamrel::veldoc {

/// A document's characters, through a buffer of one block of the file. Reading is as quick backwards as
/// forwards.
class TextReader {
public:
    static constexpr int kEndOfText = -1;

    TextReader(ByteSource& source, const PieceTable& pieces) : source_(source), pieces_(pieces) {}

    /// 0 to 255. The text also ends where the file does, and at a failure, which status() then tells.
    int at(TextPosition position) {
        if (position - windowStart_ >= window_.size() && !moveWindow(position)) return kEndOfText;
        return window_[position - windowStart_];
    }

    /// The piece of the last character that at() gave.
    const Piece& piece() const { return *piece_; }
    TextPosition textLength() const { return pieces_.textLength(); }
    const Status& status() const { return status_; }

private:
    bool moveWindow(TextPosition position);

    ByteSource& source_;
    const PieceTable& pieces_;
    Status status_;
    Bytes block_;
    std::uint32_t blockStart_ = 0;
    const Piece* piece_ = nullptr;
    ByteView window_;  ///< What the block holds of the piece.
    TextPosition windowStart_ = 0;
};

}  // namespace tamrel::veldoc
