#include "tlpr/report.h"

#include <algorithm>
#include <numeric>

#include "base/format.h"
#include "tautil/text.h"
#include "window/message_box.h"

namespace tamrel {
namespace {

constexpr int kPointsPerInch = 72;
constexpr int kTextPoints = 10;
constexpr int kFooterPoints = 8;
constexpr int kMarginPoints = 45;
constexpr int kColumnGapPoints = 6;
constexpr Color kRuleColor{128, 128, 128};

int dotsOf(int points, const Printer& printer) {
    return MulDiv(points, printer.dpi(), kPointsPerInch);
}

Font footerFont(const Printer& printer) {
    return Font::ofPoints({}, kFooterPoints, printer.dpi());
}

int lineHeight(const Font& font) {
    return std::max(font.metrics().height, 1);
}

// Even an empty text takes a line.
std::vector<std::string> linesOf(std::string_view text, const Font& font, int width) {
    std::vector<std::string> lines = TaUtil_GetTextLines(
        text, std::max(width, 1), [&](std::string_view part) { return font.textWidth(part); });
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void drawRule(Printer& printer, const Rect& body, int y) {
    printer.fill({body.left, y, body.right, y + std::max(dotsOf(1, printer) / 2, 1)}, kRuleColor);
}

}  // namespace

TLPR::~TLPR() {
    if (printer_ != nullptr) printer_->abortDocument();
}

bool TLPR::STARTREPORT(HWND owner, Printer& printer, std::string_view title) {
    if (printer_ != nullptr) return false;
    owner_ = owner;
    printer_ = &printer;
    title_ = title;
    headers_.clear();
    shares_.clear();
    page_ = 0;
    y_.reset();
    return check(printer.startDocument(title, owner));
}

bool TLPR::ENDREPORT() {
    if (printer_ == nullptr) return false;
    if (page_ == 0) beginPage();
    const bool printed = check(printer_->endDocument());
    printer_ = nullptr;
    return printed;
}

bool TLPR::check(int spoolResult) {
    if (spoolResult > 0) return true;
    printer_->abortDocument();
    printer_ = nullptr;
    if (spoolResult != SP_USERABORT && spoolResult != SP_APPABORT) {
        const std::string_view why =
            spoolResult == SP_OUTOFDISK ? "The disk is full." : "Check the printer and its set-up.";
        MessageBox(owner_, formatText("The report could not be printed.  %s", why), title_, MB_ICONSTOP);
    }
    return false;
}

void TLPR::SETHEADER(std::string_view text, const Font& font, unsigned align) {
    for (const std::string& line : wrap(text, font)) headers_.push_back({line, onPaper(font), align});
}

void TLPR::SETCOLWIDTHS(std::vector<int> shares) {
    shares_ = std::move(shares);
    for (int& share : shares_) share = std::max(share, 1);
}

Font TLPR::onPaper(const Font& font) const {
    Font scaled = font;
    scaled.width = 0;
    scaled.height =
        static_cast<std::int16_t>(font.height == 0 ? -dotsOf(kTextPoints, *printer_)
                                                   : MulDiv(font.height, printer_->dpi(), kScreenDpi));
    return scaled;
}

// The printable part of the page, without the margins and the footer.
Rect TLPR::body() const {
    const Size paper = printer_->paperSize();
    const Point offset = printer_->printingOffset();
    const int margin = dotsOf(kMarginPoints, *printer_);
    Rect body = Rect{0, 0, paper.cx, paper.cy}.inflated(-margin, -margin).offset(-offset.x, -offset.y);
    body = body.intersected({0, 0, printer_->size().cx, printer_->size().cy});
    body.bottom -= 2 * lineHeight(footerFont(*printer_));
    return body;
}

int TLPR::headerHeight() const {
    int height = 0;
    for (const PRINTCELL_S& header : headers_) height += lineHeight(header.font);
    return height;
}

void TLPR::beginPage() {
    const Rect area = body();
    const Font small = footerFont(*printer_);
    y_ = area.bottom + lineHeight(small);
    drawRule(*printer_, area, *y_ - lineHeight(small) / 3);
    drawLine(title_, small, DT_LEFT, area.left, area.right);
    drawLine(formatText("Page %d", ++page_), small, DT_RIGHT, area.left, area.right);

    y_ = area.top;
    for (const PRINTCELL_S& header : headers_) {
        drawLine(header.text, header.font, header.align, area.left, area.right);
        *y_ += lineHeight(header.font);
    }
}

bool TLPR::NEXTPAGE() {
    if (printer_ == nullptr) return false;
    if (!y_) return true;
    y_.reset();
    return check(printer_->endPage());
}

// A new page takes what comes next even if that is too high for it.
bool TLPR::makeRoom(int height) {
    if (y_ && *y_ + height > body().bottom && !NEXTPAGE()) return false;
    if (!y_) beginPage();
    return true;
}

void TLPR::drawLine(std::string_view text, const Font& font, unsigned align, int left, int right) {
    if (text.empty()) return;
    const int spare = std::max(right - left - font.textWidth(text), 0);
    const int indent = align == DT_RIGHT ? spare : align == DT_CENTER ? spare / 2 : 0;
    printer_->setFont(font);
    printer_->textOut({left + indent, *y_}, text);
}

bool TLPR::PRINTLINE(std::string_view text, const Font& font, unsigned align) {
    return PRINTROW({{std::string(text), font, align}});
}

bool TLPR::PRINTROW(const std::vector<PRINTCELL_S>& cells) {
    if (printer_ == nullptr) return false;
    struct Column {
        Font font;
        unsigned align;
        int left;
        int right;
        std::vector<std::string> lines;
    };
    const Rect area = body();
    const std::vector<int> shares =
        cells.size() > shares_.size() ? std::vector<int>(cells.size(), 1) : shares_;
    const int allShares = std::accumulate(shares.begin(), shares.end(), 0);

    // The last cell runs on to the right margin.
    std::vector<Column> columns;
    std::size_t lineCount = 0;
    int height = 0;
    int left = area.left;
    for (const PRINTCELL_S& cell : cells) {
        const int next = left + MulDiv(area.width(), shares[columns.size()], allShares);
        const int right = &cell == &cells.back() ? area.right : next - dotsOf(kColumnGapPoints, *printer_);
        const Font font = onPaper(cell.font);
        columns.push_back({font, cell.align, left, right, linesOf(cell.text, font, right - left)});
        lineCount = std::max(lineCount, columns.back().lines.size());
        height = std::max(height, lineHeight(font));
        left = next;
    }

    for (std::size_t line = 0; line < lineCount; ++line) {
        if (!makeRoom(height)) return false;
        for (const Column& column : columns)
            if (line < column.lines.size())
                drawLine(column.lines[line], column.font, column.align, column.left, column.right);
        *y_ += height;
    }
    return true;
}

bool TLPR::printHeading(std::string_view text, const Font& font) {
    constexpr int kLinesKeptTogether = 3;
    if (printer_ == nullptr) return false;
    const int height = lineHeight(onPaper(font));
    if (!makeRoom(kLinesKeptTogether * height) || !PRINTLINE(text, font)) return false;
    drawRule(*printer_, body(), *y_);
    *y_ += height / 4;
    return true;
}

int TLPR::GETLINESLEFT(const Font& font) const {
    if (printer_ == nullptr) return 0;
    const Rect area = body();
    return std::max(area.bottom - y_.value_or(area.top + headerHeight()), 0) / lineHeight(onPaper(font));
}

std::vector<std::string> TLPR::wrap(std::string_view text, const Font& font) const {
    if (printer_ == nullptr) return {};
    return linesOf(text, onPaper(font), body().width());
}

}  // namespace tamrel
