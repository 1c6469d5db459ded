/*
 * Turns a print job into output through one of three documents, which SpooledDocument::start picks
 * by the driver's name. Pages are drawn through the painter that addPage returns, and deliver then
 * sends the result: a PDF built in memory, a text log, or recorded pictures replayed on the host's
 * printer. pageLayoutFor gives the sheet and margins both to the printer that measures a page and
 * to the documents that lay it out. A PDF or host document needs at least one page before deliver.
 */
#include "drawing/print_drivers.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <deque>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "src/surface.h"
#include "window/qt_bridge.h"

namespace tamrel::window {
namespace {

// What few printers can reach of a sheet's edge.
constexpr qreal kMarginInches = 0.25;

class PdfDocument final : public SpooledDocument {
public:
    // The writer holds a pointer to file_, so file_ is declared first and outlives it. Resolution
    // and layout are set before any painting, because the first page takes the layout in force
    // when the painter begins.
    explicit PdfDocument(const PrintOrder& order) : writer_(&file_) {
        file_.open(QIODevice::WriteOnly);
        writer_.setTitle(toQString(order.title));
        writer_.setResolution(kPrinterDpi);
        writer_.setPageLayout(pageLayoutFor(order.settings));
    }

    QPainter& addPage() override {
        // Beginning the painter opens the first page by itself, so newPage is for the second page
        // onwards.
        if (painter_.isActive())
            writer_.newPage();
        else
            painter_.begin(&writer_);
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        return painter_;
    }

    Status deliver(const PrintOrder& order) override {
        // Ending the painter is what completes the PDF in the buffer, so it comes before the data
        // is read. With no page added the painter is inactive, end() returns false and the result
        // is a write fault.
        if (!painter_.end()) return Error::kWriteFault;
        return writeFile(order.path, std::string_view(file_.data().constData(), file_.data().size()));
    }

private:
    QBuffer file_;
    QPdfWriter writer_;
    QPainter painter_;
};

class PageLog final : public SpooledDocument {
public:
    explicit PageLog(const PrintOrder& order) : log_(formatText("document %s\n", order.title)) {}

    QPainter& addPage() override {
        log_ += formatText("page %d\n", ++pages_);
        return painter_;
    }
    void noteText(Point at, std::string_view text) override {
        log_ += formatText("%d,%d %s\n", at.x, at.y, text);
    }
    Status deliver(const PrintOrder& order) override { return writeFile(order.path, log_); }

private:
    std::string log_;
    int pages_ = 0;
    // The painter needs a device to be active, but the log keeps only text, so drawing lands on a
    // single pixel. It must be declared before painter_, which begins on it during construction.
    QImage nowhere_{1, 1, QImage::Format_RGB32};
    QPainter painter_{&nowhere_};
};

// A job that has begun on the host's printer cannot be called back, so the pages are recorded first.
class HostDocument final : public SpooledDocument {
public:
    QPainter& addPage() override {
        // A painter cannot begin on a second picture while it is active, so the previous page is
        // closed first.
        if (recorder_.isActive()) recorder_.end();
        recorder_.begin(&pages_.emplace_back());
        recorder_.setRenderHint(QPainter::LosslessImageRendering);
        return recorder_;
    }

    Status deliver(const PrintOrder& order) override {
        recorder_.end();
        // The printer is looked up at delivery, so one that has disappeared since the document
        // started fails here before anything is sent.
        const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(order.printer.device));
        if (info.isNull()) return Error::kGeneralFailure;
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(toQString(order.title));
        printer.setCopyCount(order.settings.copies);
        printer.setColorMode(order.draft ? QPrinter::GrayScale : QPrinter::Color);
        printer.setFullPage(true);
        const QPageLayout layout = pageLayoutFor(order.settings);
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());

        QPainter painter;
        if (!painter.begin(&printer)) return Error::kGeneralFailure;
        // With full page set, the origin is the corner of the paper, so the margin is added here
        // in the printer's own dots: 0.25 inch at 600 dpi is 150. It comes before the scaling,
        // which would otherwise shrink it. For pictures of 96 dpi the scale is 96/300 = 0.32, so
        // 300 recorded dots become 96 units, which playback enlarges to 600 dots, one inch.
        painter.translate(layout.paintRectPixels(printer.resolution()).topLeft());
        // A picture is played as if it had been recorded at the screen's resolution.
        painter.scale(qreal(pages_.front().logicalDpiX()) / kPrinterDpi,
                      qreal(pages_.front().logicalDpiY()) / kPrinterDpi);
        for (const QPicture& page : pages_) {
            // The painter's begin has already opened the first sheet.
            if (&page != &pages_.front() && !printer.newPage()) return Error::kWriteFault;
            painter.drawPicture(0, 0, page);
        }
        return painter.end() && printer.printerState() != QPrinter::Error ? Status() : Error::kWriteFault;
    }

private:
    std::deque<QPicture> pages_;
    QPainter recorder_;
};

QPageSize::PageSizeId pageSizeOf(PrinterSettings::Paper paper) {
    switch (paper) {
    case PrinterSettings::Paper::Letter: return QPageSize::Letter;
    case PrinterSettings::Paper::Legal: return QPageSize::Legal;
    case PrinterSettings::Paper::A4: break;
    }
    return QPageSize::A4;
}

}  // namespace

bool isBuiltInDriver(std::string_view driver) {
    return std::ranges::any_of(std::array{kSystemDriver, kPdfDriver, kPageLogDriver},
                               [driver](std::string_view name) { return equalIgnoringCase(driver, name); });
}

bool printsToFile(const PrinterName& printer) {
    return !equalIgnoringCase(printer.driver, kSystemDriver);
}

std::vector<std::string> hostPrinters() {
    ensureApplication();
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The index is -1 when the host has no default printer and 0 when it is already first; neither
    // needs a move.
    if (const qsizetype usual = names.indexOf(QPrinterInfo::defaultPrinterName()); usual > 0)
        names.move(usual, 0);
    std::vector<std::string> printers;
    for (const QString& name : names) printers.push_back(fromQString(name));
    return printers;
}

QPageLayout pageLayoutFor(const PrinterSettings& settings) {
    // The margin applies to all four sides. Letter in portrait at 300 dpi is 2550 by 3300 dots,
    // less 75 on each side, which leaves 2400 by 3150 printable.
    return {QPageSize(pageSizeOf(settings.paper)),
            settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF() + kMarginInches,
            QPageLayout::Inch};
}

std::unique_ptr<SpooledDocument> SpooledDocument::start(const PrintOrder& order) {
    if (equalIgnoringCase(order.printer.driver, kPdfDriver)) return std::make_unique<PdfDocument>(order);
    if (equalIgnoringCase(order.printer.driver, kPageLogDriver)) return std::make_unique<PageLog>(order);
    // Any driver name not matched above ends up here. The order is not needed yet, since printer,
    // copies and colour are read in deliver.
    return std::make_unique<HostDocument>();
}

}  // namespace tamrel::window
