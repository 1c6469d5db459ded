/*
 * Turns a request for a position into a buffer of lines around it. A request first breaks lines
 * without output to find where to begin, then breaks them again from there into the buffer, and
 * last stores some line starts as landmarks for later scans. Streaming instead walks the text
 * slice by slice from the position the stream holds, and touches neither buffer nor landmarks. In
 * both an empty line marks the text's end, and the reader's status is checked before that end is
 * reported.
 */
#include "layout/generator.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "layout/plain_lines.h"

namespace tamrel::veldoc {
namespace {

// Guesses by which a height becomes a number of lines and of characters.
constexpr int kNominalLineHeight = 15;
constexpr TextPosition kNominalLineLength = 30;
constexpr TextPosition kMinScanDistance = 100;

constexpr TextPosition kParagraphReach = 8192;
constexpr TextPosition kLandmarkStretch = 4096;
/// The nominal size of the lines behind the target's at which a generation stops.
constexpr std::size_t kMaxLengthAhead = 0x9FFF;

struct Screens {
    int before;
    int ahead;
};

Screens screensFor(LineRequest request) {
    switch (request) {
    case LineRequest::kFollowing:
    case LineRequest::kThumb: return {1, 2};
    case LineRequest::kPrefetchForward:
    case LineRequest::kSearchForward: return {1, 4};
    case LineRequest::kPreceding:
    case LineRequest::kSearchBackward: return {4, 2};
    // Even with no screens before, findStart scans at least kMinScanDistance, so the buffer begins
    // where a line does and not in the middle of the target's.
    default: return {0, 4};
    }
}

TextPosition lastCharacter(TextPosition textLength) {
    return textLength == 0 ? 0 : textLength - 1;
}

}  // namespace

Generator::Generator(Document& document, const LayoutMetrics& metrics, TxtGENBUFINFO& info,
                     WordGENTXTBUF& buffer)
    : document_(document), metrics_(metrics), info_(info), buffer_(buffer) {
    info.textLength = document.pieces.textLength();
    info.last = lastCharacter(info.textLength);
    info.objects = &document.objects;
}

Status Generator::generate(ByteSource& source, LineRequest request, TextPosition position, bool oemText) {
    TextReader text(source, document_.pieces);
    LineBreaker breaker(text, document_.type, oemText, metrics_.widths, metrics_.lineWidth);
    const TextPosition target =
        position == kLastCharacter ? lastCharacter(text.textLength()) : std::min(position, text.textLength());
    const auto [before, ahead] = screensFor(request);

    fill(breaker, findStart(breaker, target, before * metrics_.screenHeight), target,
         ahead * metrics_.screenHeight);
    TAMREL_TRY(text.status());

    // The empty last line begins where the breaker found no more text, so its position replaces
    // the length counted from the pieces.
    if (buffer_.reachedEnd) info_.textLength = info_.last = buffer_.last;
    rememberLineStarts();
    return {};
}

/// Each line is broken as a request breaks it, for where a line ends depends only on where it begins.
Status Generator::stream(ByteSource& source, TextStream& stream, bool oemText) {
    TextReader text(source, document_.pieces);
    LineBreaker breaker(text, document_.type, oemText, metrics_.widths, metrics_.lineWidth);
    std::optional<PlainTextLines> plain;
    if (PlainTextLines::canRead(document_.type, document_.pieces))
        plain.emplace(source, streamBlock_, text.textLength(), document_.type, oemText, metrics_.widths,
                      breaker.limit());
    TextLine plainLine;
    plainLine.runs.emplace_back();
    TxtGENBUFINFO info;
    WordGENTXTBUF buffer;

    stream.reachedEnd = false;
    TextPosition position = stream.next;
    // Summed in 64 bits, so that a large budget cannot wrap a narrower TextPosition.
    const std::uint64_t sliceEnd = std::uint64_t{position} + stream.budget;
    for (bool taken = true; taken && position < sliceEnd;) {
        const TextLine* line = &plainLine;
        TextPosition end = position;
        if (plain && plain->take(position, plainLine.runs.front().text, end)) {
            plainLine.first = position;
            plainLine.last = end > position ? end - 1 : position;
        } else {
            // take refuses a line after a failed read, which ends the slice here, or at a byte it
            // has no simple rule for, and then the general breaker does this one line.
            if (plain) TAMREL_TRY(plain->status());
            LineBuilder builder(info, buffer, metrics_.baseLineHeight, false);
            builder.openLine(position, false);
            const LineBreaker::Line broken = breaker.breakLine(position, &builder);
            line = &builder.closeLine(broken.end, broken.endsParagraph);
            end = broken.end;
        }
        TAMREL_TRY(text.status());
        if (end == position) {
            stream.reachedEnd = true;
            break;
        }
        // The position moves on before the taker answers, so a line at which it stops counts as
        // delivered. Lines go out whole: from 0, with a budget of 100 and lines of 80, the slice
        // ends at 160.
        position = end;
        taken = stream.take(stream.context, *line);
    }
    stream.next = position;
    return {};
}

/// Breaks lines, without keeping them, from a guess well before the target, and counts back from there.
TextPosition Generator::findStart(LineBreaker& breaker, TextPosition target, int heightBefore) const {
    const TextPosition distance =
        std::max(heightBefore / kNominalLineHeight * kNominalLineLength, kMinScanDistance);
    // Rounded up: a height of 100 asks for 114 / 15 = 7 lines before the target's. The deque then
    // keeps 8 starts, and its front is the answer.
    const std::size_t linesBefore = (heightBefore + kNominalLineHeight - 1) / kNominalLineHeight;

    TextPosition position = findScanStart(breaker, target - std::min(target, distance));
    std::deque<TextPosition> starts{position};
    while (position < target) {
        const TextPosition next = breaker.breakLine(position, nullptr).end;
        if (next == position || next >= target) break;
        starts.push_back(position = next);
        if (starts.size() > linesBefore + 1) starts.pop_front();
    }
    return starts.front();
}

TextPosition Generator::findScanStart(LineBreaker& breaker, TextPosition position) const {
    if (const auto start = breaker.findHardLineStart(position, kParagraphReach)) return *start;

    constexpr TextPosition kLandmarkReach = 2 * LineBreaker::kMaxLineSpan;
    const TextPosition fallback = position - std::min(position, kParagraphReach);
    // The landmark of the position's own stretch may lie behind it, and then an earlier one
    // serves. For 10000, in stretch 2, a start at 11000 is passed over and one at 8100, in stretch
    // 1, is taken.
    auto landmark = landmarks_.upper_bound(position / kLandmarkStretch);
    while (landmark != landmarks_.begin())
        if (const TextPosition start = (--landmark)->second; start <= position)
            return position - start <= kLandmarkReach ? start : fallback;
    return fallback;
}

void Generator::fill(LineBreaker& breaker, TextPosition start, TextPosition target, int heightAhead) {
    LineBuilder builder(info_, buffer_, metrics_.baseLineHeight);
    LineBreaker::Line broken{start, true};
    int height = 0;
    std::size_t length = 0;
    do {
        builder.openLine(broken.end, broken.endsParagraph);
        broken = breaker.breakLine(broken.end, &builder);
        const TextLine& line = builder.closeLine(broken.end, broken.endsParagraph);
        buffer_.reachedEnd = broken.end == line.first;

        if (line.first <= target) buffer_.targetLine = buffer_.lines.size() - 1;
        // A tall line counts as 15 at most, so 1200 pixels ahead take at least 80 lines, unless
        // the text or the length limit ends first.
        if (line.first >= target) height += std::clamp(line.height, 1, kNominalLineHeight);
        // Neither the target's line nor those before it count, so every request gets beyond its target.
        if (line.first > target) length += line.length();
    } while (!buffer_.reachedEnd && (height < heightAhead || length == 0) && length <= kMaxLengthAhead);
}

void Generator::rememberLineStarts() {
    std::optional<TextPosition> previous;
    for (const TextLine& line : buffer_.lines) {
        const TextPosition stretch = line.first / kLandmarkStretch;
        // The first start in each stretch is kept: 4000, 4090, 4150 and 4230 leave 4000 for
        // stretch 0 and 4150 for stretch 1, in place of what earlier requests stored there.
        if (std::exchange(previous, stretch) != stretch) landmarks_[stretch] = line.first;
    }
}

}  // namespace tamrel::veldoc
