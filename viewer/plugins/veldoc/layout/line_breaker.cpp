/*
 * Walks the text byte by byte from a line's start until something ends the line: a break, a row's
 * end, a full width, the span limit or the end of the text. Each byte is turned into an action by
 * the rules for the document's type; fullness is tested before the byte is consumed, and the
 * action is carried out after. All progress lives in line_, which each call resets. The output
 * never influences a decision, so a line measured without a builder ends where the written one
 * does.
 */
#include "layout/line_breaker.h"

#include <algorithm>
#include <utility>

#include "layout/ami_pro_markup.h"
#include "wordperfect/codes.h"

namespace tamrel::veldoc {
namespace {

using enum CharacterRule::Action;

bool isInTable(const Piece& piece) {
    return piece.format && (piece.format->tableFlags & kFormatInTable);
}

bool isRowEnd(const Piece& piece) {
    return isInTable(piece) && (piece.format->tableFlags & kFormatEndsRow);
}

// A line width of 600 gives a limit of 300, 400 or 600, depending on the type.
int widthLimit(DocumentType type, int lineWidth) {
    if (type == DOCTYPE_WORDDOS) return lineWidth / 2;
    return isWinWord(type) ? 2 * lineWidth / 3 : lineWidth;
}

}  // namespace

LineBreaker::LineBreaker(TextReader& text, DocumentType type, bool oemText, const CharacterWidths& widths,
                         int lineWidth)
    : text_(text), type_(type), rules_(type, oemText), widths_(widths), limit_(widthLimit(type, lineWidth)) {}

LineBreaker::Line LineBreaker::breakLine(TextPosition start, LineBuilder* output) {
    line_ = {output, start};
    while (line_.position - start < kMaxLineSpan) {
        const int byte = text_.at(line_.position);
        if (byte == TextReader::kEndOfText) break;
        const Piece& piece = text_.piece();
        const CharacterRule rule = rules_.of(byte, isInTable(piece));
        if (isFullBefore(rule)) break;
        // This comes before the position moves on, as enterPiece compares it with the piece's
        // start to tell a fresh piece from a resumed one.
        if (&piece != line_.piece) enterPiece(piece);
        ++line_.position;
        if (!take(byte, rule)) break;
        if (rule.action == kShow) takeRestOfWord(start);
    }
    return {line_.position, line_.endsParagraph};
}

/// What isFullBefore answers for each of them, and what take does with it, in one sweep: a line ends before a
/// shown character only after a blank, so the shown characters that follow one in its piece stay on its line.
void LineBreaker::takeRestOfWord(TextPosition start) {
    // A file of no known type may be cut between shown characters, and field instructions add no
    // width, so both must go through the full loop.
    if (type_ == DOCTYPE_OTHER || line_.kind == RunKind::kFieldInstructions) return;
    const bool inTable = isInTable(*line_.piece);
    while (line_.position - start < kMaxLineSpan) {
        const int byte = text_.at(line_.position);
        if (byte == TextReader::kEndOfText || &text_.piece() != line_.piece) return;
        const CharacterRule rule = rules_.of(byte, inTable);
        if (rule.action != kShow) return;
        ++line_.position;
        if (line_.output) line_.output->add(rule.shown);
        line_.width += widths_[static_cast<std::uint8_t>(rule.shown)];
    }
}

/// Words are never split, so a line may run past the limit by its last. Only a file of no known type, which
/// need not have words, is cut at any character.
bool LineBreaker::isFullBefore(CharacterRule rule) const {
    // With a limit of 100 and characters 10 wide, the tenth would reach the limit, so nine fit.
    // hasText lets the first character pass however wide it is, or the line would never advance.
    if (type_ == DOCTYPE_OTHER && rule.action == kShow && line_.hasText &&
        line_.width + widths_[static_cast<std::uint8_t>(rule.shown)] >= limit_)
        return true;
    // hasWord is set only once a piece has been entered, so it must be tested before line_.piece
    // is followed. Further blanks and the break itself stay on the full line rather than begin the
    // next.
    return line_.width >= limit_ && line_.hasWord && line_.afterBlank && rule.action != kBlank &&
           rule.action != kBreak && line_.kind != RunKind::kFieldInstructions && !isInTable(*line_.piece);
}

void LineBreaker::enterPiece(const Piece& piece) {
    line_.piece = &piece;
    if (!piece.format) return;
    if (line_.output) line_.output->openRun(piece.format, line_.kind, line_.position != piece.position);
    if (piece.format->object) {
        line_.width += piece.format->object->width;
        line_.hasWord = true;
    }
}

bool LineBreaker::take(int byte, CharacterRule rule) {
    switch (rule.action) {
    case kShow: put(rule.shown); break;
    case kBlank:
    case kKeepUnbroken: put(rule.shown, true); break;
    case kDrop: break;
    case kBreak: return takeBreak(byte);
    case kEndCell:
        // The row's end closes the line; the end of any other cell counts as a blank within it.
        put(isRowEnd(*line_.piece) ? kRowEndMark : rule.shown, true);
        return !isRowEnd(*line_.piece);
    case kBeginField: takeFieldMark(RunKind::kFieldInstructions, RunKind::kFieldInstructions); break;
    case kSeparateField: {
        const bool isResult = line_.kind == RunKind::kFieldInstructions;
        const RunKind kind = isResult ? RunKind::kFieldResult : RunKind::kText;
        takeFieldMark(kind, kind);
        break;
    }
    case kEndField: takeFieldMark(RunKind::kAfterField, RunKind::kText); break;
    case kExtendedCharacter: takeExtendedCharacter(); break;
    case kFunctionCode: skipFunctionCode(byte); break;
    case kMarkup: return takeMarkup();
    }
    return true;
}

bool LineBreaker::takeBreak(int byte) {
    const bool isReturn = byte == '\r' && type_ != DOCTYPE_WORDPERFECT;
    if (isReturn) skip('\n');
    if (type_ == DOCTYPE_AMIPRO) {
        // A break behind nothing but markup is swallowed once, and a second one ends the line.
        // After text the empty line goes too: from 0, "ab", CR LF, CR LF, "cd" breaks at 6, before
        // the "c".
        if (!line_.hasText && std::exchange(line_.skippedMarkup, false)) return true;
        // A paragraph is followed by an empty line.
        if (line_.hasText && skip('\r')) skip('\n');
    }
    line_.endsParagraph = isReturn;
    return false;
}

bool LineBreaker::takeMarkup() {
    const Markup markup = readAmiProMarkup(text_, line_.position - 1);
    line_.position = markup.end;
    if (markup.character)
        put(*markup.character);
    else
        line_.skippedMarkup = true;
    return !(markup.endsLine && line_.hasText);
}

void LineBreaker::takeExtendedCharacter() {
    const int character = text_.at(line_.position);
    const int set = text_.at(line_.position + 1);
    // The code's first byte has been taken already, so one less than its size is skipped. A
    // character for which the conversion gives 0 adds neither text nor width.
    line_.position = std::min(line_.position + wordperfect::kExtendedCharacterSize - 1, text_.textLength());
    if (const std::uint8_t ansi = wordperfect::extendedToAnsi(character, set)) put(static_cast<char>(ansi));
}

/// Met only in a document that is shown whole; the reader leaves these codes out of its pieces.
void LineBreaker::skipFunctionCode(int code) {
    const int low = text_.at(line_.position + 1);
    const int high = text_.at(line_.position + 2);
    // The length is stored low byte first: 0x10 and 0x01 make 272. Behind that many bytes the loop
    // below looks for the same code again, which closes the function, and gives up after
    // kMaxLineSpan bytes.
    const std::uint64_t length = high == TextReader::kEndOfText ? 0 : low + 256 * high;
    const auto start = std::min<std::uint64_t>(line_.position + 3ULL + length, text_.textLength());

    line_.position = static_cast<TextPosition>(start);
    while (line_.position - start < kMaxLineSpan && text_.at(line_.position) != TextReader::kEndOfText)
        if (text_.at(line_.position++) == code) break;
}

// `opened` is the kind of the run begun at the mark, `continued` that of runs which later pieces
// open. After a field's end these are kAfterField and plain text.
void LineBreaker::takeFieldMark(RunKind opened, RunKind continued) {
    if (line_.output) line_.output->openRun(line_.piece->format, opened, true);
    line_.kind = continued;
}

void LineBreaker::put(char character, bool blank) {
    if (line_.output) line_.output->add(character);
    // Instructions are written out but add no width and do not count as text, so they neither fill
    // the line nor make it breakable.
    if (line_.kind == RunKind::kFieldInstructions) return;
    line_.width += widths_[static_cast<std::uint8_t>(character)];
    line_.hasText = true;
    line_.hasWord |= !blank;
    line_.afterBlank = blank;
}

bool LineBreaker::skip(int byte) {
    if (text_.at(line_.position) != byte) return false;
    ++line_.position;
    return true;
}

std::optional<TextPosition> LineBreaker::findHardLineStart(TextPosition position, TextPosition reach) {
    for (TextPosition start = position; position - start < reach; --start) {
        if (start == 0) return start;
        const int byte = text_.at(start - 1);
        if (byte == TextReader::kEndOfText) return start;
        const Piece& piece = text_.piece();
        const CharacterRule::Action action = rules_.of(byte, isInTable(piece)).action;
        if (action == kEndCell && isRowEnd(piece)) return start;
        if (action != kBreak) continue;
        // Behind a CR the start moves past its LF, which takeBreak also counts to the line before.
        if (type_ != DOCTYPE_WORDPERFECT) return byte == '\r' && text_.at(start) == '\n' ? start + 1 : start;
        // A real break code ends its piece; any other is a byte of an extended character.
        if (!piece.format || start == piece.end()) return start;
    }
    return std::nullopt;
}

}  // namespace tamrel::veldoc
