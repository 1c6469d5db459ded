#pragma once

#include <array>
#include <optional>

#include "document/document_type.h"
#include "layout/character_rules.h"
#include "layout/line_builder.h"
#include "layout/text_reader.h"

namespace tamrel::veldoc {

using CharacterWidths = std::array<int, 256>;

/// Cuts the text into lines. Where a line ends depends only on where it begins.
class LineBreaker {
public:
    /// A line ends here even inside a word or a table row, so that no request takes long.
    static constexpr TextPosition kMaxLineSpan = 0x9FFF;

    struct Line {
        TextPosition end = 0;  ///< Where the next begins. At the end of the text, where this one did.
        bool endsParagraph = false;
    };

    /// Every character is measured in `widths`, whatever its font.
    LineBreaker(TextReader& text, DocumentType type, bool oemText, const CharacterWidths& widths,
                int lineWidth);

    /// Writes the line's runs to `output`, unless that is null.
    Line breakLine(TextPosition start, LineBuilder* output);
    /// A line as wide as this may be broken before its end.
    int limit() const { return limit_; }

    /// The last position at or before `position` that follows a line end stored in the text, or 0. Nothing
    /// if there is none within `reach`.
    std::optional<TextPosition> findHardLineStart(TextPosition position, TextPosition reach);

private:
    /// The line being broken.
    struct Progress {
        LineBuilder* output = nullptr;
        TextPosition position = 0;
        const Piece* piece = nullptr;
        std::int64_t width = 0;
        RunKind kind = RunKind::kText;  ///< Of a run that a change of format opens.
        bool hasText = false;
        bool hasWord = false;
        bool afterBlank = false;
        bool skippedMarkup = false;
        bool endsParagraph = false;
    };

    bool isFullBefore(CharacterRule rule) const;
    void enterPiece(const Piece& piece);
    /// These answer false when the line has ended.
    bool take(int byte, CharacterRule rule);
    bool takeBreak(int byte);
    bool takeMarkup();
    void takeExtendedCharacter();
    void skipFunctionCode(int code);
    void takeFieldMark(RunKind opened, RunKind continued);
    void put(char character, bool blank = false);
    /// After a shown character, those that follow it in its piece.
    void takeRestOfWord(TextPosition start);
    bool skip(int byte);

    TextReader& text_;
    DocumentType type_;
    CharacterRules rules_;
    const CharacterWidths& widths_;
    int limit_;
    Progress line_;
};

}  // namespace tamrel::veldoc
