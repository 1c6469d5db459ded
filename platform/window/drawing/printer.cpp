/*
 * Runs a print job as a canvas whose surface, the Spooler, passes drawing on to a SpooledDocument.
 * startDocument creates that document, the first drawing on a page opens the page, endPage closes
 * it, and endDocument delivers everything. Both a failed and a successful delivery end in
 * abortDocument, which returns the printer to its idle state. The order is kept between documents,
 * so copies and draft mode carry over.
 */
#include "window/printer.h"

#include <QPainter>
#include <algorithm>

#include "base/text.h"
#include "drawing/print_drivers.h"
#include "drawing/printer_dialogs.h"
#include "drawing/printer_list.h"
#include "drawing/surface.h"
#include "src/surface.h"

namespace tamrel {
namespace {

using window::kPrinterDpi;

constexpr int kSpooled = 1;
constexpr int kDefaultPoints = 10;

}  // namespace

// The pages of the document in hand. A page begins when something is first drawn on it.
class Printer::Spooler final : public window::Surface {
public:
    // The layout is computed once from the settings at opening and stays constant, so the sizes
    // reported to the caller match the pages for the printer's whole life.
    Spooler(const PrinterName& name, const PrinterSettings& settings)
        : layout(window::pageLayoutFor(settings)), order{name, settings, {}, {}} {}

    bool exists() const override { return true; }
    int dpi() const override { return kPrinterDpi; }
    Size size() const override {
        const QRect printable = layout.paintRectPixels(kPrinterDpi);
        return {printable.width(), printable.height()};
    }

    QPainter* begin() override {
        // Drawing outside a document has nowhere to go and is skipped.
        if (!document) return nullptr;
        openPage();
        // The painter stays active for the whole page, so each operation is bracketed by save and
        // restore instead of begin and end.
        page->save();
        return page;
    }
    void end(const QRect& /*touched*/) override { page->restore(); }
    void noteText(Point at, std::string_view text) override { document->noteText(at, text); }

    void openPage() {
        // Repeated calls within a page keep the same painter. hasPages outlasts the page, which
        // lets endDocument tell an empty document from one whose last page is closed.
        if (page == nullptr) page = &document->addPage();
        hasPages = true;
    }

    const QPageLayout layout;
    window::PrintOrder order;
    std::function<bool(Printer&)> keepGoing;
    std::unique_ptr<window::SpooledDocument> document;
    QPainter* page = nullptr;
    bool hasPages = false;
};

std::unique_ptr<Printer> Printer::open(const PrinterName& name) {
    window::ensureApplication();
    const std::optional<PrinterSettings> settings = printerSettings(name);
    if (!settings) return nullptr;
    // A host printer must still exist by that name, while a driver that prints to a file needs no
    // device. Unknown drivers have already been turned away, since they have no settings.
    if (!window::printsToFile(name) && std::ranges::count(window::hostPrinters(), name.device) == 0)
        return nullptr;
    return std::unique_ptr<Printer>(new Printer(std::make_unique<Spooler>(name, *settings)));
}

Printer::Printer(std::unique_ptr<Spooler> spooler) : Canvas(std::move(spooler)) {
    // The size is worked out at the printer's density: 10 points at 300 dpi are about 42 dots.
    setFont(Font::ofPoints("Arial", kDefaultPoints, kPrinterDpi));
    setTextColors(kBlack);
}

Printer::~Printer() = default;

Printer::Spooler& Printer::spooler() const {
    // The cast holds because the constructor accepts nothing but a Spooler as the surface.
    return static_cast<Spooler&>(surface());
}

const PrinterName& Printer::name() const {
    return spooler().order.printer;
}

void Printer::setAbortProc(std::function<bool(Printer&)> keepGoing) {
    spooler().keepGoing = std::move(keepGoing);
}

int Printer::startDocument(std::string_view title, HWND owner) {
    if (spooler().document) return SP_ERROR;
    window::PrintOrder& order = spooler().order;
    order.title = title;
    // The port serves as the output path unless it is FILE:, in which case the user is asked.
    // Cancelling returns before a document exists, so another can be started at once.
    order.path = name().port;
    if (window::printsToFile(name()) && equalIgnoringCase(name().port, window::kAskForFilePort)) {
        const std::optional<std::string> path = window::askForOutputFile(owner, order);
        if (!path) return SP_USERABORT;
        order.path = *path;
    }
    spooler().document = window::SpooledDocument::start(order);
    return kSpooled;
}

int Printer::endPage() {
    if (!spooler().document) return SP_ERROR;
    // A page on which nothing was drawn still comes out, as a blank one.
    spooler().openPage();
    spooler().page = nullptr;
    // The callback is asked after each page; if it returns false the whole document is dropped,
    // including the pages already finished.
    if (!spooler().keepGoing || spooler().keepGoing(*this)) return kSpooled;
    abortDocument();
    return SP_APPABORT;
}

int Printer::endDocument() {
    if (!spooler().document) return SP_ERROR;
    // A document without pages gets a blank one, which deliver relies on. After an endPage
    // hasPages is set, so no extra sheet follows.
    if (!spooler().hasPages) spooler().openPage();
    const Status delivered = spooler().document->deliver(spooler().order);
    abortDocument();
    if (delivered.ok()) return kSpooled;
    return delivered.error() == Error::kDiskFull ? SP_OUTOFDISK : SP_ERROR;
}

void Printer::abortDocument() {
    // The painter belongs to the document, so the pointer is cleared before the document goes.
    spooler().page = nullptr;
    spooler().hasPages = false;
    spooler().document.reset();
}

void Printer::setDraft(bool draft) {
    spooler().order.draft = draft;
}

int Printer::setCopies(int copies) {
    // Returns the number in force: for a host printer 0 becomes 1 and 5000 becomes 999, and for a
    // file it is 1. The value is read at delivery, so it may change while pages are being drawn.
    return spooler().order.settings.copies =
               window::printsToFile(name()) ? 1 : std::clamp(copies, 1, window::kMaxCopies);
}

Size Printer::paperSize() const {
    const QRect sheet = spooler().layout.fullRectPixels(kPrinterDpi);
    return {sheet.width(), sheet.height()};
}

Point Printer::printingOffset() const {
    const QRect printable = spooler().layout.paintRectPixels(kPrinterDpi);
    // For portrait Letter this is 75, 75: a quarter inch at 300 dpi.
    return {printable.x(), printable.y()};
}

std::string Printer::technology() const {
    return toUpper(name().driver);
}

bool Printer::printsBitmaps() const {
    return !equalIgnoringCase(name().driver, window::kPageLogDriver);
}

}  // namespace tamrel
