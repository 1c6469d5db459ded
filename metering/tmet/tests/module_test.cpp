// The console's commands, documents and the settings.

#include "base/ini_file.h"
#include "config_sheet.h"
#include "module_fixture.h"
#include "taconv_testing/samples.h"
#include "testing/child_process.h"
#include "tnl/replication.h"
#include "vellsl/record_cursor.h"

namespace tamrel::tmet {
namespace {

TEST_F(ModuleTest, DescribesItself) {
    char text[256] = "";
    EXPECT_EQ(send(TNL_CMD_GETMODULEID), 220);
    EXPECT_EQ(send(TNL_CMD_GETMENUTEXT, 0, text), 10);
    EXPECT_STREQ(text, "License &Metering");
    EXPECT_EQ(send(TNL_CMD_DESPOOLERSUPPORT, 0, text), 4);
    EXPECT_STREQ(text, "MLD");
    // One extension is in lower case and one in upper case, and the module must know both.
    for (const char* const extension : {"lic", "INV"}) {
        TNL_SIGNATURE signature;
        signature.extension.assignCut(extension);
        EXPECT_EQ(send(TNL_CMD_GETSIGNATURE, 0, &signature), 1);
        // Compares two truth values: the tag must be SCHM for "lic" and must be something else for
        // "INV".
        EXPECT_EQ(asText(bytesOf(signature.tag)) == "SCHM", *extension == 'l');
    }
    EXPECT_EQ(must(loadFieldFile(joinPath(TCon_GetProgramDir(), "liclogs.fld"))).size(), 10u);

    // Unloading leaves the window class registered; it goes when the console closes.
    send(TNL_CMD_LOAD);
    send(TNL_CMD_UNLOAD);
    EXPECT_TRUE(IsClassRegistered("MET_MDIChildClass"));
    TCon_CloseConsole();
    EXPECT_FALSE(IsClassRegistered("MET_MDIChildClass"));
}

// The new log is checked directly, the new database by opening the list on it. With no rows, the
// commands that need a selected licence must be disabled.
TEST_F(ModuleTest, MakesTheMissingFilesAndIsBusyWhileAWindowIsOpen) {
    ASSERT_OK(deleteFile(metered.databasePath()));
    ASSERT_OK(deleteFile(metered.logPath()));
    send(TNL_CMD_FIRSTTIMESETUP);
    EXPECT_TRUE(fileExists(metered.logPath()));
    openList();
    EXPECT_EQ(document().title(), "License Metering - TADMIN.LIC");
    char title[kTnlTitleSize];
    SendMessage(document().handle(), TNL_WM_GETTITLE, 0, toParam(title));
    EXPECT_STREQ(title, "TADMIN.LIC -");
    for (const int button : {kModify, kDelete, kUsersOfProduct, kSummaryOfProduct})
        EXPECT_FALSE(document().isEnabled(button));

    TCON_REPTABLE table;
    table.databasePath.assignCut("C:\\OTHER.LOG");
    // While a window is open the module answers 0xFFFF and must not have touched the disk. The
    // same call succeeds once the document is closed.
    EXPECT_EQ(send(TNL_CMD_PREPAREDATABASE, 0, &table), 0xFFFF);
    EXPECT_FALSE(fileExists("C:\\OTHER.LOG"));
    closeDocument();
    EXPECT_EQ(send(TNL_CMD_PREPAREDATABASE, 0, &table), 0);
    EXPECT_TRUE(fileExists("C:\\OTHER.LOG"));
    // No window is open any more, so it is the successful prepare above that still holds the busy
    // lock. One unlock frees it, and the next attempt gets 0.
    EXPECT_EQ(send(TNL_CMD_LOCKBUSY), 0xFFFF);
    send(TNL_CMD_UNLOCKBUSY);
    EXPECT_EQ(send(TNL_CMD_LOCKBUSY), 0);
}

// Goes through the three outcomes of creating a document over an existing one: the user declines,
// the file cannot be deleted, and the file is replaced by an empty one.
TEST_F(ModuleTest, ReplacesADocumentOnlyWhenAllowedAndAble) {
    const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
    const std::string path = metered.databasePath();
    // Answers are set before the command, because the question comes up while send() is still
    // running.
    ui.answer(IDNO);
    EXPECT_EQ(send(TNL_CMD_CREATEDOCUMENT, 0, path.c_str()), 1);
    {
        // Holding the database open makes its deletion fail even though the user agrees. The block
        // ends before the last attempt, which needs the file closed.
        const LsmFiles inUse = metered.open();
        ui.answer(IDYES);
        send(TNL_CMD_CREATEDOCUMENT, 0, path.c_str());
        // The question itself is among the messages too, so the error is the last one.
        EXPECT_EQ(ui.takeMessages().back().text, "Unable to delete " + path);
    }
    // Neither the refusal nor the failed deletion may have cost the stored licence.
    EXPECT_EQ(metered.stored(editor).product.str(), "Editor");
    ui.answer(IDYES);
    send(TNL_CMD_CREATEDOCUMENT, 0, path.c_str());
    EXPECT_EQ(table().rowCount(), 0u);
}

TEST_F(ModuleTest, OpensNoWindowOnAForeignOrMissingFile) {
    ASSERT_OK(writeFile("C:\\OLD.LIC", std::string(8192, 'x')));  // no database, so not an old one either
    send(TNL_CMD_OPENDOCUMENT, 0, "C:\\OLD.LIC");
    EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to open database."));
    send(TNL_CMD_OPENDOCUMENT, 0, "C:\\NONE.LIC");
    EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to open database."));
    // A failed open must not leave an empty window behind.
    EXPECT_TRUE(TCon_GetViews().empty());
}

TEST_F(ModuleTest, OffersToConvertTheOldLogBesideALicenseDatabase) {
    send(TNL_CMD_CREATEDOCUMENT, 0, "C:\\NEW.LIC");
    // The database is new and its document already open when the old log appears beside it, so it
    // is the Add command that has to notice the log.
    release150::writeUsageLog("C:\\LICENSE.LOG");
    ui.answer(IDNO);
    frame().chooseMenu(kConsoleAdd);
    EXPECT_TRUE(contains(ui.takeMessage().text, "old format"));
}

TEST_F(ModuleTest, TheConverterSaysWhyItFailed) {
    release150::writeLicenses("C:\\OLD.LIC");
    // The conversion depends on this setting, and the message at the end must name it.
    must(writeSetting(Site::consoleSettingsPath(), "Console", "SiteID", ""));
    ui.answer(IDYES);
    send(TNL_CMD_OPENDOCUMENT, 0, "C:\\OLD.LIC");
    EXPECT_TRUE(contains(ui.takeMessage().text, "old format"));
    std::vector<ShownMessage> shown;
    // The conversion goes on after send() has returned, so its message has to be waited for. Each
    // takeMessages() empties the driver's list, which is why the messages are gathered in shown.
    ASSERT_TRUE(ui.waitUntil([&] {
        for (ShownMessage& message : ui.takeMessages()) shown.push_back(std::move(message));
        return !shown.empty();
    }));
    const std::string said = shown.front().text;
    EXPECT_TRUE(contains(said, "The database could not be converted.")) << said;
    EXPECT_TRUE(contains(said, "SiteID")) << said;
}

TEST_F(ModuleTest, AnOldDatabaseOpensOnceItIsConverted) {
    release150::writeLicenses("C:\\OLD.LIC");
    ui.answer(IDYES);
    send(TNL_CMD_OPENDOCUMENT, 0, "C:\\OLD.LIC");
    EXPECT_TRUE(contains(ui.takeMessage().text, "old format"));
    // The window opens by itself when the conversion is done, some time after the command has
    // returned.
    ASSERT_TRUE(ui.waitUntil([] { return !TCon_GetViews().empty(); }));
    EXPECT_THAT(column("Product_Name0"), ::testing::UnorderedElementsAre("Writer", "Sheet"));
}

// Damages the database first and the log second, and expects each message to name the file at
// fault. The rebuild in between has to work, since the second half opens the same database again.
TEST_F(ModuleTest, NamesTheFileThatNeedsARebuild) {
    const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
    run("PC2", "BOB", "editor.exe");
    // A console whose engine keeps no pre-images died in mid-change and left its tree damaged.
    const auto damage = [&](const std::string& path, const auto& change) {
        // The change comes first, so that the counter and the root read below are those it left in
        // the header.
        change();
        File file = must(File::open(path, {Access::kReadWrite}));
        ByteReader header(must(readFile(path)));
        const auto counter = header.seek(194).read<std::uint32_t>();
        const auto root = header.seek(206).read<std::int32_t>();
        // Overwrites the 1024 bytes of the tree's root. A root of 3, for example, lies at 4096 + 3
        // * 1024 = 7168.
        ASSERT_OK(file.writeAt(4096 + std::uint64_t(root) * 1024, Bytes(1024)));
        ASSERT_OK(file.writeAt(194, bytesOf(counter + 1)));
        ASSERT_OK(file.writeAt(4082, bytesOf(std::uint16_t{0x33BD})));
    };
    const auto expectNamed = [&](const std::string& path) {
        EXPECT_TRUE(
            ui.takeMessage().text.ends_with(path + " is damaged. Mend it with \"tamrel db rebuild\"."));
        // Follows the advice in the message, and so also proves that the advice works.
        EXPECT_EQ(runProgram("tamrel", {"db", "rebuild", path}).exitStatus, 0);
    };

    damage(metered.databasePath(), [&] { return LSMLICENSEDELETE(metered.open(), &editor); });
    openList();
    expectNamed(metered.databasePath());
    damage(metered.logPath(), [&] {
        // Session, log and lock all end with this lambda, so the log is closed again before
        // damage() writes into it.
        const DbSession session;
        Database log;
        bool written = openUsageLog(log, session, metered.logPath());
        const FileLock lock(log);
        for (int row = 0; row < 20; ++row) written &= vellsl::appendLogRecord(log, {});
        return written;
    });
    // The list needs only the database and opens normally; the damaged log is met when a licence
    // is added.
    openList();
    document().click(kAdd);
    expectNamed(metered.logPath());
    EXPECT_TRUE(metered.open().isOpen());
}

class SettingsTest : public ModuleTest {
protected:
    // The script is handed over before the menu command, because the dialog runs inside
    // chooseMenu(). A script has to close the sheet itself; after that the saved configuration can
    // be read.
    void configure(UiDriver::Script script) {
        ui.expectDialog("Metering", std::move(script));
        frame().chooseMenu(console.commandOf("License &Metering..."));
    }
};

// Edits made on four pages must all survive the page changes and be stored by the single OK at the
// end.
TEST_F(SettingsTest, OneSaveKeepsTheEditsOfEveryPage) {
    // A suspension left in the file must be gone after the save, although no page of the sheet is
    // used to change it.
    metered.configure([](METER_CONFIG& config) { config.suspensionMinute = 7; });
    metered.add("Editor", 1, kChecked);
    configure([&](WindowDriver sheet) {
        look(sheet, "config-general");
        sheet.type(kLogSizeSpin, "1024");
        sheet.check(kLimitLogBox, false);
        // Without a limit the size cannot be edited, but the 1024 typed before is still saved
        // along with the cleared limit.
        EXPECT_FALSE(sheet.isEnabled(kLogSizeSpin));
        sheet.selectTab("Messages");
        look(sheet, "config-messages");
        sheet.type(kAllInUseEdit, "Sp\xE4ter");
        sheet.selectTab("Advanced");
        look(sheet, "config-advanced");
        sheet.check(kDiagnosisBox);
        // The two boxes exclude each other: ticking either one clears the other, so the one ticked
        // last stays.
        sheet.check(kReadOnceBox);
        EXPECT_FALSE(sheet.isChecked(kDiagnosisBox));
        sheet.check(kDiagnosisBox);
        EXPECT_FALSE(sheet.isChecked(kReadOnceBox));
        sheet.click(kRefreshCacheButton);
        EXPECT_EQ(ui.takeMessage().text, "Cache has been refreshed.");
        sheet.selectTab("Summary");
        sheet.select(kFrequencyCombo, "Monthly");
        // The date follows the choice at once: a monthly summary falls on the first of a month, at
        // midnight.
        EXPECT_EQ(sheet.text(kNextSummaryText), "08/01/96 12:00:00AM");
        look(sheet, "config-summary");
        sheet.click(IDOK);
    });
    const METER_CONFIG config = savedConfig();
    EXPECT_EQ(config.maxLogKilobytes, 1024);
    EXPECT_EQ(config.limitLogSize, 0);
    // The window's text is ANSI and the saved text OEM, so the same letter is typed as 0xE4 and
    // stored as 0x84.
    EXPECT_EQ(config.allInUseMessage.str(), "Sp\x84ter");
    EXPECT_EQ(config.diagnosis, 1);
    EXPECT_EQ(config.summaryFrequency, 3);
    EXPECT_EQ(config.suspensionMinute, kMeteringNotSuspended);
    EXPECT_EQ(cachedLicenses(), 1u);
}

// The first site has one licence and the other has two, so the size of the cache shows which
// database it was filled from.
TEST_F(SettingsTest, TheCacheFollowsADatabaseInAnotherDirectory) {
    metered.add("Editor", 1, kChecked);
    metered.configure();
    const MeteredSite other("C:\\TEMP");
    other.add("Mail", 1, kChecked);
    other.add("Sheet", 1, kChecked);
    configure([&](WindowDriver sheet) {
        ui.chooseFile(other.databasePath());
        // F4 in the edit field opens the file dialog, for which the answer was set on the line
        // before.
        sheet.control(kDatabaseEdit).press(VK_F4);
        sheet.click(IDOK);
    });
    EXPECT_EQ(savedConfig().databasePath.str(), "c:\\temp\\tadmin.lic");
    EXPECT_EQ(cachedLicenses(), 2u);
    // This licence goes straight into the database, not through the console. Opening a document on
    // that database must bring the cache up to date.
    other.add("Slides", 1, kChecked);
    send(TNL_CMD_OPENDOCUMENT, 0, other.databasePath().c_str());
    EXPECT_EQ(cachedLicenses(), 3u);
}

TEST_F(SettingsTest, DeadWorkstationsCannotBeDetectedOnEveryNetwork) {
    metered.configure();
    // The file has to be there before the sheet opens, because the box is expected to be disabled
    // from the start. The saved setting must then be off as well.
    ASSERT_OK(writeFile(Site::networkFilePath(), "[Network]\nUnsupported=14\n"));
    configure([](WindowDriver sheet) {
        sheet.selectTab("Advanced");
        EXPECT_FALSE(sheet.isEnabled(kDeadWorkstationBox));
        sheet.click(IDOK);
    });
    EXPECT_EQ(savedConfig().deadWorkstationDetection, 0);
}

TEST_F(SettingsTest, AFailedSaveKeepsTheSheetOpen) {
    // A directory of the same name stands where the configuration file should go, so the file
    // cannot be written.
    ASSERT_OK(createDirectory(metered.configPath()));
    configure([&](WindowDriver sheet) {
        sheet.click(IDOK);
        EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to save configuration file."));
        // This click works only if the failed OK has left the sheet open.
        sheet.click(IDCANCEL);
    });
}

}  // namespace
}  // namespace tamrel::tmet
