#pragma once

#include <string>
#include <vector>

#include "winword/properties.h"

namespace tamrel::veldoc {

/// A document's fonts, by number.
class FontNames {
public:
    FontNames(ByteView table, bool word6);

    /// A number beyond the table changes nothing.
    void setFace(unsigned number, Font& font) const;
    /// The font of characters with these properties.
    Font fontOf(const Formatting& formatting) const;

private:
    struct Entry {
        std::uint8_t pitchAndFamily;
        std::string face;
    };
    std::vector<Entry> entries_;
};

}  // namespace tamrel::veldoc
