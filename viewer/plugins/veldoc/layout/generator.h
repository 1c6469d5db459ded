#pragma once

#include <map>

#include "document/byte_source.h"
#include "document/document.h"
#include "layout/line_breaker.h"

namespace tamrel::veldoc {

/// What a layout depends on besides the document, in pixels.
struct LayoutMetrics {
    CharacterWidths widths{};  ///< In the base font.
    int baseLineHeight = 0;
    int lineWidth = 0;
    int screenHeight = 0;
};

/// Answers the display's requests for lines.
class Generator {
public:
    /// Describes the document in `info`. All three must outlive the generator.
    Generator(Document& document, const LayoutMetrics& metrics, TxtGENBUFINFO& info, WordGENTXTBUF& buffer);

    /// Replaces the buffer's lines by those around `position`.
    Status generate(ByteSource& source, LineRequest request, TextPosition position, bool oemText);
    /// Hands a slice of the lines to the stream's taker, and leaves the buffer alone.
    Status stream(ByteSource& source, TextStream& stream, bool oemText);

private:
    TextPosition findStart(LineBreaker& breaker, TextPosition target, int heightBefore) const;
    TextPosition findScanStart(LineBreaker& breaker, TextPosition position) const;
    void fill(LineBreaker& breaker, TextPosition start, TextPosition target, int heightAhead);
    void rememberLineStarts();

    const Document& document_;
    LayoutMetrics metrics_;
    TxtGENBUFINFO& info_;
    WordGENTXTBUF& buffer_;
    /// A few of the line starts that the display has seen, at most one to each stretch of the text. Deep in
    /// a huge paragraph they let a request break the lines where the one before it did.
    std::map<TextPosition, TextPosition> landmarks_;
    /// The file's bytes that a stream of plain text reads, kept from one slice to the next.
    Bytes streamBlock_;
};

}  // namespace tamrel::veldoc
