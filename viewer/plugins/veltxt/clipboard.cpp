#include "clipboard.h"

#include <new>

#include "base/format.h"
#include "viewer/report.h"
#include "window/input.h"
#include "window/message_box.h"

namespace tamrel::veltxt {
namespace {

struct CopiedText {
    std::string utf8;
    std::size_t characters = 0;
};

std::uint8_t baseCharSetOf(const LineSource& lines) {
    const TxtVIEWREC* record = lines.record();
    return record && record->buffer ? record->buffer->baseFont.charSet : ANSI_CHARSET;
}

// Only a column needs its lines measured. Each run's bytes are the characters of its font's character set.
CopiedText selectedText(LineSource& lines, const Selection& selection) {
    CopiedText copied;
    const std::uint8_t baseCharSet = baseCharSetOf(lines);
    TextPosition next = 0;
    for (const TextLine* line = lines.at(selection.range().begin, LineRequest::kCopy);
         line && !lines.isClosing(*line) && line->first < selection.range().end;
         line = lines.after(*line, LineRequest::kRegenerate)) {
        const std::string text = textOf(*line);
        IndexRange part = selection.isColumn() ? selection.partOf(*lines.layoutOf(*line))
                                               : selection.partOf(line->first, text.size());
        // A very long paragraph may be broken differently by each request, so that two lines overlap.
        if (line->first < next) part.begin = std::max<std::size_t>(part.begin, next - line->first);
        if (!part.empty()) {
            appendUnicodeText(copied.utf8, *line, part, baseCharSet);
            copied.characters += part.end - part.begin;
        }
        copied.utf8 += "\r\n";
        copied.characters += 2;
        next = line->last + 1;
    }
    return copied;
}

}  // namespace

void copySelection(TextView& view) {
    if (!view.selection()) return MessageBeep();
    const WaitCursor busy;
    try {
        const CopiedText text = selectedText(view.lines, view.selection());
        if (!view.lines.isReady()) return;
        SetClipboardUnicodeText(text.utf8);
        view.showStatus(formatText("%lu character(s) copied to the clipboard.", text.characters));
    } catch (const std::bad_alloc&) {
        viewer::report(view.window, viewer::kOutOfMemory);
    }
}

}  // namespace tamrel::veltxt
