/*
 * Moves the window that at() reads through, so that it shows the part of one piece that one 8 KB
 * block of the file holds.
 */
#include "layout/text_reader.h"

#include <algorithm>

namespace tamrel::veldoc {

bool TextReader::moveWindow(TextPosition position) {
    constexpr std::uint32_t kBlockSize = 8192;
    if (position >= textLength() || !status_.ok()) return false;
    const Piece& piece = pieces_.find(position);
    if (piece.standIn != 0) {
        piece_ = &piece;
        window_ = ByteView(&piece.standIn, 1);
        windowStart_ = piece.position;
        return true;
    }

    const std::uint32_t filePosition = piece.filePosition + (position - piece.position);
    // The subtraction is unsigned, so a position before the block wraps to a huge number and one
    // comparison covers both ends.
    if (filePosition - blockStart_ >= block_.size()) {
        window_ = {};
        blockStart_ = filePosition - filePosition % kBlockSize;
        Result<Bytes> block = source_.readUpTo(blockStart_, kBlockSize);
        status_ = block.status();
        block_ = std::move(block).valueOr({});
        if (filePosition - blockStart_ >= block_.size()) return false;
    }

    // The window is where piece and block overlap: a piece of 1000 bytes at 8000 and a block at
    // 8192 share 808 bytes, from the piece's character 192 on.
    const std::uint32_t first = std::max(piece.filePosition, blockStart_);
    const std::size_t end =
        std::min<std::size_t>(piece.filePosition + piece.length, blockStart_ + block_.size());
    piece_ = &piece;
    window_ = ByteView(block_).subspan(first - blockStart_, end - first);
    windowStart_ = piece.position + (first - piece.filePosition);
    return true;
}

}  // namespace tamrel::veldoc
