/*
 * Asks the user about printers: which one to use, how it is set up, and where a file driver should
 * write. One SetupDialog serves both setUpPrinter, with a list of one, and choosePrinter, with all
 * installed printers. Picking a printer loads its stored settings into the controls, and OK checks
 * and stores them before the dialog closes. The choice is handed back through chosen(), which is
 * meaningful to the caller only after OK.
 */
#include "drawing/printer_dialogs.h"

#include <algorithm>

#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "drawing/printer_list.h"
#include "window/choosers.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

using namespace ui;
using window::kMaxCopies;
using window::kPaperNames;

// The papers are listed in the order of PrinterSettings::Paper and Portrait comes before
// Landscape, because the dialog converts list positions straight into settings. Three digits are
// enough for kMaxCopies, 999.
DialogTemplate setupTemplate(std::string title) {
    const std::vector<std::string> papers(kPaperNames.begin(), kPaperNames.end());
    return {std::move(title),
            Column{Form{{"&Printer:", ComboBox{kPrinterCombo}.width(30)},
                        {"Paper &size:", ComboBox{kPaperCombo}.items(papers)},
                        {"&Orientation:", ComboBox{kOrientationCombo}.items({"Portrait", "Landscape"})},
                        {"&Copies:", Edit{kCopiesEdit}.digits().limit(3)}},
                   Buttons{Ok{}, Cancel{}}},
            Icon::Printer};
}

// Chooses one of some printers, and stores its settings.
class SetupDialog : public Dialog {
public:
    SetupDialog(std::string title, std::vector<PrinterName> printers, std::optional<PrinterName> first)
        : Dialog(setupTemplate(std::move(title))),
          printers_(std::move(printers)),
          chosen_(std::move(first)) {}

    const std::optional<PrinterName>& chosen() const { return chosen_; }

private:
    void onInit() override {
        for (const PrinterName& printer : printers_)
            list(kPrinterCombo).add(formatText("%s on %s", printer.device, printer.port));
        // An empty chosen_ equals no printer, so the search runs to the end and the first entry is
        // selected, as it is for a printer that is not listed.
        const auto first = std::ranges::find(printers_, chosen_);
        list(kPrinterCombo)
            .select(first == printers_.end() ? 0 : static_cast<int>(first - printers_.begin()));
        // Fills the other controls for the initial selection.
        onChange(kPrinterCombo);
    }

    void onChange(int id) override {
        if (id != kPrinterCombo) return;
        const int index = list(kPrinterCombo).selection();
        // With an empty list there is no selection, so chosen_ is emptied as well.
        chosen_ = index == ListControl::kNone ? std::nullopt : std::optional(printers_[index]);
        // The settings are read again at each change of printer, so edits made for the previous
        // one and not confirmed are lost.
        const std::optional<PrinterSettings> settings = chosen_ ? printerSettings(*chosen_) : std::nullopt;
        // A printer whose driver is not built in has no settings; it can be looked at but not
        // confirmed.
        enable({kPaperCombo, kOrientationCombo, IDOK}, settings.has_value());
        // Copies apply to host printers alone, as in Printer::setCopies.
        enable(kCopiesEdit, settings && !window::printsToFile(*chosen_));

        const PrinterSettings shown = settings.value_or(PrinterSettings{});
        list(kPaperCombo).select(static_cast<int>(shown.paper));
        list(kOrientationCombo).select(shown.landscape ? 1 : 0);
        setNumber(kCopiesEdit, shown.copies);
    }

    void onOk() override {
        // This also protects the use of *chosen_ below: OK is enabled only when settings were
        // found, and that takes a chosen printer.
        if (!isEnabled(IDOK)) return;
        // An empty field counts as 0 and is refused by the range check.
        const long copies = number(kCopiesEdit).value_or(0);
        if (copies < 1 || copies > kMaxCopies)
            return refuse(kCopiesEdit, formatText("Enter a number of copies from 1 to %d.", kMaxCopies));
        const PrinterSettings settings{static_cast<PrinterSettings::Paper>(list(kPaperCombo).selection()),
                                       list(kOrientationCombo).selection() == 1, static_cast<int>(copies)};
        // Storing comes before closing, so that on a failure the dialog stays open and the user
        // can try again or cancel.
        if (const Status stored = window::storePrinterSettings(*chosen_, settings); !stored.ok())
            return refuse(kPrinterCombo, stored);
        end(IDOK);
    }

    std::vector<PrinterName> printers_;
    std::optional<PrinterName> chosen_;
};

}  // namespace

void setUpPrinter(HWND owner, const PrinterName& printer) {
    // For a driver that is not built in, no dialog appears.
    if (window::isBuiltInDriver(printer.driver)) SetupDialog(printer.device, {printer}, printer).run(owner);
}

std::optional<PrinterName> choosePrinter(HWND owner, const std::optional<PrinterName>& current) {
    // Without a current printer the default from WIN.INI is preselected; text that does not parse
    // leaves nothing preselected.
    const std::optional<PrinterName> first = current ? current : PrinterName::parse(defaultPrinterText());
    std::vector<PrinterName> printers = installedPrinters();
    // The preselected printer may be missing from the installed ones. It is added at the end so
    // that the dialog can still show and select it.
    if (first && std::ranges::find(printers, *first) == printers.end()) printers.push_back(*first);
    SetupDialog dialog("Print Setup", std::move(printers), first);
    // The dialog updates its choice with each selection, so after a cancel that choice must be
    // ignored.
    return dialog.run(owner) == IDOK ? dialog.chosen() : std::nullopt;
}

std::optional<std::string> window::askForOutputFile(HWND owner, const PrintOrder& order) {
    // Any driver other than PDF is offered a text file, which is what the page log writes.
    const bool isPdf = equalIgnoringCase(order.printer.driver, kPdfDriver);
    const std::string extension = isPdf ? "pdf" : "txt";
    // A PDF titled "Report" is suggested as "Report.pdf"; a title that cannot be a file name gives
    // "Untitled.pdf".
    const std::optional<FileChoice> choice = GetSaveFileName(
        owner, {.title = "Print To File",
                .types = {{isPdf ? "PDF Files (*.pdf)" : "Text Files (*.txt)", "*." + extension}},
                .file = (isValidFileName(order.title) ? order.title : "Untitled") + '.' + extension,
                .defaultExtension = extension});
    return choice ? std::optional(choice->path()) : std::nullopt;
}

}  // namespace tamrel
