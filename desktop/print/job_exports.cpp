/*
 * Implements the calls with which a program prints a document: start it, end each page, end the
 * document. Starting opens a printer, hands it to the caller as a device context and creates a Job
 * with a status dialog. While the spooler works, the abort procedure pumps messages, so that a
 * press of Cancel reaches the Job and stops the printing. Ending the document takes the printer
 * back and finishes the Job.
 */
#include "base/text.h"
#include "errors.h"
#include "job.h"
#include "velgui/version.h"
#include "velutil/version.h"

namespace tamrel {
namespace {

using print::Job;
using print::report;

constexpr VERREC kVersion = suiteVersion("TPT7");
constexpr std::size_t kMaxApplicationName = 25;
constexpr std::size_t kMaxDocumentName = 60;
constexpr int kFontPoints = 10;

// Lets callers pass null for results they do not want.
template <typename T, typename Value>
void store(T* out, const Value& value) {
    if (out) *out = static_cast<T>(value);
}

// Gives null for a null pointer, an empty context and a device context that is not a printer, so
// callers need only one check.
Printer* printerIn(HDC* context) {
    return context ? dynamic_cast<Printer*>(*context) : nullptr;
}

// Leaves the context null on a failure.
std::uint16_t openPrinter(HWND owner, const char* printerText, bool needsBitmaps, HDC& context) {
    const auto name = PrinterName::parse(printerText ? printerText : defaultPrinterText());
    if (!name) return report(owner, kTptBadPrinter);
    std::unique_ptr<Printer> printer = Printer::open(*name);
    if (!printer) return report(owner, kTptNoPrinterContext, {name->device});
    if (needsBitmaps && !printer->printsBitmaps()) return report(owner, kTptNoBitmaps);
    // Ownership passes to the caller only here. On the earlier returns the unique_ptr closes the
    // printer.
    context = printer.release();
    return 0;
}

TPTPRINTERINFO describe(const Printer& printer, int copies) {
    // usesBanding is not set here and keeps its default, which TPTGETPLAINPRINTERDC then passes
    // on.
    TPTPRINTERINFO info{.printsBitmaps = printer.printsBitmaps(),
                        .copies = static_cast<std::uint16_t>(copies),
                        .width = static_cast<std::uint16_t>(printer.size().cx),
                        .height = static_cast<std::uint16_t>(printer.size().cy),
                        .paperSize = printer.paperSize(),
                        .printingOffset = printer.printingOffset()};
    storeTextCut(info.technology, printer.technology());
    return info;
}

}  // namespace

int TPTCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    if (!caller) return -1;
    // The libraries below are checked against this one's version and their results dropped; only
    // the caller's own check decides the return value.
    Krnl_CheckVersion(kVersion, onMismatch);
    Gui_CheckVersion(kVersion, onMismatch);
    Util_CheckVersion(kVersion, onMismatch);
    return checkVersion(kVersion, *caller, onMismatch);
}

int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    return TPTCHECKVERSION(caller, onMismatch);
}

std::uint16_t TPTSTARTDOCUMENTEX(HWND owner, HDC* context, HWND* statusDialog, const char* application,
                                 const char* document, TptAbortedProc onAborted, std::uint16_t needsBitmaps,
                                 std::uint16_t copies, std::uint16_t draft, TPTPRINTERINFO* info,
                                 const char* printerText) {
    const WaitCursor hourglass;
    store(statusDialog, 0);
    if (!context) return kTptNoPrinterContext;
    *context = nullptr;
    if (!IsWindow(owner)) return report(0, kTptBadOwner);
    // The limits are checked before a printer is opened. A document name of 60 characters passes
    // and one of 61 does not.
    const std::string name(document ? document : print::kUntitled);
    if (name.size() > kMaxDocumentName) return report(owner, kTptDocumentNameTooLong);
    if (textOf(application).size() > kMaxApplicationName) return report(owner, kTptApplicationNameTooLong);

    if (const std::uint16_t error = openPrinter(owner, printerText, needsBitmaps != 0, *context))
        return error;
    Printer& printer = *printerIn(context);
    printer.setFont(Font::ofPoints("Courier", kFontPoints, printer.dpi()));
    // From here on an error leaves the context set. TPTENDDOCUMENT, called with a nonzero abort,
    // then closes the printer and removes the job if there is one.
    if (const std::uint16_t error =
            Job::start({owner, &printer, print::jobTitle(application, document), name, onAborted}))
        return error;
    const HWND dialog = Job::find(&printer)->statusDialog();
    store(statusDialog, dialog);

    // Must be in place before startDocument, so that Cancel already works while the document is
    // being started.
    printer.setAbortProc([](Printer& spooling) { return TPTABORTPROC(&spooling, 0) != 0; });
    if (printer.startDocument(name, dialog) <= 0) return report(dialog, kTptNotSpooled);
    printer.setDraft(draft != 0);
    // describe's argument is evaluated even when info is null, so the copies are set in any case.
    // With copies 0, setCopies is not called and info reports 0.
    store(info, describe(printer, copies != 0 ? printer.setCopies(copies) : 0));
    return 0;
}

std::uint16_t TPTGETPLAINPRINTERDC(HWND owner, std::uint16_t needsBitmaps, std::uint16_t* printsBitmaps,
                                   HDC* context, std::uint16_t* usesBanding, std::uint16_t* width,
                                   std::uint16_t* height, const char* printerText) {
    if (!context) return kTptNoPrinterContext;
    *context = nullptr;
    if (!IsWindow(owner)) return report(0, kTptBadOwner);
    if (const std::uint16_t error = openPrinter(owner, printerText, needsBitmaps != 0, *context))
        return error;
    const TPTPRINTERINFO info = describe(*printerIn(context), 0);
    store(printsBitmaps, info.printsBitmaps);
    store(usesBanding, info.usesBanding);
    store(width, info.width);
    store(height, info.height);
    return 0;
}

std::uint16_t TPTENDPAGE(HWND owner, HDC* context) {
    Printer* printer = printerIn(context);
    const int result = printer ? printer->endPage() : SP_ERROR;
    if (result > 0) return 0;
    // A user who has just pressed Cancel needs no telling.
    const Job* job = Job::find(printer);
    // Clearing SP_NOTREPORTED makes reportSpoolError return the code for a canceled job without
    // showing it.
    return print::reportSpoolError(owner, job && job->isAborted() ? SP_APPABORT & ~SP_NOTREPORTED : result);
}

std::uint16_t TPTENDDOCUMENT(HWND owner, HDC* context, std::uint16_t abort) {
    // Takes ownership back from the caller. The printer is closed on return, after Job::finish,
    // because the job points to it.
    const std::unique_ptr<Printer> printer(printerIn(context));
    if (!printer) return 0;
    *context = nullptr;
    const WaitCursor hourglass;
    // A nonzero abort skips endDocument and cannot fail. The job stays in the table until the
    // document has ended, so TPTABORTPROC can still find it.
    const bool failed = abort == 0 && printer->endDocument() <= 0;
    Job::finish(printer.get());
    return failed ? report(owner, kTptGeneralError) : 0;
}

// Returns 0 to stop printing and 1 to go on, also for a printer without a job. The job is looked
// up after the messages are pumped, because handling them may cancel or finish it.
int TPTABORTPROC(HDC printer, int /*code*/) {
    PumpMessages();
    const Job* job = Job::find(printer);
    return job && job->isAborted() ? 0 : 1;
}

int TPTABORTEDPROC(HWND owner, HDC /*printer*/) {
    // A ready-made onAborted procedure: it marks the owner window with a property that the program
    // can test.
    SetProp(owner, kTptAbortedProperty, 1);
    return 0;
}

}  // namespace tamrel
