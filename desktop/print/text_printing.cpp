#include <algorithm>

#include "base/format.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "errors.h"
#include "job.h"
#include "line_breaker.h"

namespace tamrel {
namespace {

using namespace print;

// The page, in lines and in characters of the job's font.
constexpr int kTitleLine = 2;
constexpr int kFirstBodyLine = 7;
constexpr int kLinesOutsideBody = 12;
constexpr int kNumberLineFromBottom = 2;
constexpr int kMarginCharacters = 8;
constexpr int kUnusedDots = 32;

struct TextOrder {
    HWND owner = 0;
    const char* application = nullptr;
    const char* document = nullptr;
    bool wordWrap = false;
    std::uint16_t draft = 0;
    std::uint16_t copies = 1;
    const char* printerText = nullptr;
    std::uint16_t canceledResult = 0;
};

class PageWriter {
public:
    PageWriter(Canvas& page, TextSource& source, const TextOrder& order)
        : page_(page),
          title_(jobTitle(order.application, order.document)),
          lineHeight_(page.font().metrics().height),
          margin_(kMarginCharacters * page.font().textWidth("W")),
          width_(page.size().cx - kUnusedDots),
          lines_(source, page.font(), order.wordWrap ? std::optional(width_ - 2 * margin_) : std::nullopt) {}

    bool isDone() { return lines_.atEnd(); }

    void writePage() {
        centre(title_, kTitleLine * lineHeight_);
        const int bodyLines = std::max(1, page_.size().cy / lineHeight_ - kLinesOutsideBody);
        for (int row = 0; row < bodyLines && !isDone(); ++row) {
            const LineBreaker::Line line = lines_.next();
            page_.tabbedTextOut({margin_, (kFirstBodyLine + row) * lineHeight_}, line.text, margin_);
            if (line.endsPage) break;
        }
        if (++number_ > 1 || !isDone())
            centre(formatText("Page %d", number_), page_.size().cy - kNumberLineFromBottom * lineHeight_);
    }

private:
    void centre(std::string_view text, int y) {
        page_.textOut({width_ / 2 - page_.font().textWidth(text) / 2, y}, text);
    }

    Canvas& page_;
    const std::string title_;
    const int lineHeight_;
    const int margin_;
    const int width_;
    LineBreaker lines_;
    int number_ = 0;
};

std::uint16_t printPages(HDC printer, HWND statusDialog, TextSource& source, const TextOrder& order) {
    SendMessage(statusDialog, kTptSetProgressRange, 0, MAKELONG(0, 100));
    PageWriter writer(*printer, source, order);
    while (!writer.isDone()) {
        writer.writePage();
        SendMessage(statusDialog, kTptSetProgress, static_cast<WPARAM>(source.percentTaken()));
        // The end of a page handles the dialog's messages, and fails once Cancel has been pressed.
        if (const std::uint16_t error = TPTENDPAGE(order.owner, &printer))
            return GetProp(order.owner, kTptAbortedProperty) != 0 ? order.canceledResult : error;
    }
    return source.hasFailed() ? report(order.owner, kTptFileError, {"", source.path()}) : 0;
}

std::uint16_t printText(TextSource source, const TextOrder& order) {
    SetProp(order.owner, kTptAbortedProperty, 0);
    const ScopeExit forget([&] { RemoveProp(order.owner, kTptAbortedProperty); });

    HDC printer = nullptr;
    HWND statusDialog = 0;
    std::uint16_t result =
        TPTSTARTDOCUMENTEX(order.owner, &printer, &statusDialog, order.application, order.document,
                           TPTABORTEDPROC, 0, order.copies, order.draft, nullptr, order.printerText);
    if (result == 0) result = printPages(printer, statusDialog, source, order);
    const std::uint16_t ended = TPTENDDOCUMENT(order.owner, &printer, result != 0);
    return result != 0 ? result : ended;
}

std::uint16_t driversCopies(const char* printerText) {
    const auto name = PrinterName::parse(printerText ? printerText : defaultPrinterText());
    const auto settings = name ? printerSettings(*name) : std::nullopt;
    return static_cast<std::uint16_t>(settings ? settings->copies : 1);
}

}  // namespace

std::uint16_t TPTPRINTBUFFER(HWND owner, const char* application, const char* document, const char* text,
                             std::uint16_t wordWrap, std::uint16_t draft) {
    // Messages are handled while it prints, and one of them may change the caller's text.
    const std::string copy(textOf(text));
    return printText(TextSource(copy),
                     {owner, application, document, wordWrap != 0, draft, 1, nullptr, kTptBufferCanceled});
}

std::uint16_t TPTPRINTASCIIFILEEX(HWND owner, const char* application, const char* document, const char* path,
                                  std::uint16_t wordWrap, std::uint16_t draft, const char* printerText) {
    Result<File> file = File::open(textOf(path));
    if (!file) return report(owner, kTptFileNotFound, {textOf(path)});
    const Result<std::uint64_t> length = file->size();
    if (!length) return report(owner, kTptFileError, {"", path});
    return printText(TextSource(*std::move(file), *length),
                     {owner, application, document, wordWrap != 0, draft, driversCopies(printerText),
                      printerText, kTptFileCanceled});
}

}  // namespace tamrel
