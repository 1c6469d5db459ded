#include "layout/plain_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamrel::veldoc {
namespace {

/// Enough for several hundred lines of an ordinary text, and more than any line that is not broken.
constexpr std::size_t kBlockSize = 1 << 20;
/// A line's longest possible end lies this far behind its start: its span, and the LF after a CR.
constexpr std::size_t kLineReach = LineBreaker::kMaxLineSpan + 2;

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint8_t kFirstPrintable = ' ';
constexpr std::uint8_t kLastPrintable = '~';

bool isPrintable(std::uint8_t byte) {
    return byte >= kFirstPrintable && byte <= kLastPrintable;
}

/// How many of the bytes from the start are printable ASCII, sixteen or eight at a time. In a word, a byte
/// below the first or above the last sets its high bit in the mask, and no byte before the first such one
/// does.
std::size_t printableLength(const std::uint8_t* bytes, std::size_t size) {
    std::size_t length = 0;
#if defined(__SSE2__)
    // Signed, bytes above 0x7F are below the first.
    const __m128i belowFirst = _mm_set1_epi8(kFirstPrintable - 1);
    const __m128i aboveLast = _mm_set1_epi8(kLastPrintable + 1);
    for (; length + 16 <= size; length += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + length));
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi8(block, belowFirst), _mm_cmplt_epi8(block, aboveLast));
        if (const auto others = static_cast<std::uint16_t>(~_mm_movemask_epi8(printable)))
            return length + std::countr_zero(others);
    }
#endif
    const auto others = [&](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        const std::uint64_t below = (word - kEveryByte * kFirstPrintable) & ~word & kHighBits;
        const std::uint64_t above = ((word + kEveryByte * (0x7F - kLastPrintable)) | word) & kHighBits;
        return below | above;
    };
    for (; length + sizeof(std::uint64_t) <= size; length += sizeof(std::uint64_t))
        if (const std::uint64_t found = others(length)) return length + std::countr_zero(found) / 8;
    while (length < size && isPrintable(bytes[length])) ++length;
    return length;
}

}  // namespace

bool PlainTextLines::canRead(DocumentType type, const PieceTable& pieces) {
    if (!isPlainText(type) || pieces.textLength() == 0) return false;
    const Piece& piece = pieces.find(0);
    return piece.length == pieces.textLength() && piece.filePosition == 0 && !piece.format && !piece.standIn;
}

PlainTextLines::PlainTextLines(ByteSource& source, Bytes& block, TextPosition textLength, DocumentType type,
                               bool oemText, const CharacterWidths& widths, int widthLimit)
    : source_(source),
      textLength_(textLength),
      cutsAnywhere_(type == DOCTYPE_OTHER),
      widths_(widths),
      widthLimit_(widthLimit),
      block_(block) {
    using enum CharacterRule::Action;
    const CharacterRules rules(type, oemText);
    int narrowestCharacter = std::numeric_limits<int>::max();
    for (int byte = 0; byte < 256; ++byte) {
        const CharacterRule rule = rules.of(byte, false);
        shown_[byte] = rule.shown;
        switch (rule.action) {
        case kShow: kinds_[byte] = Kind::kShown; break;
        case kBlank: kinds_[byte] = Kind::kBlank; break;
        case kDrop: kinds_[byte] = Kind::kDropped; break;
        case kBreak: kinds_[byte] = Kind::kLineEnd; break;
        default: kinds_[byte] = Kind::kOther; break;
        }
        if (kinds_[byte] == Kind::kShown || kinds_[byte] == Kind::kBlank) {
            const int width = widthOf(static_cast<std::uint8_t>(byte));
            widestCharacter_ = std::max(widestCharacter_, width);
            narrowestCharacter = std::min(narrowestCharacter, width);
        }
        const bool isItself = kinds_[byte] == (byte == ' ' ? Kind::kBlank : Kind::kShown) &&
                              static_cast<std::uint8_t>(rule.shown) == byte;
        if (isPrintable(static_cast<std::uint8_t>(byte)) && !isItself) printableAreThemselves_ = false;
    }
    if (narrowestCharacter == widestCharacter_) sameWidth_ = widestCharacter_;
}

bool PlainTextLines::holdLineAt(TextPosition start) {
    const std::uint64_t reach = std::min<std::uint64_t>(std::uint64_t{start} + kLineReach, textLength_);
    if (start >= blockStart_ && reach <= blockStart_ + blockLength_) return true;

    const std::size_t wanted = std::min<std::size_t>(kBlockSize, textLength_ - start);
    if (block_.size() < kBlockSize) block_.resize(kBlockSize);
    const Result<std::size_t> read = source_.read(start, ByteSpan(block_).first(wanted));
    status_ = read.status();
    if (!read.ok()) return false;
    blockStart_ = start;
    blockLength_ = *read;
    // The text ends where the file does.
    if (blockLength_ < wanted) textLength_ = static_cast<TextPosition>(start + blockLength_);
    return true;
}

bool PlainTextLines::take(TextPosition start, std::string& text, TextPosition& end) {
    text.clear();
    if (!status_.ok()) return false;
    if (start >= textLength_) {
        end = start;
        return true;
    }
    if (!holdLineAt(start)) return false;

    const std::uint8_t* const bytes = block_.data() + (start - blockStart_);
    const std::size_t held = blockStart_ + blockLength_ - start;
    const std::size_t span = std::min<std::size_t>(held, LineBreaker::kMaxLineSpan);
    std::size_t at = 0;
    Line line;
    // Until the line may be as wide as the limit, only a line end ends it, and its width need not be known.
    bool measured = false;
    const auto mayBeFull = [&](std::size_t more) {
        return static_cast<std::int64_t>(text.size() + more) * widestCharacter_ >= widthLimit_;
    };
    const auto takePrintable = [&](std::size_t count) {
        const std::string_view taken(reinterpret_cast<const char*>(bytes + at), count);
        text += taken;
        line.hasText = true;
        line.hasWord = line.hasWord || taken.find_first_not_of(' ') != std::string_view::npos;
        line.afterBlank = taken.back() == ' ';
        at += count;
    };
    const auto measure = [&] {
        measured = true;
        line.width = 0;
        for (const char character : text) line.width += widths_[static_cast<std::uint8_t>(character)];
    };
    while (at < span) {
        if (!measured && printableAreThemselves_) {
            const std::size_t printable = printableLength(bytes + at, span - at);
            if (printable > 0 && !mayBeFull(printable)) {
                takePrintable(printable);
                continue;
            }
            if (printable > 0) measure();
        }
        if (!measured && mayBeFull(1)) measure();
        if (measured && printableAreThemselves_ && line.width < widthLimit_) {
            // As many as cannot make the line as wide as the limit, however wide they are.
            const std::int64_t room = widthLimit_ - 1 - line.width;
            const std::size_t fits = widestCharacter_ == 0 ? span - at : room / widestCharacter_;
            const std::size_t count = printableLength(bytes + at, std::min(span - at, fits));
            if (count > 0) {
                if (sameWidth_ != 0) {
                    line.width += static_cast<std::int64_t>(count) * sameWidth_;
                } else {
                    for (std::size_t index = 0; index < count; ++index)
                        line.width += widths_[bytes[at + index]];
                }
                takePrintable(count);
                continue;
            }
        }

        const std::uint8_t byte = bytes[at];
        const Kind kind = kinds_[byte];
        if (kind == Kind::kOther) return false;
        if (kind == Kind::kLineEnd) {
            ++at;
            if (byte == '\r' && at < held && bytes[at] == '\n') ++at;
            break;
        }
        if (measured && isFullBefore(line, byte)) break;
        ++at;
        if (kind != Kind::kDropped) put(line, text, byte);
    }
    // At the span's end the line is cut, and short of it the text has ended.
    end = static_cast<TextPosition>(start + at);
    return true;
}

bool PlainTextLines::isFullBefore(const Line& line, std::uint8_t byte) const {
    const Kind kind = kinds_[byte];
    if (cutsAnywhere_ && kind == Kind::kShown && line.hasText && line.width + widthOf(byte) >= widthLimit_)
        return true;
    return line.width >= widthLimit_ && line.hasWord && line.afterBlank && kind != Kind::kBlank;
}

void PlainTextLines::put(Line& line, std::string& text, std::uint8_t byte) const {
    text += shown_[byte];
    line.width += widthOf(byte);
    line.hasText = true;
    line.hasWord |= kinds_[byte] == Kind::kShown;
    line.afterBlank = kinds_[byte] == Kind::kBlank;
}

}  // namespace tamrel::veldoc
