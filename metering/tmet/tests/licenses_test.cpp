// The licence list with its dialogs, and the current users.

#include "base/drives.h"
#include "base/faults.h"
#include "license_dialog.h"
#include "license_editing.h"
#include "module_fixture.h"
#include "suite_dialog.h"
#include "swinv/swinv.h"
#include "velnet/select_objects.h"

namespace tamrel::tmet {
namespace {

constexpr const char* kProductTitle = "Product License Information";
constexpr const char* kSuiteTitle = "Suite License Information";

// The helpers queue the scripts for the dialogs first and click afterwards, because the click runs
// the modal dialogs and comes back when they have closed.
class LicensesTest : public ModuleTest {
protected:
    void expectKind(int button) {
        // The script runs after this function has returned, so it holds the button by value.
        ui.expectDialog("License Metering", [=](WindowDriver dialog) {
            dialog.check(button);
            look(dialog, "kind");
            dialog.click(IDOK);
        });
    }
    // Two dialogs follow one click on Add: the choice of kind, then the licence itself. They must
    // be queued in that order.
    void addProduct(UiDriver::Script script) {
        expectKind(kProductKindButton);
        ui.expectDialog(kProductTitle, std::move(script));
        document().click(kAdd);
    }
    void modify(std::size_t row, UiDriver::Script script) {
        table().select({row, 1});
        ui.expectDialog("", std::move(script));
        document().click(kModify);
    }
    // Takes only the address from the current row and reads the record from the database, so the
    // tests see what was stored and not what the window shows.
    LICENSE_REC current() const { return metered.stored({.address = *table().currentRecord()}); }
    Texts authorized(const LICENSE_REC& license) const {
        Texts names;
        for (const AUTH_REC& entry : metered.authorizations(license)) names.push_back(entry.objectName.str());
        return names;
    }
};

// One seat goes through its whole life: ALICE takes it, BOB is refused, ALICE is released by hand,
// and then BOB gets in.
TEST_F(LicensesTest, ASeatIsAddedTakenRefusedAndReleased) {
    openList();
    // Holds on to the licence list while it is the active document. The users window becomes
    // active later, and the count must still be read from the list behind it.
    const auto shownCount = [list = table()] { return list.view()->row(0).cells.back(); };
    addProduct([](WindowDriver dialog) {
        dialog.type(kProductEdit, "Editor");
        dialog.type(kVersionEdit, "1.0");
        // A product and a version are not enough; OK stays disabled while there is no file to
        // meter.
        EXPECT_FALSE(dialog.isEnabled(IDOK));
        dialog.type(kFileEdit, "EDITOR.EXE");
        dialog.type(kLimitSpin, "1");
        look(dialog, "license");
        dialog.click(kOptionsButton);
        dialog.check(kReserveBox, false);
        look(dialog, "license-options");
        dialog.click(IDOK);
    });
    // Adding the licence has also refreshed the cache in the settings file.
    EXPECT_EQ(cachedLicenses(), 1u);
    EXPECT_EQ(run("PC1", "ALICE", "C:\\APPS\\EDITOR.EXE"), kLsSuccess);
    EXPECT_EQ(run("PC2", "BOB", "C:\\APPS\\EDITOR.EXE"), kLsNoLicensesAvailable);
    EXPECT_EQ(metered.log().back().status, kLsNoLicensesAvailable);

    // 26 * 3600 + 184 seconds are 26 hours, 3 minutes and 4 seconds, the "26:03:04" expected
    // below.
    clock.advanceSeconds(26 * 3600 + 184);
    document().click(kUsersOfProduct);
    EXPECT_EQ(shownCount(), "1");
    EXPECT_EQ(document().title(), "Current Users - Editor 1.0");
    EXPECT_EQ(column("Context_Duration3"), Texts{"26:03:04"});
    ui.expectDialog("Current User", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(701), "ALICE");
        look(dialog, "user");
        dialog.click(IDOK);
    });
    document().click(kDetail);
    // The answer is queued before the click, since the question appears while the click is being
    // handled.
    ui.answer(IDYES);
    document().click(kRelease);
    EXPECT_EQ(ui.takeMessages().back().caption, "Release License");
    EXPECT_EQ(table().rowCount(), 0u);
    // The release also updates the count in the licence list, which is not the active window.
    EXPECT_EQ(shownCount(), "0");
    EXPECT_EQ(run("PC2", "BOB", "C:\\APPS\\EDITOR.EXE"), kLsSuccess);

    // The window is stale now, and must not zero the count on its word.
    ui.answer(IDYES);
    // The window still has no rows although BOB now holds the seat, so the button offers a reset.
    // The reset must look at the database again: BOB appears and the count stays 1.
    document().click(kRelease);
    EXPECT_EQ(ui.takeMessages().back().caption, "Reset Licenses in Use");
    EXPECT_EQ(column("User_Name3"), Texts{"BOB"});
    EXPECT_EQ(shownCount(), "1");
}

// With no users listed, Release can still reset the count of the one licence the window belongs
// to. The window for all products has no such licence, so there the button is disabled.
TEST_F(LicensesTest, AnEmptyListOffersReleaseOnlyToResetOneLicence) {
    metered.add("Editor", 1, kChecked);
    openList();
    const HWND list = console.activeDocument();
    document().click(kUsersOfProduct);
    EXPECT_TRUE(document().isEnabled(kRelease));
    // Sent to the licence list by its handle, because the users window is now the active document.
    SendMessage(list, WM_COMMAND, kUsersOfAll);
    EXPECT_EQ(document().title(), "Current Users - All Products");
    EXPECT_FALSE(document().isEnabled(kRelease));
}

// Two kinds of refusal are covered. A wildcard is refused while the dialog stays open; a file that
// another licence already meters is found after OK, and the dialog opens again with the entries
// kept.
TEST_F(LicensesTest, AFileIsMeteredByOneLicenceOnly) {
    metered.add("Editor", 1, kChecked);
    openList();
    addProduct([&](WindowDriver dialog) {
        dialog.type(kProductEdit, "Caf\xE9");
        dialog.type(kFileEdit, "*.exe");
        dialog.click(IDOK);
        EXPECT_EQ(ui.takeMessage().text, "Illegal directory or file name");
        dialog.type(kFileEdit, "editor.exe");
        // Queued before the OK below, which closes the first dialog and leads to this second one
        // with the same title.
        ui.expectDialog(kProductTitle, [&](WindowDriver again) {
            EXPECT_EQ(ui.takeMessage().text, "'File or Directory to Meter' entry already exists");
            EXPECT_EQ(again.text(kProductEdit), "Caf\xE9");
            EXPECT_TRUE(again.hasFocus(kFileEdit));
            // The closing backslash is not kept: the list shows "c:\cafe" further down.
            again.type(kFileEdit, "c:\\cafe\\");
            again.click(IDOK);
        });
        dialog.click(IDOK);
    });
    EXPECT_EQ(current().product.str(), "Caf\xE9");
    EXPECT_EQ(authorized(current()), Texts{"EVERYONE"});

    // The search for this path finds the licence itself, by the file's name.
    modify(0, [&](WindowDriver dialog) {
        ui.chooseFile("C:\\APPS\\EDITOR.EXE");
        dialog.click(kBrowseButton);
        dialog.click(IDOK);
    });
    // The bare "editor.exe" has become a full path, and the licence was not taken for a duplicate
    // of itself.
    EXPECT_EQ(column("File_Name0"), (Texts{"c:\\apps\\editor.exe", "c:\\cafe"}));

    table().select({1, 1});
    ui.answer(IDNO);
    document().click(kDelete);
    EXPECT_EQ(ui.takeMessage().text, "Are You Sure?  This will delete the license for Caf\xE9.");
    // The second number is how many rows to select. With two rows Modify is disabled, while Delete
    // asks once for both.
    table().select({0, 2});
    EXPECT_FALSE(document().isEnabled(kModify));
    ui.answer(IDYES);
    document().click(kDelete);
    EXPECT_EQ(ui.takeMessage().text, "Are You Sure?  This will delete 2 licenses.");
    EXPECT_EQ(table().rowCount(), 0u);
    EXPECT_EQ(cachedLicenses(), 0u);
}

// A full path and a directory are not duplicates of a bare file name. Their limit of 0 refuses
// whoever they apply to, which shows which licence was used: both programs in C:\APPS are refused
// although the bare name still has a free seat, and the editor in C:\TOOLS gets that seat.
TEST_F(LicensesTest, AFullPathAndADirectoryStandBesideTheBareName) {
    metered.add("Editor", 1, kChecked);
    openList();
    for (const auto& [product, file] :
         {std::pair{"Editor Site", "c:\\apps\\editor.exe"}, {"Apps", "c:\\apps"}})
        addProduct([&](WindowDriver dialog) {
            dialog.type(kProductEdit, product);
            dialog.type(kFileEdit, file);
            dialog.type(kLimitSpin, "0");
            dialog.click(IDOK);
            EXPECT_EQ(ui.takeMessages().size(), 0u);
        });
    Texts files = column("File_Name0");
    // The order of the list is not part of this test.
    std::ranges::sort(files);
    EXPECT_EQ(files, (Texts{"c:\\apps", "c:\\apps\\editor.exe", "editor.exe"}));
    EXPECT_EQ(run("PC1", "ALICE", "C:\\APPS\\EDITOR.EXE"), kLsNoLicensesAvailable);
    EXPECT_EQ(run("PC1", "ALICE", "C:\\APPS\\SHEET.EXE"), kLsNoLicensesAvailable);
    EXPECT_EQ(run("PC2", "BOB", "C:\\TOOLS\\EDITOR.EXE"), kLsSuccess);
}

// The licence is entered with the host's own path while the program is run by its DOS path, and
// the two must meet. The accented product name must also survive the way from the list to the
// users window, or BOB would not be found.
TEST_F(LicensesTest, AHostPathAndAnAccentedNameReachTheirUsers) {
    ASSERT_OK(writeFile("C:\\TEMP\\paint", ""));
    openList();
    addProduct([](WindowDriver dialog) {
        dialog.type(kProductEdit, "Caf\xE9");
        dialog.type(kFileEdit, must(toHostPath("C:\\TEMP\\paint")).native);
        dialog.type(kLimitSpin, "1");
        dialog.click(IDOK);
    });
    EXPECT_EQ(run("PC2", "BOB", "C:\\TEMP\\paint"), kLsSuccess);
    document().click(kUsersOfProduct);
    EXPECT_EQ(column("User_Name3"), Texts{"BOB"});
}

TEST_F(LicensesTest, AFailedAddOrModifyIsReportedAndCanBeTriedAgain) {
    // Makes one write fail on OK and expects the dialog to come back, where a second OK succeeds.
    const auto failOnce = [&](WindowDriver dialog, const char* message) {
        ui.expectDialog(kProductTitle, [=, this](WindowDriver again) {
            // True only if the fault has struck. It also removes the fault, so the second OK can
            // write.
            EXPECT_TRUE(clearFault());
            EXPECT_EQ(ui.takeMessage().text, message);
            again.click(IDOK);
        });
        // Set directly before the click, so that nothing done earlier uses up the fault.
        injectFault(Fault::kDiskFull, 1);
        dialog.click(IDOK);
    };
    openList();
    addProduct([&](WindowDriver dialog) {
        dialog.type(kProductEdit, "Caf\xE9");
        dialog.type(kFileEdit, "cafe.exe");
        failOnce(dialog, "Unable to add record to database.");
    });
    modify(0, [&](WindowDriver dialog) {
        dialog.type(kLimitSpin, "4");
        failOnce(dialog, "Unable to update record.");
    });
    EXPECT_EQ(column("License_Limit0"), Texts{"4"});
    EXPECT_EQ(current().product.str(), "Caf\xE9");
    // One entry only: the attempt that failed has left no second EVERYONE behind.
    EXPECT_EQ(authorized(current()), Texts{"EVERYONE"});
}

// A site licence needs an entry for EVERYONE. The test adds that entry behind the open dialog, so
// the dialog's own attempt meets a duplicate and must report it.
TEST_F(LicensesTest, AnAuthorizationThatCannotBeAddedIsReported) {
    const LICENSE_REC editor = metered.add("Editor", 1, 0, LicensePolicy::kPerUser);
    openList();
    modify(0, [&](WindowDriver dialog) {
        dialog.select(kPolicyCombo, "Site License");
        metered.authorize(editor, kNetObjectGroup, "EVERYONE");
        dialog.click(IDOK);
    });
    EXPECT_EQ(ui.takeMessage().text, "Unable to update record.");
}

// Lets the first write fail, then the second, and so on, with the same starting state for each
// round. Whichever write fails, the release must either be complete or be reported.
TEST_F(LicensesTest, AReleaseAtAnyFailingWriteIsDoneOrReported) {
    const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
    run("PC2", "BOB", "editor.exe");
    const Bytes withBob = must(readFile(metered.databasePath()));
    openList();
    document().click(kUsersOfProduct);
    int reports = 0;
    bool hasStruck = true;
    for (int nth = 1; hasStruck; ++nth) {
        // The saved file with BOB's seat is put back and shown before the fault is set; otherwise
        // these steps could use it up.
        ASSERT_OK(writeFile(metered.databasePath(), withBob));
        document().click(kRefresh);
        table().select({0, 1});
        ui.answer(IDYES);
        injectFault(Fault::kFailOnce, nth);
        document().click(kRelease);
        // False once nth is larger than the number of writes in a release. That last round runs
        // without a fault and ends the loop.
        hasStruck = clearFault();
        if (std::ranges::any_of(ui.takeMessages(), [](const ShownMessage& message) {
                return contains(message.text, "Unable to release license.");
            }))
            ++reports;
        else
            EXPECT_TRUE(metered.contexts(editor).empty() && metered.inUse(editor) == 0) << nth;
    }
    // Without this the test would also pass if no fault ever led to a message.
    EXPECT_GT(reports, 0);
}

TEST_F(LicensesTest, APolicyBringsItsOwnList) {
    const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
    openList();
    modify(0, [&](WindowDriver dialog) {
        // The new policy starts with a list of its own: no entries, and automatic building
        // switched on.
        dialog.select(kPolicyCombo, "Licensed per User");
        EXPECT_EQ(dialog.text(kEntryCountText), "(0)");
        EXPECT_TRUE(dialog.isChecked(kAutobuildBox));
        ui.expectDialog("Licensed Users", [&](WindowDriver users) {
            // The limit is 1, so bob fits and carol is refused.
            for (const char* const name : {"bob", "carol"}) {
                users.type(kNetNameEdit, name);
                users.click(kNetAddButton);
            }
            EXPECT_EQ(ui.takeMessage().text, "Insufficient licenses available");
            users.type(kNetNameEdit, "");
            users.click(IDOK);
        });
        dialog.click(kEditEntriesButton);
        dialog.click(IDOK);
    });
    // Typed in small letters, stored in capitals.
    EXPECT_EQ(authorized(editor), Texts{"BOB"});
    EXPECT_EQ(current().authorizationCount, 1);

    modify(0, [&](WindowDriver dialog) {
        // DAVE is added while the dialog is open. Saving the new policy must keep this entry and
        // count it, which gives 2 with EVERYONE.
        metered.authorize(editor, kNetObjectUser, "DAVE");
        dialog.select(kPolicyCombo, "Site License");
        dialog.click(IDOK);
    });
    EXPECT_THAT(authorized(editor), ::testing::UnorderedElementsAre("DAVE", "EVERYONE"));
    EXPECT_EQ(current().authorizationCount, 2);
    EXPECT_EQ(column("License_Limit0"), Texts{"N/A"});
}

// A component that is taken out and put back before OK keeps its mark, while one that stays out
// loses its link to the suite.
TEST_F(LicensesTest, ASuiteKeepsTheMarksOfComponentsThatStay) {
    const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
    const LICENSE_REC mail = metered.add("Mail", 1, kChecked);
    openList();
    expectKind(kSuiteKindButton);
    ui.expectDialog(kSuiteTitle, [&](WindowDriver dialog) {
        dialog.type(kProductEdit, "Office");
        ui.expectDialog("Suite Components", [&](WindowDriver suite) {
            // The first row is highlighted when the dialog opens, so this adds Editor without a
            // selection.
            suite.click(kAddComponentButton);
            suite.doubleClick(kAvailableList, 1);
            // Mail is still highlighted from the double click and already in the suite, hence the
            // one beep.
            suite.click(kAddComponentButton);
            EXPECT_EQ(ui.beeps(), 1);
            ui.expectDialog(kProductTitle, [](WindowDriver product) {
                product.type(kProductEdit, "Sheet");
                product.type(kFileEdit, "sheet.exe");
                product.click(IDOK);
            });
            suite.click(kNewComponentButton);
            // The new licence is available at once, but it is not added to the suite by itself:
            // Office has two components below.
            EXPECT_EQ(suite.items(kAvailableList), (Texts{"Editor 1.0", "Mail 1.0", "Sheet"}));
            look(suite, "suite-components");
            suite.click(IDOK);
        });
        dialog.click(kEditEntriesButton);
        look(dialog, "suite");
        dialog.click(IDOK);
    });
    document().click(kAdd);
    const LICENSE_REC office = current();
    EXPECT_EQ(metered.components(office).size(), 2u);
    // Editor, Mail, Sheet and the suite.
    EXPECT_EQ(cachedLicenses(), 4u);

    modify(0, [](WindowDriver dialog) {
        dialog.click(kOptionsButton);
        dialog.check(kSuiteFirstBox);
        dialog.click(kOptionsButton);
        dialog.click(IDOK);
    });
    // The suite is the last of the four rows.
    modify(3, [&](WindowDriver dialog) {
        ui.expectDialog("Suite Components", [&](WindowDriver suite) {
            // Three of the four licences are offered; the suite itself is not.
            EXPECT_EQ(suite.items(kAvailableList).size(), 3u);
            // Row 1 is Mail. After it is deleted and the rest cleared, Add puts back Editor, which
            // is still highlighted on the other side.
            suite.select(kSelectedList, 1);
            suite.click(kDeleteComponentButton);
            suite.click(kClearComponentsButton);
            suite.click(kAddComponentButton);
            suite.click(IDOK);
        });
        dialog.click(kEditEntriesButton);
        dialog.click(IDOK);
    });
    EXPECT_EQ(metered.components(office).size(), 1u);
    EXPECT_TRUE(metered.stored(editor).has(kLicenseSuiteFirst));
    EXPECT_FALSE(metered.stored(mail).has(kLicenseInSuite));
}

// Fills the licence from an application in the inventory, prints it and cancels. Printing works
// from what the dialog holds, so nothing needs to be stored.
TEST_F(LicensesTest, TakesAnApplicationFromTheInventoryAndPrints) {
    SWINV_APPREC application{{.platform = appdb::kWindows, .flags = ApplicationFields::kMainFile}};
    application.title.assignCut("Painter");
    application.fileName.assignCut("PAINT.EXE");
    // The upper half is 3 and the lower half 0x0B, which is 11, so the printout reads "3.11".
    application.version = 0x0003000B;
    appdb::deriveKeys(application);
    ASSERT_NE(SWINVGETAPPID(SwinvOpen().psp(), &application, nullptr), 0u);
    // Sets the default printer to one whose output goes to a file that the test can read.
    ASSERT_OK(writeFile("C:\\WINDOWS\\WIN.INI", "[windows]\ndevice=Log,PAGELOG,C:\\OUT.TXT\n"));
    openList();
    addProduct([&](WindowDriver dialog) {
        ui.expectDialog("Applications", [](WindowDriver applications) {
            applications.press(VK_DOWN);
            applications.click(IDOK);
        });
        dialog.click(kApplicationsButton);
        ui.expectDialog("Print Setup", [](WindowDriver setup) { setup.click(IDOK); });
        dialog.click(kPrintButton);
        dialog.click(IDCANCEL);
    });
    const std::string printed = must(readTextFile("C:\\OUT.TXT"));
    for (const char* const text : {"Painter", "3.11", "paint.exe", "Concurrent Use", "Hold Time:", "(Group)"})
        EXPECT_TRUE(contains(printed, text));
    EXPECT_EQ(table().rowCount(), 0u);
}

// The query opens a new list, which becomes the active document and shows only the licence without
// a limit. The control numbers are those of the query dialog.
TEST_F(LicensesTest, AQueryOpensAFilteredList) {
    enum { kOk = 100, kValueCombo = 110, kFieldList = 111, kAddButton = 115 };
    metered.add("Editor", 1, kChecked);
    metered.add("Mail", kNoLicenseLimit, 0, LicensePolicy::kSite);
    openList();
    ui.expectDialog("", [](WindowDriver editor) {
        editor.select(kFieldList, "License Limit");
        // Small letters match the "N/A" that the list shows.
        editor.type(kValueCombo, "n/a");
        editor.click(kAddButton);
        editor.click(kOk);
    });
    document().click(kQuery);
    EXPECT_EQ(column("Product_Name0"), Texts{"Mail"});
}

}  // namespace
}  // namespace tamrel::tmet
