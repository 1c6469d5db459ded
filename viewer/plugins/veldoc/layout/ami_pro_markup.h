#pragma once

#include <optional>

#include "layout/text_reader.h"

namespace tamrel::veldoc {

struct Markup {
    TextPosition end = 0;
    std::optional<char> character;  ///< What it stands for, if anything.
    bool endsLine = false;
};

/// Reads the tag, style name or escape that the '<', '@' or '>' at `start` begins.
Markup readAmiProMarkup(TextReader& text, TextPosition start);

}  // namespace tamrel::veldoc
