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

constexpr std::uint8_t kFirstPrintable = ' ';
constexpr std::uint8_t kLastPrintable = '~';

bool isPrintable(std::uint8_t byte) {
    return byte >= kFirstPrintable && byte <= kLastPrintable;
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
        isItself_[byte] = isItself || (byte == '\t' && kinds_[byte] == Kind::kBlank && rule.shown == '\t');
        if (isPrintable(static_cast<std::uint8_t>(byte)) && !isItself) printableAreThemselves_ = false;
    }
    if (narrowestCharacter == widestCharacter_) sameWidth_ = widestCharacter_;
    if (widestCharacter_ == 0)
        unmeasuredLength_ = std::numeric_limits<std::size_t>::max();
    else if (widthLimit_ > 0)
        unmeasuredLength_ = static_cast<std::size_t>((widthLimit_ - 1) / widestCharacter_);
}

std::size_t PlainTextLines::selfLength(const std::uint8_t* bytes, std::size_t size) const {
    std::size_t length = 0;
#if defined(__SSE2__)
    // Sixteen at a time: printable ASCII is known at once, and the few other bytes of a block, a tab or a
    // letter of the code page's upper half most often, are looked up one by one.
    if (printableAreThemselves_) {
        const __m128i belowFirst = _mm_set1_epi8(kFirstPrintable - 1);
        const __m128i aboveLast = _mm_set1_epi8(kLastPrintable + 1);
        for (; length + 16 <= size; length += 16) {
            // Signed, bytes above 0x7F are below the first.
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + length));
            const __m128i printable =
                _mm_and_si128(_mm_cmpgt_epi8(block, belowFirst), _mm_cmplt_epi8(block, aboveLast));
            for (auto others = static_cast<std::uint16_t>(~_mm_movemask_epi8(printable)); others != 0;
                 others &= others - 1) {
                const std::size_t at = length + std::countr_zero(others);
                if (!isItself_[bytes[at]]) return at;
            }
        }
    }
#endif
    if (printableAreThemselves_) {
        // Eight at a time: a byte below the first printable one or above the last sets its high bit in the
        // mask. A borrow or carry may set it for a byte after such a one too, which the table then clears.
        constexpr std::uint64_t kEveryByte = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        for (; length + sizeof(std::uint64_t) <= size; length += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + length, sizeof word);
            const std::uint64_t below = (word - kEveryByte * kFirstPrintable) & ~word & kHighBits;
            const std::uint64_t above = ((word + kEveryByte * (0x7F - kLastPrintable)) | word) & kHighBits;
            for (std::uint64_t others = below | above; others != 0; others &= others - 1) {
                const std::size_t at = length + std::countr_zero(others) / 8;
                if (!isItself_[bytes[at]]) return at;
            }
        }
    }
    while (length < size && isItself_[bytes[length]]) ++length;
    return length;
}

std::int64_t PlainTextLines::sumOfWidths(const std::uint8_t* characters, std::size_t count) const {
    // Four sums, which need not wait for each other.
    const int* const widths = widths_.data();
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::int64_t third = 0;
    std::int64_t fourth = 0;
    std::size_t index = 0;
    for (; index + 4 <= count; index += 4) {
        first += widths[characters[index]];
        second += widths[characters[index + 1]];
        third += widths[characters[index + 2]];
        fourth += widths[characters[index + 3]];
    }
    for (; index < count; ++index) first += widths[characters[index]];
    return first + second + third + fourth;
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
    // Bytes that are shown as themselves; of them, only a space and a tab are blanks.
    const auto takeThemselves = [&](std::size_t count) {
        const std::string_view taken(reinterpret_cast<const char*>(bytes + at), count);
        text += taken;
        line.hasText = true;
        const auto isBlank = [](char byte) { return byte == ' ' || byte == '\t'; };
        line.hasWord = line.hasWord || !std::ranges::all_of(taken, isBlank);
        line.afterBlank = isBlank(taken.back());
        at += count;
    };
    const auto measure = [&] {
        measured = true;
        line.width = sameWidth_ != 0
                         ? static_cast<std::int64_t>(text.size()) * sameWidth_
                         : sumOfWidths(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    while (at < span) {
        if (!measured) {
            // No further than the line may still grow unmeasured, or a long line that wraps would be read
            // to its end once for each of its lines.
            const std::size_t unmeasured = unmeasuredRoom(text.size());
            const std::size_t themselves = selfLength(bytes + at, std::min(span - at, unmeasured));
            if (themselves > 0) {
                takeThemselves(themselves);
                continue;
            }
            if (unmeasured == 0) measure();
        }
        if (measured && line.width < widthLimit_) {
            // As many as cannot make the line as wide as the limit, however wide they are.
            const std::int64_t room = widthLimit_ - 1 - line.width;
            const std::size_t fits = widestCharacter_ == 0 ? span - at : room / widestCharacter_;
            const std::size_t count = selfLength(bytes + at, std::min(span - at, fits));
            if (count > 0) {
                if (sameWidth_ != 0) {
                    line.width += static_cast<std::int64_t>(count) * sameWidth_;
                } else {
                    line.width += sumOfWidths(bytes + at, count);
                }
                takeThemselves(count);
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

inline bool PlainTextLines::isFullBefore(const Line& line, std::uint8_t byte) const {
    const Kind kind = kinds_[byte];
    if (cutsAnywhere_ && kind == Kind::kShown && line.hasText && line.width + widthOf(byte) >= widthLimit_)
        return true;
    return line.width >= widthLimit_ && line.hasWord && line.afterBlank && kind != Kind::kBlank;
}

inline void PlainTextLines::put(Line& line, std::string& text, std::uint8_t byte) const {
    text += shown_[byte];
    line.width += widthOf(byte);
    line.hasText = true;
    line.hasWord |= kinds_[byte] == Kind::kShown;
    line.afterBlank = kinds_[byte] == Kind::kBlank;
}

}  // namespace tamrel::veldoc
