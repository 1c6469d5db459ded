#pragma once

#include <string>
#include <vector>

#include "winword/properties.h"

namespace tamrel::veldoc {

/// A document's fonts, by number.
class FontNames {
public:
    /// 6.0 names each font's character set; a Macintosh document's text is all in that of the Macintosh.
    FontNames(ByteView table, bool word6, bool macintosh = false);

    /// A number beyond the table changes nothing.
    void setFace(unsigned number, Font& font) const;
    /// The font of characters with these properties.
    Font fontOf(const Formatting& formatting) const;

private:
    struct Entry {
        std::uint8_t pitchAndFamily;
        std::uint8_t charSet;
        std::string face;
    };
    std::vector<Entry> entries_;
    bool macintosh_;
};

}  // namespace tamrel::veldoc
