#pragma once

#include <optional>
#include <string>

#include "text_source.h"
#include "window/font.h"

namespace tamrel::print {

// Cuts a text into the lines that are printed. Each line takes at least one character of it.
class LineBreaker {
public:
    struct Line {
        std::string text;
        bool endsPage = false;
    };

    // With a wrap width, a word that does not fit starts the next line, and one wider than that is broken.
    LineBreaker(TextSource& source, const Font& font, std::optional<int> wrapWidth)
        : source_(source), font_(font), wrapWidth_(wrapWidth) {}

    bool atEnd() { return carried_.empty() && source_.atEnd(); }
    Line next();

private:
    TextSource& source_;
    const Font font_;
    const std::optional<int> wrapWidth_;
    std::string carried_;  // the start of the word that did not fit
};

}  // namespace tamrel::print
