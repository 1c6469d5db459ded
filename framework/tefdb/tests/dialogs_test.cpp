/*
 * Drives the table chooser, the open dialog and the record browser through UiDriver. Each expected
 * dialog is registered with its handler before the call that opens it, because that call returns
 * only when the dialog has been closed. Where a call opens two dialogs, they are registered in the
 * order of their appearance.
 */
#include "library_test.h"
#include "window/input.h"
#include "window_testing/driver.h"

namespace tamrel::library {
namespace {

using Texts = std::vector<std::string>;
// Control numbers by which the driver finds the parts of a dialog. The rows of the browser count
// up from kFirstRow, so the fifteenth is 6114.
enum : int {
    kTableList = 3001,
    kNameEdit = 4001,
    kFileEdit = 5001,
    kTableCombo = 6001,
    kNext,
    kPrevious,
    kFirst,
    kLast,
    kFirstRow = 6100
};

class DialogsTest : public LibraryTest {
protected:
    UiDriver ui;
};

TEST_F(DialogsTest, TheChooserLeavesTheChoiceInTheHandle) {
    TEFDB* handle = database.handle();
    ASSERT_EQ(SCHMSETCURRENTTBL(handle, kBookById, nullptr), kTdbOk);
    // Cancel has to come first: it must leave Book_Table in the handle although Loan_Table was
    // selected. After OK the handle would already hold Loan_Table and prove nothing.
    for (const int button : {IDCANCEL, IDOK}) {
        ui.expectDialog("Tables in BOOKS.DAT", [&](WindowDriver dialog) {
            EXPECT_EQ(dialog.items(kTableList), (Texts{"Book_Table", "Loan_Table"}));
            look(dialog, "table-chooser");
            dialog.select(kTableList, "Loan_Table");
            dialog.click(button);
        });
        EXPECT_EQ(SCHMTABLESELECT(0, handle), button == IDOK);
        EXPECT_EQ(handle->dwPrimIdx, button == IDOK ? kLoanById : kBookById);
        EXPECT_STREQ(handle->lpszInternalTblName, button == IDOK ? "Loan_Table" : "Book_Table");
    }
}

TEST_F(DialogsTest, TheChooserHasNoOkWithoutTables) {
    ui.expectDialog("Tables in NONE.DAT", [](WindowDriver dialog) {
        EXPECT_FALSE(dialog.isEnabled(IDOK));
        dialog.click(IDCANCEL);
    });
    EXPECT_EQ(SCHMTABLESELECT(0, tdb::Database("C:\\NONE.DAT").handle()), 0);
}

TEST_F(DialogsTest, TheChooserWithANameFieldNeedsANameAndRemembersIt) {
    // The first round expects the default name and enters another, which the second round, with a
    // new handle, must be offered.
    for (const char* offered : {"c:\\veldb\\veldb.dat", "C:\\NEXT.DAT"}) {
        ui.expectDialog("Tables in BOOKS.DAT", [&](WindowDriver dialog) {
            EXPECT_EQ(dialog.text(kNameEdit), offered);
            dialog.type(kNameEdit, "");
            EXPECT_FALSE(dialog.isEnabled(IDOK));
            dialog.type(kNameEdit, "C:\\NEXT.DAT");
            EXPECT_EQ(dialog.items(kTableList), (Texts{"Book_Table", "Loan_Table"}));
            dialog.screenshot("table-chooser-with-name");
            // The form's procedure must ignore a command for a dialog that is not its own, so the
            // chooser stays open for the OK that follows.
            EXPECT_EQ(SCHMFORMPROC(dialog.handle(), WM_COMMAND, IDCANCEL, 0), 0) << "not its dialog";
            SCHMTABLEPROC(dialog.handle(), WM_COMMAND, IDOK, 0);
        });
        tdb::Database opened(kPath);
        EXPECT_TRUE(chooseNameAndTable(0, opened.handle()));
        EXPECT_STREQ(opened.handle()->lpszDBFile, "C:\\NEXT.DAT");
    }
}

TEST_F(DialogsTest, TheBrowserStepsThroughTheRecordsOfTheChosenFile) {
    ASSERT_EQ(loans.add(makeLoan(1, "B1", "Ann")), kTdbOk);
    // A table of fifteen equal fields makes the browser need many rows. Its number, 20, is clear
    // of the index numbers 10 to 17.
    tdb::TableLayout wide{{.number = 20, .name = "Wide_Table", .indexes = kIndexes}};
    wide.fields.assign(15, field(&Book::shelf, "Shelf").layout);
    ASSERT_EQ(database.add(wide), kTdbOk);
    ui.expectDialog("Open TefDB Database", [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kFileEdit), "TDBFile.dat");
        dialog.screenshot("open-database");
        // The answer to the file chooser is set before F4 opens it.
        ui.chooseFile(kPath);
        dialog.press(VK_F4);
        EXPECT_EQ(ui.lastChooser().types.at(ui.lastChooser().type).description, "TefDB files (*.dat)");
        dialog.click(IDOK);
    });
    ui.expectDialog("Tables in BOOKS.DAT", [&](WindowDriver dialog) {
        Texts titles;
        // Starts on Emma, the first by id. Previous cannot move there, and Next cannot move from
        // Dune, so the title stays and each gives one of the two beeps. The first row shows the
        // title because the stamp and the id are hidden.
        for (const int button : {kPrevious, kNext, kLast, kNext, kPrevious, kFirst}) {
            dialog.click(button);
            titles.push_back(dialog.text(kFirstRow));
        }
        EXPECT_EQ(titles, (Texts{"Emma", "dracula", "Dune", "Dune", "dracula", "Emma"}));
        EXPECT_EQ(ui.beeps(), 2);
        dialog.select(kTableCombo, "Loan_Table");
        EXPECT_EQ(dialog.text(kFirstRow), "Ann");
        EXPECT_EQ(dialog.layoutFaults(), Texts{});
        dialog.select(kTableCombo, "Wide_Table");
        // The last row must lie below the one before it and still end within the window.
        EXPECT_GE(GetWindowRect(dialog.item(kFirstRow + 14)).top,
                  GetWindowRect(dialog.item(kFirstRow + 13)).bottom);
        EXPECT_LE(GetWindowRect(dialog.item(kFirstRow + 14)).bottom, GetWindowRect(dialog.handle()).bottom);
        dialog.screenshot("record-browser");
        dialog.click(IDOK);
    });
    EXPECT_EQ(SCHMFORMVIEW(0), kTdbOk);

    // The second opening offers the file chosen in the first, and cancelling it still counts as
    // success.
    ui.expectDialog("Open TefDB Database", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kFileEdit), kPath);
        dialog.click(IDCANCEL);
    });
    EXPECT_EQ(SCHMFORMVIEW(0), kTdbOk);
}

}  // namespace
}  // namespace tamrel::library
