// Pictures made of drawing records (the Windows metafile format). Canvas::play shows one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

// A metafile comes from a document and is not trusted. Copies share the bytes.
class TAMREL_API Metafile {
public:
    struct Record {
        std::uint16_t function = 0;
        std::span<const std::uint8_t> parameters;
    };

    // No picture.
    Metafile() = default;
    // From the 18-byte header (which a 22-byte placeable header may precede) and the records. No picture
    // when the header is unsound; a record that does not fit the data ends the picture.
    static Metafile fromBytes(std::span<const std::uint8_t> bytes);

    explicit operator bool() const { return bytes_ != nullptr; }
    // Valid as long as the metafile is.
    std::vector<Record> records() const;

    // The destination size of the last record that transfers a block of pixels, if there is one.
    std::optional<Size> lastBlockSize() const;
    // The same picture with the destination of every such record moved to (0, 0).
    [[nodiscard]] Metafile withBlocksAtOrigin() const;

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // the records
};

}  // namespace tamrel
