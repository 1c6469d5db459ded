#include "clipboard.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/clock.h"
#include "base/format.h"
#include "viewer/report.h"
#include "window/input.h"
#include "window/message_box.h"
#include "window/window.h"

namespace tamrel::veltxt {
namespace {

/// The positions of one request for lines: a few milliseconds of plain text, tens of a formatted one. A
/// copy that nobody waits for takes longer slices, which read less of the file twice.
constexpr std::size_t kSliceLength = 1 << 20;
constexpr std::size_t kLongSliceLength = 16 << 20;
/// How long a tick of a copy that goes on keeps the user's messages waiting.
constexpr std::int64_t kTickMicroseconds = 50'000;
constexpr std::chrono::milliseconds kTickInterval{1};
/// How much of a printed copy is held before it is written.
constexpr std::size_t kPieceLength = 1 << 18;

std::uint8_t baseCharSetOf(const LineSource& lines) {
    const TxtVIEWREC* record = lines.record();
    return record && record->buffer ? record->buffer->baseFont.charSet : ANSI_CHARSET;
}

}  // namespace

struct Copier::Job {
    Selection selection;
    TextRange range;  ///< the selection's
    CopyTarget* target = nullptr;
    std::uint8_t baseCharSet = ANSI_CHARSET;
    TextPosition first = 0;   ///< of the first line
    TextPosition next = 0;    ///< of the line where the copy goes on
    TextPosition behind = 0;  ///< where the lines that have been copied end, when they are walked
    std::size_t sliceLength = kSliceLength;
    std::int64_t until = 0;  ///< when a slice of walked lines ends at the latest; 0 for never
    bool walks = false;      ///< through the lines, one by one
    std::string utf8;        ///< of a printed copy, what has not been written yet
    std::size_t characters = 0;
    bool hasLastLine = false;
    bool failed = false;
    bool outOfMemory = false;

    /// Each run's bytes are the characters of its font's character set.
    void add(const TextLine& line, IndexRange part) {
        const std::size_t start = utf8.size();
        // A table's cells may hold line ends of their own, which the clipboard would change.
        bool mayChange = false;
        if (!part.empty()) {
            mayChange = appendUnicodeText(utf8, line, part, baseCharSet);
            characters += part.end - part.begin;
        }
        utf8.append("\r\n", 2);
        characters += 2;
        if (!target) return;
        if (mayChange)
            utf8.replace(start, std::string::npos,
                         WithClipboardLineEnds(std::string_view(utf8).substr(start)));
        if (utf8.size() >= kPieceLength) write();
    }

    void write() {
        if (!failed && !utf8.empty()) failed = !target->write(target->context, utf8);
        utf8.clear();
    }

    /// Most lines are selected whole.
    IndexRange partOf(const TextLine& line) const {
        const std::size_t length = shownLengthOf(line);
        if (range.begin <= line.first && range.end - line.first >= length) return {0, length};
        return selection.partOf(line.first, length);
    }

    static bool take(void* context, const TextLine& line) {
        Job& job = *static_cast<Job*>(context);
        if (line.first >= job.range.end) {
            job.hasLastLine = true;
            return false;
        }
        try {
            job.add(line, job.partOf(line));
            return !job.failed;
        } catch (const std::bad_alloc&) {
            job.outOfMemory = true;
            return false;
        }
    }

    /// Through the lines that the parser generates, for a column, which needs its lines measured, and for a
    /// parser that streams no text: a slice's length of them, or as many as `until` leaves time for, and at
    /// least one. The next slice goes on from where the copied lines end.
    void walk(LineSource& lines) {
        const std::uint64_t sliceEnd = std::uint64_t{behind} + sliceLength;
        bool copied = false;
        for (const TextLine* line = lines.at(behind, LineRequest::kCopy);
             line && !lines.isClosing(*line) && line->first < range.end && !failed;
             line = lines.after(*line, LineRequest::kRegenerate)) {
            if (copied && (line->first >= sliceEnd || (until != 0 && realMicroseconds() >= until))) {
                next = behind;
                return;
            }
            IndexRange part = selection.isColumn() ? selection.partOf(*lines.layoutOf(*line))
                                                   : selection.partOf(line->first, shownLengthOf(*line));
            // A very long paragraph may be broken differently by each request, so that two lines overlap.
            if (line->first < behind) part.begin = std::max<std::size_t>(part.begin, behind - line->first);
            add(*line, part);
            behind = line->last + 1;
            copied = true;
        }
        next = behind;
        hasLastLine = true;
    }

    unsigned percentDone(TextPosition length) const {
        const TextPosition end = std::min(range.end, length);
        if (end <= first) return 0;
        return static_cast<unsigned>(
            std::min<std::uint64_t>(99, std::uint64_t{next - first} * 100 / (end - first)));
    }
};

Copier::Copier(TextView& view) : view_(view) {}

Copier::~Copier() = default;

void Copier::copySelection(CopyTarget* target) {
    cancel();
    if (target) target->taken = true;
    const Selection& selection = view_.selection();
    if (!selection) {
        if (target) target->whole = true;
        return MessageBeep();
    }
    const WaitCursor busy;
    try {
        const TextLine* first = view_.lines.at(selection.range().begin, LineRequest::kCopy);
        if (!view_.lines.isReady()) return;
        job_ = std::make_shared<Job>(Job{.selection = selection,
                                         .range = selection.range(),
                                         .target = target,
                                         .baseCharSet = baseCharSetOf(view_.lines)});
        job_->first = job_->next = job_->behind = first ? first->first : selection.range().begin;
        job_->walks = selection.isColumn();
        const TextPosition end = std::min(selection.range().end, view_.lines.length());
        if (!target && end > job_->first) job_->utf8.reserve(end - job_->first + (end - job_->first) / 16);
    } catch (const std::bad_alloc&) {
        job_.reset();
        viewer::report(view_.window, viewer::kOutOfMemory);
        return;
    }

    const bool atOnce = target || !IsWindowVisible(view_.window);
    job_->sliceLength = atOnce ? kLongSliceLength : kSliceLength;
    if (!atOnce) job_->until = realMicroseconds() + kTickMicroseconds;
    while (copySlice() && atOnce) {
    }
    if (!job_) return;
    SetTimer(view_.window, kTimer, kTickInterval);
    showProgress();
}

void Copier::onTimer() {
    if (!job_) {
        KillTimer(view_.window, kTimer);
        return;
    }
    const std::int64_t until = realMicroseconds() + kTickMicroseconds;
    job_->until = until;
    while (copySlice() && realMicroseconds() < until) {
    }
    if (job_) showProgress();
}

void Copier::cancel() {
    if (!job_) return;
    job_.reset();
    KillTimer(view_.window, kTimer);
}

bool Copier::copySlice() {
    // A message box of the parser's lets other messages in, and one of them may end this copy.
    const std::shared_ptr<Job> job = job_;
    try {
        if (job->walks) {
            job->walk(view_.lines);
        } else {
            TextStream stream{
                .next = job->next, .budget = job->sliceLength, .take = &Job::take, .context = job.get()};
            const bool streamed = view_.lines.stream(stream);
            if (job_ != job) return false;
            if (!stream.streamed) {
                job->walks = true;
                job->behind = job->next;
                job->walk(view_.lines);
            } else if (!streamed || job->outOfMemory) {
                cancel();
                if (!job->target) view_.resetStatus();
                if (job->outOfMemory) viewer::report(view_.window, viewer::kOutOfMemory);
                return false;
            } else {
                job->next = stream.next;
                job->hasLastLine |= stream.reachedEnd;
            }
        }
        if (job_ != job) return false;
        if (job->failed) {
            cancel();
            return false;
        }
        if (!job->hasLastLine) return true;
        finish();
    } catch (const std::bad_alloc&) {
        if (job_ == job) cancel();
        viewer::report(view_.window, viewer::kOutOfMemory);
    }
    return false;
}

void Copier::finish() {
    const std::shared_ptr<Job> job = std::exchange(job_, nullptr);
    KillTimer(view_.window, kTimer);
    if (!view_.lines.isReady()) return;
    if (job->target) {
        job->write();
        job->target->whole = !job->failed;
        return;
    }
    SetClipboardUnicodeText(job->utf8);
    view_.showStatus(formatText("%lu character(s) copied to the clipboard.", job->characters));
}

void Copier::showProgress() {
    view_.showStatus(formatText("Copying to the clipboard... %u%%", job_->percentDone(view_.lines.length())));
}

}  // namespace tamrel::veltxt
