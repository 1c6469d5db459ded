/*
 * Tests the module's outer face: the commands a console or another program sends, the creation and
 * opening of database files, and the exported functions for reading and saving records. Many
 * checks look at raw bytes of the files or at whether a file can be opened exclusively, so they do
 * not depend on the code that wrote it. Messages are taken from the queue in the order they were
 * shown, and a test that skips some has to empty the queue before the next check.
 */
#include "../workstation_databases.h"
#include "inventory_test.h"
#include "tefdb/table.h"

namespace tamrel::tinv {
namespace {

/// Reads no more than that, as the databases may be open, and their lock areas are kept from other opens.
std::string textAt(const char* path, std::size_t offset, std::size_t length) {
    Bytes bytes(length);
    must(must(File::open(path)).readExactlyAt(offset, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(InventoryTest, LoadingSetsTheSiteUp) {
    char text[kTnlClassNameSize];
    EXPECT_EQ(command(8), 200);
    EXPECT_EQ(command(55), 0x200);
    EXPECT_EQ(command(16, 0, toParam(text)), 11);
    EXPECT_STREQ(text, "LAN &Inventory...");
    // Codes the module does not know are answered with 0 and must do no harm.
    for (const int unknown : {0, 14, 21, 26, 35, 52, 56, 3061}) EXPECT_EQ(command(unknown), 0);

    const std::string fields = TCon_GetProgramDir() + "\\INVENTRY.FLD";
    EXPECT_EQ(must(fileInfo(fields)).size, 1408U);
    EXPECT_EQ(textAt(fields.c_str(), 128, 4), "TFLD");
    EXPECT_EQ(textAt(kDefault, 188, 4), "SCHM");
    const InfoRecord info = Inspected().store.info.row;
    EXPECT_EQ(info.workstationCount + info.changeCount, 0U);
    EXPECT_EQ(info.labels[0].str() + info.labels[4].str(), "Custom Field #1Custom Field #5");
    EXPECT_FALSE(HARDINVFIRSTIME(0));
}

TEST_F(InventoryTest, AnotherProgramIsToldWhenItsWindowIsOpen) {
    const UINT complete = RegisterWindowMessage("Test:Complete");
    int told = 0;
    // Counts the message and returns nullopt, so the console still handles it as usual.
    SubclassWindow(console.handle(), [&told, complete](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == complete) ++told;
        return std::nullopt;
    });
    const auto opened = static_cast<HWND>(command(6, complete));
    // The notice may still be waiting in the queue, so the messages are worked off before it is
    // counted.
    ui.settle();
    EXPECT_EQ(GetWindowText(opened), "LAN Inventory - TADMIN.INV");
    EXPECT_FALSE(IsWindowVisible(opened));
    EXPECT_EQ(told, 1);
}

TEST_F(InventoryTest, ANewDatabaseReplacesAFileOnlyWhenAllowed) {
    must(writeFile(kOther, std::string(4096, 'x')));
    command(TNL_CMD_OPENDOCUMENT, 0, toParam(kOther));
    EXPECT_TRUE(contains(ui.takeMessage().text, "not a database of this kind"));  // no database, so not old
    ui.answer(IDNO);
    command(TNL_CMD_CREATEDOCUMENT, 0, toParam(kOther));
    EXPECT_EQ(ui.takeMessage().text, "The file C:\\OTHER.INV already exists.\rDo you wish to replace it?");
    // After No the old contents are untouched, and no window has opened.
    EXPECT_EQ(textAt(kOther, 0, 2), "xx");
    EXPECT_EQ(window(), 0);

    ui.answer(IDYES);
    command(TNL_CMD_CREATEDOCUMENT, 0, toParam(kOther));
    EXPECT_EQ(GetWindowText(window()), "LAN Inventory - OTHER.INV");
    // Drops whatever creating the database has reported, so that the next message taken is the one
    // about the missing directory.
    ui.takeMessages();
    command(TNL_CMD_CREATEDOCUMENT, 0, toParam("C:\\NOWHERE\\X.INV"));
    EXPECT_TRUE(
        contains(ui.takeMessage().text, "Unable to create the LAN Inventory Database\r\rC:\\NOWHERE"));
}

TEST_F(InventoryTest, ADatabaseOfAnotherKindGetsNoWindow) {
    // A valid database, but with the table of found applications instead of the inventory's. The
    // message differs from the one for a file that is no database at all.
    ASSERT_EQ(tdb::Database(kOther).create({kAppsFound}), kTdbOk);
    command(TNL_CMD_OPENDOCUMENT, 0, toParam(kOther));
    EXPECT_TRUE(contains(ui.takeMessage().text, "of another kind"));
    EXPECT_EQ(window(), 0);
}

TEST_F(InventoryTest, OpensAreCountedUntilAnotherPathIsOpened) {
    // Opening with all sharing denied fails while anybody has the file open. It fails for a
    // missing file as well, so a false result also proves that the file exists.
    const auto isInUse = [](const char* path) { return !File::open(path, {.deny = Deny::kAll}).ok(); };
    ASSERT_EQ(INVOPEN(kDefault) + INVOPEN(kDefault), kInvOk);
    INVCLOSE();
    EXPECT_TRUE(isInUse(kDefault));
    // One open of the default database is still counted here. Opening another path gives it up all
    // the same and starts a new count.
    EXPECT_EQ(INVOPENEX(kOther, true), kInvOk);
    EXPECT_FALSE(isInUse(kDefault));
    INVCLOSE();
    // One close more than there were opens, which must be harmless.
    INVCLOSE();
    EXPECT_FALSE(isInUse(kOther));
    EXPECT_EQ(INVOPEN("C:\\NONE.INV"), kInvFailed);
    EXPECT_EQ(ui.takeMessage().text, "Unable to open the LAN Inventory Database");
}

TEST_F(InventoryTest, AListIsReadInPartsAndSavedWithTheFlagsRestored) {
    addSamples(kDefault, 1);
    Inspected file;
    ASSERT_TRUE(file.store.workstations.first());
    const DbRecordNumber position = file.database.current();
    ItemList list;
    EXPECT_TRUE(INVGETBLOBEX(file.database, position, &list, kMainPart, nullptr));
    EXPECT_EQ(keyOf(list), sampleKey(0));
    EXPECT_TRUE(list.withTags(63, 199).empty());
    // Returns false and fills the list nonetheless. The list is replaced rather than extended: it
    // held the main part before and now has nothing outside tags 63 to 199.
    EXPECT_FALSE(INVGETBLOBEX(file.database, position, &list, kSecondPart | kThirdPart, nullptr));
    EXPECT_TRUE(!list.empty() && list == list.withTags(63, 199));
    EXPECT_EQ(file.database.current(), position);
    TDBREPLICATE stamp;
    EXPECT_TRUE(INVGETREPLICATIONINFO(kDefault, position, &stamp));
    EXPECT_EQ(stamp.status, kTdbStampPresent);

    INVSETOPENFLAGS(0, 0, kInvRawStamps);
    ASSERT_TRUE(INVGETBLOB(kDefault, position, &list));
    list.set(199, 0, asBytes("new"));
    EXPECT_TRUE(INV_SAVEENTRY(&list, kDefault));
    EXPECT_EQ(INVSETOPENFLAGS(0, 0, kInvManagedStamps), 0x04E0);
    // Reads the record through the other connection, so the saved file is compared and not a copy
    // in memory.
    EXPECT_EQ(file.store.itemsAt(position)->withTags(1, 999), list.withTags(1, 999));
}

TEST_F(InventoryTest, BothDatabasesAreCreatedOnlyOnRequest) {
    std::unique_ptr<WorkstationDatabases> both;
    // Without the request to create, missing files are an error and the pointer stays empty.
    EXPECT_EQ(OpenWorkstationDatabases(kOther, false, both), DatabasesStatus::kNotOpened);
    EXPECT_FALSE(both);
    EXPECT_EQ(OpenWorkstationDatabases(kOther, true, both), DatabasesStatus::kOk);
    // The application database is created beside the inventory, in the same directory.
    EXPECT_EQ(textAt("C:\\APPLICAT.DAT", 188, 4), "TAPP");
}

}  // namespace
}  // namespace tamrel::tinv
