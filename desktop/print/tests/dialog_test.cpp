#include "window/dialog.h"
#include "base/faults.h"
#include "controls.h"
#include "print_test.h"
#include "window/printer.h"

namespace tamrel::print {
namespace {

constexpr const char* kTarget = "C:\\REPORT.TXT";

class DialogTest : public PrintTest {
protected:
    std::uint16_t run(UiDriver::Script script) {
        ui.expectDialog("Print", std::move(script));
        const std::uint16_t result = TPTPRINTDIALOG(&request);
        EXPECT_TRUE(must(listDirectory("C:\\TEMP")).empty());
        EXPECT_TRUE(must(listDirectory("C:\\", "*.TMP")).empty());
        return result;
    }

    // Prints to the target, and answers the question about an existing file with `button`.
    std::uint16_t printToFile(
        int button = 0, const std::function<void()>& beforeAnswer = [] {}) {
        return run([&](WindowDriver dialog) {
            dialog.click(kToFile);
            dialog.type(kFileField, "c:\\report.txt");
            if (button != 0) {
                ui.expectDialog("Overwrite or Append", [&](WindowDriver question) {
                    EXPECT_EQ(question.text(kOverwriteText), "The file C:\\REPORT.TXT already exists.");
                    look(question, "overwrite");
                    beforeAnswer();
                    question.click(button);
                });
            }
            dialog.click(IDOK);
        });
    }

    static void accept(WindowDriver dialog) { dialog.click(IDOK); }

    TPTPRINTREQUEST request{.owner = owner, .getText = [](TPTPRINTREQUEST*) { return "text\r\n"; }};
};

TEST_F(DialogTest, PrintsOnTheChosenPrinter) {
    const std::uint16_t result = run([&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kPrinterField) + " " + dialog.text(kFileField), "Log PRINT.TXT");
        EXPECT_FALSE(dialog.isEnabled(kFileField));
        EXPECT_FALSE(dialog.has(kToMail));
        look(dialog, "print");
        ui.expectDialog("Print Setup", [](WindowDriver setup) {
            setup.select(kPrinterCombo, "Log on C:\\OTHER.TXT");
            setup.click(IDOK);
        });
        dialog.control(kPrinterField).press(VK_F4);
        dialog.click(IDOK);
    });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(pages("C:\\OTHER.TXT"), (std::vector<Lines>{{"Print", "text"}}));
}

TEST_F(DialogTest, EndsEarlyOnCancelOrWithoutAText) {
    EXPECT_EQ(run([](WindowDriver dialog) { dialog.press(VK_ESCAPE); }), 4);
    request.getText = [](TPTPRINTREQUEST*) -> const char* { return nullptr; };
    EXPECT_EQ(run(accept), 3);
    request.getText = nullptr;
    EXPECT_EQ(run(accept), 2);
    EXPECT_FALSE(fileExists(kLogPath));
}

TEST_F(DialogTest, WritesAppendsToOrOverwritesAFile) {
    EXPECT_EQ(printToFile(), 1);
    EXPECT_EQ(printToFile(kAppendButton), 1);
    EXPECT_EQ(printToFile(IDCANCEL), 1);
    EXPECT_EQ(printToFile(kOverwriteButton, [] { injectFault(Fault::kDiskFull, 1); }), 2);
    clearFault();
    EXPECT_EQ(must(readTextFile(kTarget)), "text\r\ntext\r\n");
    EXPECT_EQ(printToFile(kOverwriteButton), 1);
    EXPECT_EQ(must(readTextFile(kTarget)), "text\r\n");
}

TEST_F(DialogTest, AnUnusablePathKeepsItOpenUntilAnotherIsChosen) {
    must(writeFile("C:\\WINDOWS\\000000.TMP", "not ours"));
    const std::uint16_t result = run([&](WindowDriver dialog) {
        dialog.click(kToFile);
        for (const char* path : {"", "C:\\NOWHERE\\A.TXT", "C:\\A?.TXT", "C:\\WINDOWS"}) {
            dialog.type(kFileField, path);
            dialog.click(IDOK);
            EXPECT_TRUE(contains(ui.takeMessage().text, "path and filename are invalid")) << path;
        }
        ui.chooseFile("C:\\WINDOWS\\A.TXT");
        dialog.control(kFileField).press(VK_F4);
        EXPECT_EQ(dialog.text(kFileField), "c:\\windows\\a.txt");
        dialog.click(IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(must(readTextFile("C:\\WINDOWS\\000000.TMP")), "not ours");
}

TEST_F(DialogTest, MailsWhenTheLibraryIsThereAndCanSend) {
    useFixtureModules();
    const std::uint16_t result = run([](WindowDriver dialog) {
        dialog.click(kToMail);
        EXPECT_FALSE(dialog.isEnabled(kPrinterField) || dialog.isEnabled(kFileField));
        dialog.screenshot("print-mail");
        dialog.click(IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(must(readTextFile("C:\\MAIL.TXT")), "text\r\n");

    must(writeFile("C:\\NOMAIL", ""));
    run([](WindowDriver dialog) {
        EXPECT_FALSE(dialog.has(kToMail));
        dialog.click(IDCANCEL);
    });
}

TEST_F(DialogTest, PrinterSetupListsEachPortAndStoresTheDefaultOnOk) {
    for (const int button : {IDCANCEL, IDOK}) {
        ui.expectDialog("Printer Setup", [&](WindowDriver dialog) {
            EXPECT_EQ(dialog.items(kPrinterList),
                      (Lines{"Laser on C:\\LASER.PDF", "Log on C:\\OUT.TXT", "Log on C:\\OTHER.TXT"}));
            EXPECT_EQ(dialog.list(kPrinterList).selection(), 1);
            look(dialog, "printer-setup");
            dialog.select(kPrinterList, 0);
            ui.expectDialog("Laser", accept);
            dialog.click(kSetupButton);
            dialog.click(button);
        });
        TPTPRINTERSELECT(owner);
    }
    EXPECT_EQ(defaultPrinterText(), "Laser,PDF,C:\\LASER.PDF");
}

TEST_F(DialogTest, ThePrinterListServesACallersOwnControl) {
    constexpr int kList = 7;
    Dialog dialog({"Mine", ui::Column{ui::ListBox{kList}.sorted()}});
    const HWND window = dialog.open(owner);
    TPTPRINTERSELLISTINIT(window, kList, 2);
    TPTPRINTERSELSETDEFAULT(window, kList, 2);
    EXPECT_EQ(dialog.list(kList).selectedText(), "Log on C:\\OUT.TXT");
    WindowDriver(window).select(kList, "Log on C:\\OTHER.TXT");
    EXPECT_EQ(TPTPRINTERSELLISTDEINIT(window, kList, 2, 1), 0);

    char entry[kTptListEntrySize];
    TPTPRINTERSELLISTENTRY(window, defaultPrinterText().c_str(), entry, "%s (%s)");
    EXPECT_STREQ(entry, "Log (C:\\OTHER.TXT)");
}

}  // namespace
}  // namespace tamrel::print
