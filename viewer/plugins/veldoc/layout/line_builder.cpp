/*
 * Builds the buffer line by line, always working on the last run of the last line. A line must be
 * opened before runs or characters are added, and closing it settles its last run, height, spacing
 * and place below the lines before it. Changes of format open new runs, and their flags and
 * heights gather in the line. What concerns the whole text, such as objects and page breaks, is
 * noted in info as it is met.
 */
#include "layout/line_builder.h"

#include <algorithm>
#include <cstdlib>

#include "base/text.h"

namespace tamrel::veldoc {
namespace {

constexpr int kMeasurePerCharacter = 12;
constexpr int kLeading = 3;

RunKind kindOfInstructions(std::string_view instructions) {
    if (startsWithIgnoringCase(trim(instructions), "Link")) return RunKind::kLinkInstructions;
    if (startsWithIgnoringCase(trim(instructions), "Embed")) return RunKind::kEmbedInstructions;
    return RunKind::kFieldInstructions;
}

/// A line of nothing but wide pictures could pass any limit.
int addMeasures(int a, int b) {
    constexpr std::int64_t kMaxMeasure = 1 << 30;
    return static_cast<int>(std::min(std::int64_t{a} + b, kMaxMeasure));
}

}  // namespace

LineBuilder::LineBuilder(TxtGENBUFINFO& info, WordGENTXTBUF& buffer, int baseLineHeight, bool placesObjects)
    : info_(info), buffer_(buffer), baseLineHeight_(baseLineHeight), placesObjects_(placesObjects) {
    // Only the object flags start afresh; a page break once noted in info stays noted.
    info.flags &= ~(kTextHasObjects | kTextHasAnchoredObjects);
    buffer.lines.clear();
    buffer.widestMeasure = 0;
    buffer.totalHeight = 0;
    buffer.targetLine = 0;
    buffer.reachedEnd = false;
}

void LineBuilder::openLine(TextPosition first, bool beginsParagraph) {
    buffer_.lines.emplace_back().first = first;
    line().flags = beginsParagraph ? kLineBeginsParagraph : 0;
    line().runs.emplace_back();
    cell_ = 0;
}

void LineBuilder::openRun(const TextFormat* format, RunKind kind, bool resumed) {
    // An empty run gives way, so that a line's first run is the one with the paragraph's indents.
    if (!run().isText() || !run().text.empty()) {
        closeRun();
        line().runs.emplace_back();
    }
    run() = {.kind = kind, .format = format};
    if (!format) return;

    // A resumed format must not mark a second line as the paragraph's beginning or as following
    // the page break. Its other flags are given again.
    line().flags |= resumed ? format->flags & ~(kLineBeginsParagraph | kLineAfterPageBreak) : format->flags;
    if (line().flags & kLineAfterPageBreak) pageStart_ = buffer_.lines.size() - 1;
    if (format->object) {
        addObject(*format->object);
    } else if (format->font) {
        run().font = format->font;
        line().height = std::max(line().height, std::abs(format->font->height) + kLeading);
    }
}

void LineBuilder::addObject(TextObject& object) {
    info_.flags |= kTextHasObjects;
    line().contents |= kLineHasObject;
    run().kind = object.bitmap ? RunKind::kBitmap : RunKind::kMetafile;
    run().measure = object.width;
    // Without placing, the object keeps the anchor it has, and the line does not grow to its
    // height.
    if (!placesObjects_) return;
    if (!(object.placement & kObjectAnchorMask)) {
        line().height = std::max({line().height, std::abs(object.height), std::abs(object.box.cy)});
        return;
    }

    // An object anchored to the page goes to the last line that follows a page break, if this
    // buffer holds one, and otherwise to its own line.
    const bool toPage = (object.placement & kObjectAnchoredToPage) && pageStart_;
    TextLine& anchor = toPage ? buffer_.lines[*pageStart_] : line();
    info_.flags |= kTextHasAnchoredObjects;
    line().contents |= kLineAnchorsObject;
    anchor.contents |= kLineAnchorsObject;
    object.anchor = anchor.first;
}

void LineBuilder::splitRun() {
    // Text goes on in a new run of the same format. In any other run the last character makes room
    // for the next, so it never grows past kMaxRunLength.
    if (run().isText())
        openRun(run().format, run().kind, true);
    else
        run().text.pop_back();  // only the first word of instructions matters
}

void LineBuilder::closeRun() {
    TextRun& closed = run();
    // The kind must be read from the instructions here, before their text is cleared below.
    if (closed.kind == RunKind::kFieldInstructions) closed.kind = kindOfInstructions(closed.text);
    if (closed.isText())
        closed.measure = kMeasurePerCharacter * static_cast<int>(closed.text.size());
    else
        closed.text.clear();
    line().measure = addMeasures(line().measure, closed.measure);

    if (!closed.format) return;
    line().contents |= kLineHasFormat;
    if (closed.format->tableFlags & kFormatInTable) {
        line().flags |= kLineInTable;
        // A run belongs to the cell it begins in, and a tab at its end moves the count on: "a\t"
        // is in cell 0, the next run in cell 1. The count stops at 255 instead of wrapping to 0.
        closed.cell = cell_;
        if (closed.text.ends_with('\t') && cell_ < 0xFF) ++cell_;
    }
}

const TextLine& LineBuilder::closeLine(TextPosition end, bool endsParagraph) {
    closeRun();
    TextLine& closed = line();
    closed.last = end > closed.first ? end - 1 : closed.first;
    if (closed.height == 0) closed.height = baseLineHeight_;
    if (endsParagraph) closed.flags |= kLineEndsParagraph;
    // Spacing comes from the last run's format, and only where the paragraph begins or ends on
    // this line.
    if (const TextFormat* format = run().format) {
        if (closed.flags & kLineBeginsParagraph) closed.spaceBefore = format->spaceBefore;
        if (closed.flags & kLineEndsParagraph) closed.spaceAfter = format->spaceAfter;
    }
    if (closed.flags & kLineAfterPageBreak) info_.flags |= kTextHasPageBreaks;

    closed.foot = buffer_.totalHeight + closed.height;
    buffer_.totalHeight = closed.foot + closed.spaceBefore + closed.spaceAfter;
    buffer_.widestMeasure = std::max(buffer_.widestMeasure, closed.measure);
    buffer_.first = buffer_.lines.front().first;
    buffer_.last = closed.last;
    return closed;
}

}  // namespace tamrel::veldoc
