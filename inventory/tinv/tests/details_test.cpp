/*
 * Drives the detail dialog of a selected workstation through scripted users and compares what its
 * pages show with what is then stored. A test fills a sample database, opens the inventory window
 * on it and hands the page work to onPage as a script. A dialog or an answer is announced before
 * the click that needs it, because that click does not return until the script has run; dialogs
 * opened from a page are therefore announced inside the page's own script. Results in the file are
 * read through separate connections, so they show what was really saved rather than what the
 * window remembers.
 */
#include "base/site.h"
#include "inventory_test.h"

namespace tamrel::tinv {
namespace {

class DetailsTest : public InventoryTest {
protected:
    /// Runs the script on a page of the selected workstation.
    void onPage(const char* tab, UiDriver::Script script) {
        // This must come before the press below, which opens the sheet and runs the script.
        // Scripts leave the sheet open, as it is closed here.
        ui.expectDialog("LAN Inventory Detail", [=](WindowDriver sheet) {
            sheet.selectTab(tab);
            script(sheet);
            sheet.click(IDCANCEL);
        });
        press(kInvDetail);
    }

    void expectList(const char* title, const std::vector<std::string>& firstCells, int button = IDCANCEL) {
        ui.expectDialog(title, [=](WindowDriver dialog) {
            look(dialog, std::string("inventory ") + title);
            std::vector<std::string> cells;
            // Rows come as cells joined by tabs. A row without a tab is taken whole, since find
            // then gives npos and substr runs to the end; "Drive\tD:" would give "Drive".
            for (const std::string& row : dialog.items(kDetailList))
                cells.push_back(row.substr(0, row.find('\t')));
            EXPECT_EQ(cells, firstCells);
            dialog.click(button);
        });
    }

    /// Answers the printer's log.
    std::string print(WindowDriver sheet, int range, bool withDetails) {
        // The device entry names printer, driver and port in that order. With a file path as the
        // port, the pages land in OUT.TXT, which can be read once the print click has returned.
        must(writeFile(
            "C:\\WINDOWS\\WIN.INI",
            "[windows]\r\ndevice=Log,PAGELOG,C:\\OUT.TXT\r\n[devices]\r\nLog=PAGELOG,C:\\OUT.TXT\r\n"));
        ui.expectDialog("Print Range", [=](WindowDriver dialog) {
            look(dialog, "inventory Print Range");
            dialog.click(range);
            dialog.check(kPrintDetails, withDetails);
            dialog.click(IDOK);
        });
        ui.expectDialog("Print Setup", [](WindowDriver dialog) { dialog.click(IDOK); });
        sheet.click(kDetailPrint);
        return must(readTextFile("C:\\OUT.TXT"));
    }
};

TEST_F(DetailsTest, EveryPageShowsItsCategory) {
    openWithSamples(1);
    onPage("System", [&](WindowDriver sheet) {
        EXPECT_THAT(sheet.items(kDetailList), Contains("Drive\tD:"));
        for (const std::string& category : DtInv_EnumCategories()) {
            sheet.selectTab(category);
            EXPECT_THAT(sheet.items(kDetailList), Not(IsEmpty())) << category;
            look(sheet, std::string("inventory ") + category);
        }
        // The loop has left the sheet on the last category, so the page with the System Files
        // button has to be chosen again.
        sheet.selectTab("Operating System");
        expectList("System Files", {"C:\\DOS\\HIMEM.SYS", "C:\\WINDOWS\\SYSTEM\\VGA.DRV"});
        sheet.click(kDetailSystemFiles);
    });
}

TEST_F(DetailsTest, NotesAreSavedWithoutUndoingWhatAnAgentWroteMeanwhile) {
    openWithSamples(1);
    onPage("Administrative", [&](WindowDriver sheet) {
        // Plays the agent: the sheet is already open when another connection stores a memory size.
        // Saving the notes must not write the sheet's older records over it.
        ASSERT_OK(sampleWorkstation(0, "ABC").item(MemoryItem{.total = 77}).addTo(Inspected().asStore()));
        ui.expectDialog("Workstation Notes", [](WindowDriver dialog) {
            look(dialog, "inventory Notes");
            dialog.type(kDetailNotesText, "Caf\xE9");
            dialog.click(IDOK);
        });
        sheet.click(kDetailNotes);
        EXPECT_THAT(sheet.items(kDetailList), Contains("Notes\tCaf\xE9"));
    });
    const ItemList saved = *Inspected().store.itemsOf(sampleKey(0));
    // The dialog works in the Windows character set, the database in the OEM one. So the accented
    // e typed as E9 is stored as 82, and the page turns it back into E9.
    EXPECT_EQ(itemOf<AdministrativeItem>(saved)->notes.str(), "Caf\x82");
    EXPECT_EQ(itemOf<MemoryItem>(saved)->total, 77U);
}

TEST_F(DetailsTest, SoftwareIsListedByNameAndCanBeCleared) {
    openWithSamples(3);
    onPage("Software", [&](WindowDriver sheet) {
        // The main-only box starts out checked. Speller was added with isMain false, so it appears
        // after the box is cleared.
        expectList("Applications Found", {"Writer"});
        sheet.click(kDetailApplications);
        sheet.check(kDetailMainOnly, false);
        expectList("Applications Found", {"Speller", "Writer"});
        sheet.click(kDetailApplications);
        ui.answer(IDYES);
        sheet.click(kDetailClear);
        EXPECT_THAT(sheet.items(kDetailList), IsEmpty());
    });
    Inspected file;
    EXPECT_TRUE(file.recordsOf(0).appsFound.empty() && file.recordsOf(0).links.empty());
    // Samples 0 and 2 are the even ones and both have two applications. Clearing the first must
    // leave the links of the other alone.
    EXPECT_EQ(file.recordsOf(2).links.size(), 2U);
}

TEST_F(DetailsTest, TheChangeLogJoinsThePartsOfASetAndIsClearedForOneOrAll) {
    openWithSamples(7);
    // One change set made of two records: the new value goes in with 0 and the old one with 1. The
    // log has to join them into a single row that reads 33 MHz, then 66 MHz.
    ItemList after, before;
    setItem(after, ProcessorItem{.megahertz = 66}, 0);
    setItem(before, ProcessorItem{.megahertz = 33}, 1);
    ASSERT_OK(sampleWorkstation(0, "ABC")
                  .changeSet(Timestamp::now(), {after, before})
                  .addTo(Inspected().asStore()));
    // The change set was added behind the open window's back, so the window reads again before the
    // row is selected.
    press(kInvRefresh);
    table().select({0, 1});
    // Opens the log, checks its rows and then clears it with the given button. The count is
    // therefore the one before clearing: 3 on the first call, and 0 on the second because the
    // first has emptied this workstation's log.
    const auto clear = [&](WindowDriver sheet, int button, std::size_t changes) {
        ui.expectDialog("Configuration Change Log", [=, this](WindowDriver dialog) {
            look(dialog, "inventory Change Log " + std::to_string(changes));
            const std::vector<std::string> rows = dialog.items(kDetailList);
            EXPECT_EQ(rows.size(), changes);
            EXPECT_TRUE(rows.empty() || rows.back().ends_with("Clock Speed\t33 MHz\t66 MHz"));
            ui.answer(IDYES);
            dialog.click(button);
        });
        sheet.click(kDetailChangeLog);
    };
    onPage("Changes", [&](WindowDriver sheet) {
        clear(sheet, kDetailClear, 3);
        EXPECT_THAT(sheet.items(kDetailList), Contains("Change Records\t0"));
        // Two change records remain, and they belong to other workstations, as this one now shows
        // 0. Clear All has to remove them too.
        EXPECT_EQ(Inspected().store.info.row.changeCount, 2U);
        clear(sheet, kDetailClearAll, 0);
    });
    Inspected file;
    EXPECT_FALSE(file.store.changes.first());
    // Sample 3 was never selected. Clear All still has to note in its record that the log was
    // cleared, with the time of its last inventory.
    const ChangeLogItem state = *itemOf<ChangeLogItem>(*file.store.itemsOf(sampleKey(3)));
    EXPECT_EQ(Timestamp::join(state.clearedDate, state.clearedTime),
              file.recordsOf(3).main.header.lastInventory);
}

TEST_F(DetailsTest, ATrackedFileIsViewedInADirectoryOfItsOwnAndDeleted) {
    must(writeFile(Site::programDirectory() + "\\VELVWR7.INI",
                   "[Viewer-FileMap]\r\nTXT=VELDOC7.PRS\r\n"
                   "[Viewer-Parsers]\r\nVELDOC7.PRS=Text\r\n[Defaults]\r\nDefaultViewer=VELDOC7.PRS\r\n"));
    ASSERT_OK(WorkstationBuilder(sampleKey(0), "ABC")
                  .trackedFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\nWIN\r\n", Timestamp::now())
                  .trackedFile("C:\\X/../../WINDOWS/..", "outside", Timestamp::now())
                  .addTo(Inspected().asStore()));
    // Adds no samples, so the workstation built above is the only one in the list.
    openWithSamples(0);
    const auto expectViewer = [&](const char* copyName) {
        ui.expectDialog("Tracked File Viewer", [=, this](WindowDriver dialog) {
            look(dialog, std::string("inventory ") + copyName);
            // The scratch directory has a unique name that starts with VWR, so it has to be looked
            // up. It exists only while the dialog is open, which is why this is checked inside the
            // script.
            const std::string directory = "C:\\TEMP\\" + must(listDirectory("C:\\TEMP", "VWR*")).at(0).name;
            EXPECT_EQ(must(listDirectory(directory)).at(0).name, copyName);
            EXPECT_EQ(GetClientRect(dialog.item(kTrackedFrame)).width(),
                      GetWindowRect(dialog.item(kTrackedViewer)).width());
            ui.expectDialog("Set Current Viewer", [](WindowDriver choice) { choice.press(VK_ESCAPE); });
            dialog.click(kTrackedViewAs);
            dialog.click(IDCANCEL);
        });
    };
    onPage("Tracked Files", [&](WindowDriver sheet) {
        expectViewer("AUTOEXEC.BAT");
        sheet.click(kDetailViewFile);
        expectViewer("TRACKED.TMP");
        // A double click is the second way to open the viewer. It also leaves row 1 selected, and
        // that is the file deleted below.
        sheet.doubleClick(kDetailList, 1);
        EXPECT_THAT(ui.takeMessages(), IsEmpty());
        ui.answer(IDYES);
        sheet.click(kDetailDeleteFile);
        EXPECT_EQ(sheet.list(kDetailList).count(), 1);
    });
    // Both viewers have closed by now, and their directories must have gone with them.
    EXPECT_THAT(must(listDirectory("C:\\TEMP")), IsEmpty());
    EXPECT_EQ(Inspected().recordsOf(0).trackedFiles.at(0).record.name.str(), "AUTOEXEC.BAT");
}

TEST_F(DetailsTest, AFileThatEndsEarlyReplacesAnotherOnlyIfItIsKept) {
    openWithSamples(1);
    TrackedFile file = Inspected().recordsOf(0).trackedFiles.at(0).record;
    // The record now promises one byte more than the database holds, so the copy comes out short
    // and the question is asked.
    file.size += 1;
    must(writeFile("C:\\OLD.BAT", "old"));
    // Refusing comes first, because keeping the file replaces the old contents that the refusal is
    // checked against.
    for (const bool keep : {false, true}) {
        ui.chooseFile("C:\\OLD.BAT");
        ui.answer(keep ? IDYES : IDNO);
        EXPECT_EQ(INV_SAVEASTRACKEDFILE(window(), &file), keep);
        EXPECT_TRUE(contains(ui.takeMessage().text, "Keep the partially written file?"));
        EXPECT_EQ(must(readTextFile("C:\\OLD.BAT")) == "old", !keep);
    }
}

TEST_F(DetailsTest, PrintingCoversTheChosenRange) {
    openWithSamples(2);
    onPage("CPU", [&](WindowDriver sheet) {
        std::string log = print(sheet, kPrintCategory, false);
        EXPECT_TRUE(contains(log, "33 MHz"));
        EXPECT_FALSE(contains(log, "DeskLine"));
        // Speller is among the details, which are switched off here, and DeskLine 590 is the other
        // workstation.
        log = print(sheet, kPrintWorkstation, false);
        EXPECT_TRUE(contains(log, "DeskLine 433"));
        EXPECT_FALSE(contains(log, "DeskLine 590") || contains(log, "Speller"));
        log = print(sheet, kPrintAllWorkstations, true);
        for (const char* text : {"DeskLine 590", "Speller", "HIMEM.SYS", "3712 KB"})
            EXPECT_TRUE(contains(log, text));
    });
}

TEST_F(DetailsTest, AnotherProgramIsShownOneWorkstationOfTheDefaultDatabaseAtATime) {
    const std::string key = sampleKey(1);
    // Not addSamples, which would also register applications and so create the application
    // database that has to be absent for the next check.
    must(addSampleWorkstations(kDefault, 2, "ABC"));
    EXPECT_EQ(command(TNL_CMD_SHOWITEM, 0, toParam(key.c_str())), 0) << "There is no application database.";
    // Even with no workstations this registers the two sample applications, so the application
    // database exists from here on.
    addSamples(kOther, 0);
    command(TNL_CMD_OPENDOCUMENT, 0, toParam(kOther));
    EXPECT_EQ(command(TNL_CMD_SHOWITEM, 0, toParam("NO SUCH KEY")), 0);
    // Nothing opens yet; the sheet comes with the last SHOWITEM below. OTHER.INV is the open
    // document and is empty, so finding BOB proves that the default database is used.
    ui.expectDialog("LAN Inventory Detail", [&](WindowDriver sheet) {
        EXPECT_THAT(sheet.items(kDetailList), Contains("Last Login Name\tBOB"));
        sheet.selectTab("Tracked Files");
        EXPECT_EQ(sheet.list(kDetailList).count(), 2);
        // A second request while the sheet is open gets a message instead of another sheet, yet it
        // still returns 1.
        EXPECT_EQ(command(TNL_CMD_SHOWITEM, 0, toParam(key.c_str())), 1);
        EXPECT_TRUE(contains(ui.takeMessage().text, "for more than one workstation at a time."));
        sheet.click(IDCANCEL);
    });
    EXPECT_EQ(command(TNL_CMD_SHOWITEM, 0, toParam(key.c_str())), 1);
    EXPECT_EQ(INV_GETCPL(), nullptr);
}

}  // namespace
}  // namespace tamrel::tinv
