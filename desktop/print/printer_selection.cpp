#include <memory>

#include "base/format.h"
#include "base/text.h"
#include "controls.h"
#include "errors.h"
#include "velutil/help.h"
#include "window/dialog.h"
#include "window/printer.h"

namespace tamrel {
namespace {

using namespace print;
using namespace ui;

// A dialog keeps the printers of its list, in the list's order, under this property.
using PrinterList = std::vector<PrinterName>;
constexpr std::string_view kListProperty = "TptPropPList";

constexpr std::uint16_t kListBoxKind = 2;
constexpr std::uint32_t kSetupHelpTopic = 22001;

std::string entryText(const PrinterName& printer, std::string_view format = "%s on %s") {
    return formatText(format, printer.device, printer.port);
}

std::optional<PrinterName> selectedPrinter(HWND dialog, int control) {
    const auto* printers = fromParam<const PrinterList>(GetProp(dialog, kListProperty));
    const int index = ListControl(GetDlgItem(dialog, control)).selection();
    if (!printers || index < 0 || index >= std::ssize(*printers)) return {};
    return (*printers)[static_cast<std::size_t>(index)];
}

void freeList(HWND dialog) {
    delete fromParam<PrinterList>(RemoveProp(dialog, kListProperty));
}

class PrinterSetupDialog : public Dialog {
public:
    PrinterSetupDialog()
        : Dialog({"Printer Setup",
                  Column{Label{"&Default printer:"},
                         Row{ListBox{kPrinterList}.width(36), Buttons{Button{kSetupButton, "&Setup..."}}},
                         Buttons{Ok{}, Cancel{}}},
                  Icon::Printer}) {}

private:
    void onInit() override {
        TPTPRINTERSELLISTINIT(handle(), kPrinterList, kListBoxKind);
        TPTPRINTERSELSETDEFAULT(handle(), kPrinterList, kListBoxKind);
        focus(kPrinterList);
    }
    void onActivate() override { Util_HelpSetContext(kSetupHelpTopic); }
    void onClick(int id) override {
        if (id == kSetupButton) TPTPRINTERSELSETUP(handle(), kPrinterList, kListBoxKind);
    }
    void onDoubleClick(int /*list*/) override { onOk(); }
    void onOk() override {
        TPTPRINTERSELLISTDEINIT(handle(), kPrinterList, kListBoxKind, 1);
        end(IDOK);
    }
    void onDestroy() override { freeList(handle()); }
};

}  // namespace

std::uint16_t TPTPRINTERSELECT(HWND owner) {
    PrinterSetupDialog().run(owner);
    return 0;
}

std::uint16_t TPTPRINTERSELLISTINIT(HWND dialog, std::uint16_t control, std::uint16_t /*kind*/) {
    if (!IsWindow(dialog)) return report(0, kTptBadOwner);
    auto printers = std::make_unique<PrinterList>(installedPrinters());
    const ListControl list(GetDlgItem(dialog, control));
    list.clear();
    for (const PrinterName& printer : *printers) list.insert(list.count(), entryText(printer));
    freeList(dialog);
    SetProp(dialog, kListProperty, toParam(printers.release()));
    return 0;
}

std::uint16_t TPTPRINTERSELSETDEFAULT(HWND dialog, std::uint16_t control, std::uint16_t /*kind*/) {
    const ListControl list(GetDlgItem(dialog, control));
    if (const auto printer = PrinterName::parse(defaultPrinterText()))
        if (const int index = list.find(entryText(*printer)); index != ListControl::kNone) list.select(index);
    return 0;
}

std::uint16_t TPTPRINTERSELSETUP(HWND dialog, std::uint16_t control, std::uint16_t /*kind*/) {
    if (const auto printer = selectedPrinter(dialog, control)) setUpPrinter(dialog, *printer);
    return 0;
}

std::uint16_t TPTPRINTERSELLISTDEINIT(HWND dialog, std::uint16_t control, std::uint16_t /*kind*/,
                                      std::uint16_t store) {
    const std::optional<PrinterName> printer = selectedPrinter(dialog, control);
    freeList(dialog);
    if (store != 0 && printer && !setDefaultPrinter(*printer))
        return report(dialog, kTptFileError, {"", "WIN.INI"});
    return 0;
}

std::uint16_t TPTPRINTERSELLISTENTRY(HWND /*dialog*/, const char* printerText, char* output,
                                     const char* format) {
    const auto printer = PrinterName::parse(textOf(printerText));
    if (output) storeTextCut({output, kTptListEntrySize}, printer ? entryText(*printer, textOf(format)) : "");
    return 0;
}

}  // namespace tamrel
