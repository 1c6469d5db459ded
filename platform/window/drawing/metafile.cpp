/*
 * Splits a stored metafile into its records and finds, measures or moves the blocks of pixels
 * among them. fromBytes checks the headers and keeps only what follows them, so the stored bytes
 * start with the first record. The other methods of Metafile walk the list from records() and let
 * BlockTransfer::of pick out the transfers. The parameters of a record are a view into the stored
 * bytes, so a Metafile that shares those bytes must outlive its records.
 */
#include "window/metafile.h"

#include <algorithm>

#include "drawing/metafile_records.h"

namespace tamrel {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint32_t kRecordHeaderWords = 3;
constexpr std::uint16_t kLastKind = 2;  // 1 in memory, 2 on disk; some writers leave 0

}  // namespace

namespace window {

std::optional<BlockTransfer> BlockTransfer::of(const Metafile::Record& record) {
    const std::uint16_t function = record.function;
    const bool stretches =
        function == META_STRETCHBLT || function == META_DIBSTRETCHBLT || function == META_STRETCHDIB;
    if (!stretches && function != META_BITBLT && function != META_DIBBITBLT) return {};

    ByteReader reader(record.parameters);
    BlockTransfer transfer;
    transfer.rasterOperation = reader.u32();
    if (function == META_STRETCHDIB) reader.skip(2);  // how the colour table is meant
    if (stretches) transfer.sourceSize = readSize(reader);
    transfer.source = readPoint(reader);
    // Without a bitmap, a record has as many words as its function's high byte says, one of them unused.
    if (function != META_STRETCHDIB && record.parameters.size() / 2 == function / 256U) reader.skip(2);
    transfer.destinationSize = readSize(reader);
    transfer.destinationOffset = reader.position();
    transfer.destination = readPoint(reader);
    // Records that do not stretch carry one size, which serves for both sides.
    if (!stretches) transfer.sourceSize = transfer.destinationSize;
    transfer.bitmap = reader.rest();
    return reader.ok() ? std::optional(transfer) : std::nullopt;
}

}  // namespace window

Metafile Metafile::fromBytes(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    // A second reader looks at the key, so without a placeable header the first one still stands
    // at the start.
    if (ByteReader(bytes).u32() == kPlaceableKey) reader.skip(kPlaceableHeaderSize);
    ByteReader header(reader.bytes(kHeaderWords * 2));
    if (header.u16() > kLastKind || header.u16() != kHeaderWords) return {};
    Metafile metafile;
    metafile.bytes_ = std::make_shared<const Bytes>(toBytes(reader.rest()));
    return metafile;
}

std::vector<Metafile::Record> Metafile::records() const {
    std::vector<Record> records;
    for (ByteReader reader(bytes_ ? ByteView(*bytes_) : ByteView());;) {
        const std::uint32_t words = reader.u32();
        const std::uint16_t function = reader.u16();
        // The size counts its own three header words, and a smaller one would wrap round in the
        // subtraction below. A size of 5 leaves 2 words, or 4 bytes, of parameters.
        if (words < kRecordHeaderWords || function == window::META_EOF) return records;
        const ByteView parameters = reader.bytes(std::size_t{words - kRecordHeaderWords} * 2);
        if (!reader.ok()) return records;
        records.push_back({function, parameters});
    }
}

std::optional<Size> Metafile::lastBlockSize() const {
    std::optional<Size> size;
    for (const Record& record : records())
        if (const auto transfer = window::BlockTransfer::of(record)) size = transfer->destinationSize;
    return size;
}

Metafile Metafile::withBlocksAtOrigin() const {
    if (!bytes_) return {};
    Bytes moved = *bytes_;
    for (const Record& record : records()) {
        if (const auto transfer = window::BlockTransfer::of(record)) {
            // The parameters point into bytes_, so this difference is an offset that also holds in
            // the copy. BlockTransfer::of has already read the two words there, y and x, so all
            // four bytes lie inside the record.
            const auto destination = &record.parameters[transfer->destinationOffset] - bytes_->data();
            std::fill_n(moved.begin() + destination, 2 * sizeof(std::int16_t), 0);
        }
    }
    Metafile metafile;
    metafile.bytes_ = std::make_shared<const Bytes>(std::move(moved));
    return metafile;
}

}  // namespace tamrel
