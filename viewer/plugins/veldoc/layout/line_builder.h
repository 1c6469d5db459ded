#pragma once

#include <optional>

#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// Writes lines and their runs into the generated buffer, which it first empties.
class LineBuilder {
public:
    /// Unless `placesObjects`, it leaves the objects as they are and only marks their runs.
    LineBuilder(TxtGENBUFINFO& info, WordGENTXTBUF& buffer, int baseLineHeight, bool placesObjects = true);

    /// With one run of text in the base font.
    void openLine(TextPosition first, bool beginsParagraph);
    /// `resumed` says that the format's text began earlier, so its flags have been given to a line already.
    void openRun(const TextFormat* format, RunKind kind, bool resumed);
    void add(char character) {
        if (run().text.size() == kMaxRunLength) splitRun();
        run().text += character;
    }
    /// `end` is the position behind the line.
    const TextLine& closeLine(TextPosition end, bool endsParagraph);

private:
    static constexpr std::size_t kMaxRunLength = 4096;

    TextLine& line() { return buffer_.lines.back(); }
    TextRun& run() { return line().runs.back(); }
    void splitRun();
    void closeRun();
    void addObject(TextObject& object);

    TxtGENBUFINFO& info_;
    WordGENTXTBUF& buffer_;
    int baseLineHeight_;
    bool placesObjects_;
    std::uint8_t cell_ = 0;
    std::optional<std::size_t> pageStart_;  ///< The last line that follows a page break.
};

}  // namespace tamrel::veldoc
