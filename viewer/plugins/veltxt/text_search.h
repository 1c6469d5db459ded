#pragma once

// Finding a text in the document's lines.

#include <optional>
#include <string>

#include "line_source.h"
#include "selection.h"

namespace tamrel::veltxt {

struct SearchText {
    static constexpr std::size_t kMaxLength = 80;

    std::string text;
    bool matchCase = false;
};

enum class Direction { kForward, kBackward };

/// The nearest occurrence that lies wholly behind `from`, or before it. An occurrence may run over line ends,
/// which stand for the blanks that the text has there.
std::optional<TextRange> findText(LineSource& lines, const SearchText& wanted, TextPosition from,
                                  Direction direction);

}  // namespace tamrel::veltxt
