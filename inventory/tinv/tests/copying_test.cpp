/*
 * Tests that merging, saving under another name and copying single records leave the target with
 * the right workstations and nothing left over. A test fills a source file with samples, opens the
 * inventory window on the default database, lines up the file choices and answers and then runs
 * the command. The result is read from the files through Inspected, apart from the window.
 * Messages are taken one by one in the order shown, so a test that finds the queue empty knows
 * that nothing else was said.
 */
#include <QGuiApplication>
#include <QWindow>

#include "base/format.h"
#include "inventory_test.h"

namespace tamrel::tinv {
namespace {

class CopyingTest : public InventoryTest {
protected:
    /// Without an application database.
    bool merge(std::vector<std::string> paths, bool olderOnly) {
        ui.chooseFiles({.paths = std::move(paths), .optionChecked = olderOnly});
        // No declines the application database and Yes goes on without it. Both must be lined up
        // in this order before the merge starts.
        ui.answer(IDNO);
        ui.answer(IDYES);
        const bool merged = INV_MERGE(window());
        ui.settle();
        EXPECT_TRUE(contains(ui.takeMessage().text, "a corresponding application database"));
        EXPECT_TRUE(contains(ui.takeMessage().text, "may not match.\r\rDo you wish to continue"));
        return merged;
    }

    /// Cancels each progress box as it gets the focus.
    void cancelProgress() {
        // The connection ends with connections_, so it cannot reach into the next test. The box is
        // found by its caption alone.
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &connections_, [] {
            if (const HWND box = FindWindow("", "LAN Inventory")) SendMessage(box, WM_COMMAND, IDCANCEL);
        });
    }

private:
    QObject connections_;
};

TEST_F(CopyingTest, MergingTwiceLeavesOneCopyOfEverything) {
    std::string contents;
    // Makes 28592 bytes in which every line is different, so a piece lost or out of order shows in
    // the comparison.
    for (int line = 0; line < 2000; ++line) contents += formatText("line %d\r\n", line * 7919);
    addSamples(kOther, 3);
    // Takes the place of sample 2, so the source still has three workstations.
    ASSERT_OK(sampleWorkstation(2, "ABC")
                  .trackedFile("C:\\BIG.TXT", contents, {95, 3, 7, 10, 30, 15}, 0x21)
                  .addTo(Inspected(kOther).asStore()));
    openWithSamples(0);
    // The second merge meets the copies made by the first and must replace them.
    for (int time = 0; time < 2; ++time) EXPECT_TRUE(merge({kOther}, false));
    EXPECT_EQ(table().rowCount(), 3U);
    EXPECT_EQ(Inspected().workstationCount(), 3U);
    // Counts the records of all kinds, so remains of replaced workstations would show.
    EXPECT_EQ(Inspected().database.count(), Inspected(kOther).database.count());

    const TrackedFile file = Inspected().recordsOf(2).trackedFiles.back().record;
    ui.chooseFile("C:\\SAVED.TXT");
    EXPECT_TRUE(INV_SAVEASTRACKEDFILE(window(), &file));
    EXPECT_EQ(must(readTextFile("C:\\SAVED.TXT")), contents);
    const FileInfo saved = must(fileInfo("C:\\SAVED.TXT"));
    // DOS file times go in steps of two seconds, so the 15 seconds come back as 14.
    EXPECT_EQ(toLocalTime(saved.modified), (DateTime{1995, 3, 7, 10, 30, 14}));
    // The attributes 0x21 include the read-only bit.
    EXPECT_TRUE(saved.isReadOnly());

    ui.answer(IDYES);
    press(kInvDelete);
    EXPECT_EQ(table().rowCount(), 2U);
    EXPECT_EQ(Inspected().workstationCount(), 2U);
}

TEST_F(CopyingTest, OnlyLaterInventoriesReplaceOlderOnes) {
    must(addSampleWorkstations(kOther, 3, "XYZ"));
    ASSERT_OK(sampleWorkstation(1, "XYZ").takenAt(Timestamp::now()).addTo(Inspected(kOther).asStore()));
    openWithSamples(2);
    // A source needs no more than reading, so a protected file must merge too.
    must(setReadOnly(kOther, true));
    EXPECT_TRUE(merge({kOther}, true));
    std::string sites;
    for (int sample = 0; sample < 3; ++sample) sites += Inspected().recordsOf(sample).main.siteId.str();
    // Sample 0 is not later in the source and stays ABC, sample 1 was taken just now and is
    // replaced, and sample 2 is new to the target.
    EXPECT_EQ(sites, "ABCXYZXYZ");
}

TEST_F(CopyingTest, AMergeSkipsItselfUnderAnyNameAndStopsAtAFileThatIsNoInventory) {
    addSamples(kOther, 3);
    openWithSamples(2);
    const Bytes before = must(readFile(kDefault));
    // The target's own file under another spelling is skipped, which is no failure.
    EXPECT_TRUE(merge({"S:\\data\\..\\DATA\\tadmin.inv"}, false));
    // The first file ends the merge, so the good one after it is not reached and the target keeps
    // its bytes.
    EXPECT_FALSE(merge({"S:\\data\\APPLICAT.DAT", kOther}, false));
    EXPECT_TRUE(contains(ui.takeMessage().text, "APPLICAT.DAT. The file was not merged."));
    EXPECT_EQ(must(readFile(kDefault)), before);
}

TEST_F(CopyingTest, ApplicationsFollowTheirDatabaseToTheirNewIdentifiers) {
    addSamples(kOther, 1);
    // Copied, as the site and the workstation may lie on different disks.
    must(copyFile("S:\\data\\APPLICAT.DAT", "C:\\APPLICAT.DAT"));
    must(deleteFile("S:\\data\\APPLICAT.DAT"));
    // These take up identifiers first, so that the merged application must get a number other than
    // it had in the source.
    for (const char* name : {"a.exe", "b.exe", "c.exe"}) addApplication(name, name);
    frame().chooseMenu(console.commandOf("LAN &Inventory"));

    ui.chooseFile(kOther);
    ui.answer(IDYES);
    ui.chooseFile("C:\\APPLICAT.DAT");
    chooseMenu(kInvMerge);
    const std::uint32_t writer = addApplication("Writer", "writer.exe");
    const WorkstationRecords merged = Inspected().recordsOf(0);
    EXPECT_NE(applicationIdsOf(Inspected(kOther).recordsOf(0).appsFound.at(0)).at(0), writer);
    EXPECT_EQ(applicationIdsOf(merged.appsFound.at(0)).at(0), writer);
    // The links name the application by the same number, as a hexadecimal key, and must be changed
    // along with it.
    EXPECT_EQ(merged.links.at(0).application.str(), hexKey(writer));
}

TEST_F(CopyingTest, TheTargetKeepsAWorkstationThatTheSourceLacks) {
    addSamples(kDefault, 2);
    addSamples(kOther, 1);
    Inspected source(kOther), target;
    const WorkstationHeader missing = target.recordsOf(1).main, present = target.recordsOf(0).main;
    // The source has no such workstation, so the copy fails, and it must do so before the target's
    // records are removed.
    EXPECT_FALSE(INV_COPYRECORD(nullptr, 0, source.database, target.database, &missing, true, nullptr));
    // With false the applications found are left out of the copy.
    EXPECT_TRUE(INV_COPYRECORD(nullptr, 0, source.database, target.database, &present, false, nullptr));
    EXPECT_EQ(target.recordsOf(1).trackedFiles.size(), 2U);
    EXPECT_TRUE(target.recordsOf(0).appsFound.empty());
    EXPECT_EQ(target.workstationCount(), 2U);
}

TEST_F(CopyingTest, SaveAsWritesTheRowsShownAndNeverOverItsOwnDatabase) {
    openWithSamples(7);
    const Bytes before = must(readFile(kDefault));
    // The path leads to the open database in a roundabout way and must still be recognised.
    EXPECT_FALSE(INV_SAVEASFILE(window(), "s:\\DATA\\.\\tadmin.inv"));
    EXPECT_TRUE(contains(ui.takeMessage().text, "Choose another name"));
    EXPECT_EQ(must(readFile(kDefault)), before);

    must(table().view()->setFilter({.conditions = {makeCondition({"Clock_Speed"}, kQueryGreater, "66")}}));
    table().reload();
    ui.settle();
    ASSERT_EQ(table().rowCount(), 3U);
    // Changed after the rows were loaded: one of the three shown is gone and another has new
    // contents. The file must get the two that remain, as they are in the database now.
    ASSERT_TRUE(Inspected().store.removeWorkstation(sampleKey(1)));
    ASSERT_OK(sampleWorkstation(4, "XYZ").addTo(Inspected().asStore()));
    ui.chooseFile(kOther);
    frame().chooseMenu(kConsoleSaveAs);
    EXPECT_THAT(ui.takeMessages(), IsEmpty());
    EXPECT_EQ(Inspected(kOther).workstationCount(), 2U);
    EXPECT_EQ(Inspected(kOther).store.itemsOf(sampleKey(4)), Inspected().store.itemsOf(sampleKey(4)));
}

TEST_F(CopyingTest, ACancelIsNoSuccess) {
    openWithSamples(5);
    cancelProgress();
    EXPECT_FALSE(INV_SAVEASFILE(window(), kOther));
    // Some workstations may have been written before the cancel, but not all five.
    EXPECT_LT(Inspected(kOther).workstationCount(), 5U);
}

TEST_F(CopyingTest, ACancelledMergeDoesNotGoOnToTheNextFile) {
    addSamples(kOther, 5);
    openWithSamples(0);
    cancelProgress();
    // The second file does not exist, so no message about it may follow the cancel.
    EXPECT_FALSE(merge({kOther, "C:\\MISSING.INV"}, false));
    EXPECT_THAT(ui.takeMessages(), IsEmpty());
    EXPECT_EQ(Inspected().workstationCount(), 0U);
}

}  // namespace
}  // namespace tamrel::tinv
