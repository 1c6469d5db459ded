#pragma once

// Between a WordPerfect document's prefix and its text lie packets: fonts, graphics and the like. A chain of
// index blocks lists them.

#include <deque>
#include <optional>
#include <string_view>

#include "document/byte_source.h"

namespace tamrel::veldoc::wordperfect {

class Packets {
public:
    /// A packet that does not fit the file is left out.
    Status load(ByteSource& source, std::uint32_t indexPosition);

    /// Empty if the document has no such font.
    std::string_view firstFace() const;
    std::string_view face(unsigned fontNumber) const;

    /// The file position of the OLE description that belongs to a box.
    std::optional<std::uint64_t> findBoxDescription(std::string_view boxName) const;

    /// Graphics are stored in the order of their boxes. Empty if there is none left, or it is cut short.
    Bytes takeNextGraphic(ByteSource& source);

private:
    struct Range {
        std::uint32_t length = 0;
        std::uint32_t position = 0;
    };
    struct Index {
        Range fontDescriptors, fontNames, graphics, boxNames;
    };

    static Result<Index> readIndex(ByteSource& source, std::uint32_t position);
    Status loadGraphicSizes(ByteSource& source, std::uint32_t position);
    std::string_view faceAt(std::size_t offset) const;

    Bytes fontDescriptors_;
    Bytes fontNames_;
    Bytes boxNames_;
    std::uint32_t boxNamesPosition_ = 0;
    std::deque<std::uint32_t> graphicSizes_;
    std::uint64_t nextGraphic_ = 0;
};

}  // namespace tamrel::veldoc::wordperfect
