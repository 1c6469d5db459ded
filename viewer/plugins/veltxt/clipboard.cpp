#include "clipboard.h"

#include <new>

#include "base/format.h"
#include "viewer/report.h"
#include "window/input.h"
#include "window/message_box.h"

namespace tamrel::veltxt {
namespace {

// Only a column needs its lines measured.
std::string selectedText(LineSource& lines, const Selection& selection) {
    std::string copied;
    TextPosition next = 0;
    for (const TextLine* line = lines.at(selection.range().begin, LineRequest::kCopy);
         line && !lines.isClosing(*line) && line->first < selection.range().end;
         line = lines.after(*line, LineRequest::kRegenerate)) {
        const std::string text = textOf(*line);
        IndexRange part = selection.isColumn() ? selection.partOf(*lines.layoutOf(*line))
                                               : selection.partOf(line->first, text.size());
        // A very long paragraph may be broken differently by each request, so that two lines overlap.
        if (line->first < next) part.begin = std::max<std::size_t>(part.begin, next - line->first);
        if (!part.empty()) copied.append(text, part.begin, part.end - part.begin);
        copied += "\r\n";
        next = line->last + 1;
    }
    return copied;
}

}  // namespace

void copySelection(TextView& view) {
    if (!view.selection()) return MessageBeep();
    const WaitCursor busy;
    try {
        const std::string text = selectedText(view.lines, view.selection());
        if (!view.lines.isReady()) return;
        SetClipboardText(text);
        view.showStatus(formatText("%lu character(s) copied to the clipboard.", text.size()));
    } catch (const std::bad_alloc&) {
        viewer::report(view.window, viewer::kOutOfMemory);
    }
}

}  // namespace tamrel::veltxt
