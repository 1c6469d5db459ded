#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "winword/file_information.h"
#include "winword/font_names.h"
#include "winword/properties.h"

namespace tamrel::veldoc {

/// A document's paragraph styles. A style that cannot be read ends the sheet.
class StyleSheet {
public:
    /// `sheet` and `fonts` must outlive this object.
    StyleSheet(ByteView sheet, const FileInformation& block, const FontNames& fonts);

    /// The formatting of a paragraph that has this style and nothing else.
    const Formatting& formattingOf(unsigned number);

private:
    struct Style {
        std::optional<unsigned> basedOn;  ///< Never style 0, which all styles start from.
        ByteView paragraphChanges;
        ByteView characterProperties;
    };

    void parseOldSheet(ByteView sheet);
    void parseWord6Sheet(ByteView sheet, std::uint16_t version);
    void apply(unsigned number, Formatting& formatting) const;
    void applyBuiltIn(unsigned number, Formatting& formatting) const;

    bool word6_;
    const FontNames& fonts_;
    std::unordered_map<unsigned, Style> styles_;
    std::unordered_map<unsigned, Formatting> resolved_;
};

}  // namespace tamrel::veldoc
