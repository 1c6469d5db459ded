/*
 * Prints through a driver that logs pages as text and through one that writes PDF, and reads the
 * files back to see what arrived. Other tests edit WIN.INI to show which printers are listed and
 * what the print setup dialog changes. Answers to dialogs are prepared before the call that opens
 * them.
 */
#include "window/printer.h"

#include "base/faults.h"
#include "base/file_system.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

constexpr std::string_view kWinIni = "C:\\WINDOWS\\WIN.INI";
// The port is a file, so a test can read back what was printed.
const PrinterName kLog{"Log", "PAGELOG", "C:\\OUT.TXT"};

class PrinterTest : public SiteTest {
protected:
    UiDriver ui;
};

TEST_F(PrinterTest, PagesReachThePortOnlyAsAWholeDocument) {
    must(writeFile(kLog.port, "old"));
    const auto printer = Printer::open(kLog);
    const auto start = [&] {
        // A failed assertion leaves only this lambda, not the test around it.
        ASSERT_GT(printer->startDocument("Title"), 0);
        printer->textOut({10, 20}, "first");
    };

    start();
    printer->setAbortProc([](Printer&) { return false; });
    // An abort procedure that returns false ends the whole document, so endDocument finds none to
    // finish.
    EXPECT_EQ(printer->endPage(), SP_APPABORT);
    EXPECT_EQ(printer->endDocument(), SP_ERROR);
    printer->setAbortProc({});
    start();
    // The full disk shows up when the document ends. Neither failed job has touched the port,
    // which still holds "old".
    injectFault(Fault::kDiskFull, 1);
    EXPECT_EQ(printer->endDocument(), SP_OUTOFDISK);
    clearFault();
    EXPECT_EQ(must(readTextFile(kLog.port)), "old");

    start();
    EXPECT_GT(printer->endPage(), 0);
    // Ending a page without drawing gives an empty page 2.
    EXPECT_GT(printer->endPage(), 0);
    printer->textOut({1, 2}, "third");
    // Page 3 was drawn on but not ended; finishing the document completes it.
    EXPECT_GT(printer->endDocument(), 0);
    EXPECT_EQ(must(readTextFile(kLog.port)),
              "document Title\npage 1\n10,20 first\npage 2\npage 3\n1,2 third\n");
}

TEST_F(PrinterTest, ANewWorkstationCanPrintToAPdfThatTheUserNames) {
    const PrinterName pdf{"PDF File", "PDF", "FILE:"};
    EXPECT_EQ(std::ranges::count(installedPrinters(), pdf), 1);
    EXPECT_TRUE(PrinterName::parse(defaultPrinterText()));

    const auto printer = Printer::open(pdf);
    ui.cancelChooser();
    // The port "FILE:" asks for a name as the document starts. Cancelling leaves the printer
    // usable, and the next start asks again.
    EXPECT_EQ(printer->startDocument("Report"), SP_USERABORT);
    ui.chooseFile("C:\\REPORT.PDF");
    ASSERT_GT(printer->startDocument("Report"), 0);
    for (int page = 0; page < 2; ++page) {
        printer->textOut({0, 0}, "text");
        ASSERT_GT(printer->endPage(), 0);
    }
    ASSERT_GT(printer->endDocument(), 0);
    const std::string file = must(readTextFile("C:\\REPORT.PDF"));
    EXPECT_TRUE(file.starts_with("%PDF"));
    // Two ended pages make two: finishing the document right after endPage adds no empty third
    // one.
    EXPECT_NE(file.find("/Count 2"), std::string::npos);
}

TEST_F(PrinterTest, PrintersThatDoNotExistAreNeitherOpenedNorKept) {
    EXPECT_FALSE(Printer::open({"Laser", "NODRIVER", "LPT1:"}));
    // Here it is the queue that is unknown, so knowing the driver is not enough.
    EXPECT_FALSE(Printer::open({"No such queue", "SYSTEM", "SPOOL:"}));
    must(writeFile(kWinIni,
                   "[windows]\ndevice=Gone,SYSTEM,SPOOL:\nHostPrinters=1\n"
                   "[PrinterPorts]\nGone=SYSTEM,SPOOL:,15,45\nLog=PAGELOG,C:\\OUT.TXT,15,45\n"));
    EXPECT_EQ(installedPrinters().front(), kLog);
    // Read only after the printers were listed; by then the name must have left both the default
    // device and the list of ports.
    EXPECT_FALSE(contains(must(readTextFile(kWinIni)), "Gone"));
}

TEST_F(PrinterTest, TheChooserGivesAPrinterAndStoresItsSettings) {
    // One printer may have several ports in its entry. Each becomes a choice of its own, written
    // as "Log on" and the port, and the default selects the one on A.TXT.
    must(writeFile(kWinIni,
                   "[windows]\ndevice=Log,PAGELOG,A.TXT\n"
                   "[PrinterPorts]\nLog=PAGELOG,C:\\OUT.TXT,15,45,A.TXT,15,45\n"));
    ui.expectDialog("Print Setup", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.list(kPrinterCombo).selectedText(), "Log on A.TXT");
        EXPECT_EQ(dialog.layoutFaults(), std::vector<std::string>{});
        dialog.select(kPrinterCombo, "Log on C:\\OUT.TXT");
        dialog.select(kPaperCombo, "Letter");
        dialog.select(kOrientationCombo, "Landscape");
        dialog.screenshot("print-setup");
        dialog.click(IDOK);
    });
    EXPECT_EQ(choosePrinter(0), kLog);
    // Letter turned sideways is 11 by 8.5 inches, which at 300 dots an inch is 3300 by 2550. A
    // newly opened printer reports it, so the settings were stored and not just returned.
    EXPECT_EQ(Printer::open(kLog)->paperSize(), (Size{3300, 2550}));
    // Choosing a printer does not make it the default.
    EXPECT_EQ(defaultPrinterText(), "Log,PAGELOG,A.TXT");
}

}  // namespace
}  // namespace tamrel
