/*
 * Drives the site list dialog page by page with scripted clicks, then reads the database and the
 * console settings back to see what was saved. The tests go through onPage, which opens the
 * dialog, selects AAA and a tab, and runs the test's script while the dialog is up. A script for
 * an inner dialog is handed over before the click that opens it. Messages have to be fetched
 * inside the test, because TearDown expects that none are left.
 */
#include "base/faults.h"
#include "base/file_system.h"
#include "sheet_fixture.h"
#include "velnet/select_objects.h"

namespace tamrel {
namespace {

class Pages : public SiteSheetTest {
protected:
    // The base goes first, because it creates the database and the central site. These two lines
    // then hang AAA below ABC and BBB below AAA, the chain that the tests on parents and on
    // leaving a site count on.
    void SetUp() override {
        SiteSheetTest::SetUp();
        add("AAA", "ABC");
        add("BBB", "AAA");
    }

    /// Runs the script on a page of the site AAA.
    void onPage(const char* tab, UiDriver::Script script) {
        // The lambda holds tab and script by reference, which works because edit returns after the
        // dialog has closed.
        edit([&](WindowDriver sheet) {
            selectSite(sheet, "AAA");
            sheet.selectTab(tab);
            // Selecting a site and a tab is not an edit. A later check of the Apply button
            // therefore tells of the script's own changes.
            EXPECT_FALSE(sheet.isEnabled(kApplyButton));
            script(sheet);
        });
    }
};

TEST_F(Pages, GeneralSavesOnLeavingAndTellsTheConsoleOnlyOfItsOwnSite) {
    onPage("General", [&](WindowDriver sheet) {
        sheet.type(kNameEdit, "Z\xFCrich");
        sheet.check(kCleanupBox);
        // What is typed is filtered: "01a4" reads back without its letter and its leading zero,
        // and 14 is what gets stored.
        sheet.type(kCleanupDaysEdit, "01a4");
        EXPECT_EQ(sheet.text(kCleanupDaysEdit), "14");
        ui.expectDialog("Network Type for Site", [](WindowDriver types) {
            EXPECT_EQ(types.list(kNetworkTypeList).selectedText(), "NetWare 2.x / 3.x");
            types.select(kNetworkTypeList, "DEC Pathworks");
            look(types, "network-type");
            types.click(IDOK);
        });
        sheet.click(kNetworkTypeButton);
        ui.expectDialog("Time Zone for Site", [](WindowDriver zones) {
            zones.select(kTimeZoneList, 12);
            look(zones, "time-zone");
            zones.click(IDOK);
        });
        sheet.click(kTimeZoneButton);
        look(sheet, "general");

        // Going to another site saves the one that is left, so the tree shows the new name of AAA
        // at once.
        selectSite(sheet, "ABC");
        EXPECT_EQ(tree(sheet).text("AAA"), "(AAA) - Z\xFCrich");
        // The 14 days of AAA stay in its record. The console's own settings follow ABC alone,
        // which is the console's site, and so they take the 3 typed below.
        EXPECT_EQ(setting("Journal", "PurgeDays"), "");
        sheet.type(kNameEdit, "Head Office");
        sheet.check(kCleanupBox);
        sheet.type(kCleanupDaysEdit, "3");
        look(sheet, "general-central");
        // No other site is selected after the edits of ABC, so closing the window has to save
        // them.
        sheet.close();
    });
    const SITE_STRUCT saved = stored("AAA");
    // The dialog and the database use different character sets: ü is 0xFC in Windows-1252 and 0x81
    // in the DOS code pages 437 and 850. The escape ends before the r, as that is no hex digit.
    EXPECT_EQ(saved.Site_Name.view(), "Z\x81rich");
    EXPECT_EQ(saved.Site_PurgeDays, 14);
    EXPECT_EQ(saved.Site_NetType, 0x00060002u);
    EXPECT_EQ(saved.timeZone(), 12);
    EXPECT_EQ(setting("Journal", "PurgeDays"), "3");
    EXPECT_EQ(setting("Console", "SiteName"), "Head Office");
}

TEST_F(Pages, ABadDataPathHoldsTheSiteAndANewOneGetsTheDatabase) {
    onPage("General", [&](WindowDriver sheet) {
        sheet.type(kDataPathEdit, "C:\\NEW PLACE");
        // A page that fails its check keeps the selection where it is, so the click on BBB leaves
        // the tree on AAA and the path can be typed again.
        selectSite(sheet, "BBB");
        EXPECT_EQ(messages(), Texts{"Data Path must be a valid directory."});
        EXPECT_EQ(tree(sheet).selection(), "AAA");
        sheet.type(kDataPathEdit, "C:\\MOVED\\");
        sheet.click(kApplyButton);
        EXPECT_FALSE(sheet.isEnabled(kApplyButton));
        // Apply has already written the path, so Cancel has nothing left to drop and does not undo
        // it.
        sheet.click(kCancelButton);
    });
    FTL_SITE_CONFIG config;
    // The path is also kept in the site's DIRECT connection, where it arrives without the trailing
    // backslash that was typed.
    ASSERT_EQ(list.GETSITECONNECTCONFIG("AAA", "DIRECT", config), kSiteOk);
    EXPECT_EQ(config.SiteCfg_Path.view(), "C:\\MOVED");
    EXPECT_TRUE(fileExists("C:\\MOVED\\TADMIN.SIT"));
}

TEST_F(Pages, ASiteMovedBelowItsChildLeavesItsChildrenToItsParent) {
    onPage("General", [&](WindowDriver sheet) {
        // The question comes up at each choice of a parent. Refusing it puts the combo box back to
        // ABC, and the second answer lets the same choice through.
        ui.answer(IDCANCEL);
        sheet.select(kParentCombo, "BBB");
        EXPECT_EQ(sheet.list(kParentCombo).selectedText(), "ABC");
        ui.answer(IDOK);
        sheet.select(kParentCombo, "BBB");
        EXPECT_EQ(tree(sheet).keys(), (Texts{"ABC", "BBB", "AAA"}));
        sheet.click(kOkButton);
    });
    EXPECT_EQ(messages(),
              Texts(2, "Changes to the parent site are immediately saved.\nDo you want to continue?"));
    // A key is the parent's ID followed by the site's own, with blanks for the central site,
    // listed in the order of the IDs. AAA goes from ABCAAA to BBBAAA. BBB goes from AAABBB to
    // ABCBBB, because keeping AAA as its parent would make the two a cycle.
    EXPECT_EQ(parentKeys(list), (Texts{"BBBAAA", "   ABC", "ABCBBB"}));
}

TEST_F(Pages, AFailedWriteKeepsTheEditsAndTheDialog) {
    // The Servers page needs an account to edit and the Data page needs schedules, so both are
    // stored before a dialog opens.
    ASSERT_EQ(list.SAVESITESRV("AAA", "FSABC", "", ""), kSiteOk);
    ASSERT_EQ(UPDATEALLSCHTBL(list), kSiteOk);
    const auto sendAll = [&](WindowDriver sheet) {
        ui.expectDialog("Custom Data Scheduling", [](WindowDriver dialog) {
            dialog.check(kSendAllBox);
            dialog.click(kApplyAllButton);
        });
        sheet.click(kCustomButton);
    };
    const std::pair<const char*, UiDriver::Script> edits[] = {
        {"General", [](WindowDriver sheet) { sheet.type(kNameEdit, "Annex"); }},
        {"Servers", [](WindowDriver sheet) { sheet.type(kServerUserEdit, "jobs"); }},
        {"Data", sendAll}};
    for (const auto& edit : edits)
        onPage(edit.first, [&](WindowDriver sheet) {
            edit.second(sheet);
            // The fault is set after the edit and right before OK, so that it strikes the saving
            // and not the opening of the dialog.
            injectFault(Fault::kDiskFull, 1);
            sheet.click(kOkButton);
            // With the fault cleared, the second OK can save what the dialog has kept. Apply is
            // still enabled, which shows that the edits count as unsaved. Taking the message here
            // keeps TearDown from finding it.
            EXPECT_TRUE(clearFault());
            EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to save")) << edit.first;
            EXPECT_TRUE(sheet.isEnabled(kApplyButton));
            sheet.click(kOkButton);
        });
    EXPECT_EQ(stored("AAA").name(), "Annex");
    SiteServerLogin login;
    EXPECT_TRUE(list.FINDFIRSTSITESRV(&login));
    EXPECT_EQ(login.userName, "jobs");
    EXPECT_EQ(schedules(list, "AAA").at(0).SiteSch_ForceUpdate, 1);
}

TEST_F(Pages, ConnectKeepsTheTransferSchedule) {
    onPage("Connect", [&](WindowDriver sheet) {
        // The field takes a character only where hh:mm has room for it: "1230" stops at 12 because
        // a colon is due, and the x of "12:3x" is dropped. The last pair leaves 02:15 in the
        // field, the interval that is saved in the end.
        for (const auto& [typed, left] : {std::pair{"1230", "12"}, {"12:3x", "12:3"}, {"02:15", "02:15"}}) {
            sheet.type(kIntervalEdit, typed);
            EXPECT_EQ(sheet.text(kIntervalEdit), left);
        }
        look(sheet, "connect");
        // Never hides the interval but does not clear it: 02:15 is still stored, as (2 * 60 + 15)
        // * 60 = 8100 seconds.
        sheet.select(kFrequencyCombo, "Never");
        EXPECT_FALSE(sheet.isVisible(kIntervalEdit));
        sheet.type(kStartTimeEdit, "25:00");
        // The hour 25 can be typed, and is refused when the page is left. The tab stays, so the
        // next line can type into the same field.
        sheet.selectTab("General");
        EXPECT_EQ(messages(), Texts{"Illegal time format. Use hh:mmAM/PM"});
        sheet.type(kStartTimeEdit, "6:30PM");
        // What the message asks for is what the field takes.
        sheet.type(kStartDateEdit, "29/12/26");
        // The month comes first, so 29/12/26 has no valid month while 12/29/26 passes.
        sheet.selectTab("General");
        EXPECT_EQ(messages(), Texts{"Illegal date format. Use mm/dd/yy"});
        sheet.type(kStartDateEdit, "12/29/26");
        selectSite(sheet, "ABC");
        EXPECT_FALSE(sheet.isVisible(kFrequencyCombo));
        sheet.click(kOkButton);
    });
    const SITE_STRUCT saved = stored("AAA");
    EXPECT_EQ(saved.Site_Frequencey, kSiteNever);
    EXPECT_EQ(saved.Site_Duration.toSeconds(), (2 * 60 + 15) * 60);
    EXPECT_EQ(saved.Site_StartTime, (TimeOfDay{18, 30, 0}));
    // Years count from 1900, so the typed 26 is stored as 126, which is 2026.
    EXPECT_EQ(saved.Site_StartDate, (CalendarDate{12, 29, 126}));
}

TEST_F(Pages, AnInvalidConnectionIsOpenedForMending) {
    FTL_SITE_CONFIG withoutLogin;
    ASSERT_EQ(list.SAVESITECONNECTCONFIG("AAA", "DIRECT", withoutLogin), kSiteOk);
    onPage("Connect", [&](WindowDriver sheet) {
        ui.expectDialog("Direct Connection to AAA", [](WindowDriver dialog) { dialog.click(IDOK); });
        // The first OK finds the stored connection without a login, reports it and opens the
        // connection's own dialog. The second OK must bring no further message, or TearDown fails.
        sheet.click(kOkButton);
        EXPECT_EQ(messages(), Texts{"Invalid Configuration for Connection. (108)"});
        sheet.click(kOkButton);
    });
}

TEST_F(Pages, SecurityStoresAConfirmedPasswordAndKeepsItUntilItIsDropped) {
    onPage("Security", [&](WindowDriver sheet) {
        sheet.check(kRequirePasswordBox);
        // Both refusals, for the missing password and for the unconfirmed one, leave the dialog
        // open, so one script can go through them in turn.
        sheet.click(kOkButton);
        EXPECT_EQ(messages(), Texts{"Please enter a password."});
        sheet.type(kPasswordEdit, "ab");
        sheet.click(kOkButton);
        EXPECT_TRUE(contains(ui.takeMessage().text, "was not correctly confirmed"));
        sheet.type(kConfirmationEdit, "ab");
        look(sheet, "security");
        sheet.click(kOkButton);
    });
    onPage("Security", [&](WindowDriver sheet) {
        // Leaving the page without touching it must neither ask for the password again nor clear
        // the stored one.
        sheet.selectTab("General");
        // The record holds a number and not the text. Each character is multiplied by a factor
        // that falls by one per place: 97 * 40503 + 98 * 40502 = 7897987. The order of the
        // characters therefore counts.
        EXPECT_EQ(stored("AAA").Site_Password, 'a' * 40503u + 'b' * 40502u);
        // Requiring a password sets the lowest bit, 6 + 1 = 7. Clearing the box takes that bit
        // away and sets the password to 0.
        EXPECT_EQ(stored("AAA").Site_Security, 7u);
        sheet.selectTab("Security");
        sheet.check(kRequirePasswordBox, false);
        sheet.click(kOkButton);
    });
    EXPECT_EQ(stored("AAA").Site_Password, 0u);
    EXPECT_EQ(stored("AAA").Site_Security, 6u);
}

TEST_F(Pages, DataEditsTheSelectedScheduleOrAll) {
    ASSERT_EQ(list.ADDSITESCHRECORD("AAA", 99, 0), kSiteOk);  // Of no loaded module, so it is not listed.
    ASSERT_EQ(UPDATEALLSCHTBL(list), kSiteOk);
    const auto frequencies = [&] {
        std::map<ModuleTable, int> byTable;
        for (const SiteSchedule& each : schedules(list, "AAA"))
            byTable[{each.SiteSch_TNL_ID, each.SiteSch_Table_ID}] = each.SiteSch_Frequencey;
        return std::vector{byTable[{3, 0}], byTable[{3, 1}], byTable[{99, 0}]};
    };
    onPage("Data", [&](WindowDriver sheet) {
        EXPECT_EQ(sheet.items(kTableList), (Texts{"Books", "Loan_Table"}));
        EXPECT_TRUE(sheet.text(kTableDescription).ends_with("that the readers of the site have made of it."));
        look(sheet, "data");
        ui.expectDialog("Custom Data Scheduling", [](WindowDriver dialog) {
            dialog.select(kFrequencyCombo, "Daily");
            EXPECT_FALSE(dialog.isEnabled(kSendAllBox));
            dialog.click(IDOK);
        });
        // Row 1 is Loan_Table, table 1 of module 3, so OK in the inner dialog changes the middle
        // value and leaves its neighbours custom.
        sheet.doubleClick(kTableList, 1);
        EXPECT_EQ(sheet.text(kTableDescription), "No description is available.");
        sheet.click(kOkButton);
    });
    EXPECT_EQ(frequencies(), (std::vector<int>{kSiteCustom, kSiteDaily, kSiteCustom}));

    onPage("Data", [&](WindowDriver sheet) {
        ui.expectDialog("Custom Data Scheduling", [](WindowDriver dialog) {
            look(dialog, "schedule");
            dialog.select(kFrequencyCombo, "Weekly");
            dialog.click(kApplyAllButton);
        });
        sheet.click(kCustomButton);
        // The move to BBB saves AAA, so the Cancel that follows comes too late to drop the weekly
        // frequency.
        selectSite(sheet, "BBB");
        sheet.click(kCancelButton);
    });
    // Apply All also reaches the schedule of module 99, which the list does not show.
    EXPECT_EQ(frequencies(), std::vector<int>(3, kSiteWeekly));
}

TEST_F(Pages, ServersKeepsAnAccountForEach) {
    site.addShare("\\\\FAR\\VOL");
    ASSERT_EQ(list.SAVESITESRV("AAA", "OLD", "", ""), kSiteOk);
    ASSERT_EQ(list.SAVESITESRV("AAA", "FSABC", "jobs", "secret"), kSiteOk);
    onPage("Servers", [&](WindowDriver sheet) {
        ui.expectDialog("Select Recipient Servers", [](WindowDriver servers) {
            servers.select(kNetSelectedList, "OLD");
            servers.click(kNetRemoveButton);
            servers.select(kNetAvailableList, "FAR");
            servers.click(kNetAddButton);
            servers.click(IDOK);
        });
        sheet.click(kChooseServersButton);
        sheet.select(kServerList, "FAR");
        sheet.type(kServerUserEdit, "admin");
        sheet.type(kServerPasswordEdit, "ab");
        // The account typed for FAR has to outlast the change of selection, as OK comes while
        // FSABC is the selected server.
        sheet.select(kServerList, "FSABC");
        EXPECT_EQ(sheet.text(kServerPasswordEdit), "secret");
        look(sheet, "servers");
        sheet.click(kOkButton);
    });
    std::vector<SiteServerLogin> logins;
    SiteServerLogin login;
    for (bool found = list.FINDFIRSTSITESRV(&login); found; found = list.FINDNEXTSITESRV(&login))
        logins.push_back(login);
    // FSABC comes before FAR, so the servers of a site are not sorted by name. OLD is gone
    // together with its account.
    EXPECT_EQ(logins, (std::vector<SiteServerLogin>{{"AAA", "FSABC", "jobs", "secret"},
                                                    {"AAA", "FAR", "admin", "ab"}}));
}

TEST_F(Pages, TheSiteManagerModuleCanLockThePagesAndHideServers) {
    ASSERT_EQ(UPDATEALLSCHTBL(list), kSiteOk);
    // Both values are written before the dialog opens, because the pages are built and locked
    // according to them.
    ASSERT_OK(TCon_WriteProfileInt("Test", "Level", 0));
    ASSERT_OK(TCon_WriteProfileInt("Test", "ShowsServers", 0));
    onPage("General", [&](WindowDriver sheet) {
        EXPECT_FALSE(sheet.has(kServerList));
        // At least one control from each page that is left, so that a page which ignores the lock
        // is noticed.
        const std::pair<const char*, ControlId> locked[] = {
            {"General", kAddButton},        {"General", kDeleteButton},        {"General", kNameEdit},
            {"Connect", kEditMethodButton}, {"Security", kRequirePasswordBox}, {"Data", kCustomButton}};
        for (const auto& [tab, control] : locked) {
            sheet.selectTab(tab);
            EXPECT_FALSE(sheet.isEnabled(control)) << control;
        }
        sheet.click(kOkButton);
    });
}

}  // namespace
}  // namespace tamrel
