#include "base/file_system.h"
#include "metering_testing/metered_site.h"
#include "tablewnd/table_window.h"
#include "testing/test.h"
#include "vellsl/tables.h"
#include "window/window.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

class ManagementTest : public SiteTest {
protected:
    void startAs(const std::string& user, const std::string& program) {
        site.enterWorkstation("PC-" + user, user);
        ASSERT_EQ(metering.request(program).status, kLsSuccess);
    }

    MeteredSite metering;
};

TEST_F(ManagementTest, APairOpensByEitherFileOrItsDirectory) {
    ASSERT_OK(deleteFile(metering.logPath()));
    for (const std::string& path : {Site::dataDirectory(), metering.databasePath(), metering.logPath()})
        EXPECT_TRUE(LsmFiles(path).isOpen()) << path;
    EXPECT_EQ(LsmFiles("S:\\TADMIN.INV").status(), kLsSystemUnavailable);
    EXPECT_EQ(LsmFiles("C:\\TADMIN.LIC").status(), kLsSystemUnavailable);
    EXPECT_EQ(LSMCREATE("C:\\NEW"), kLsSystemUnavailable);
    EXPECT_EQ(LSMCREATE("C:\\NEW.TXT"), kLsSystemFailure);
    EXPECT_EQ(LSMCREATE(metering.databasePath().c_str()), kLsSystemFailure);

    LSMHANDLE handle = 0;
    ASSERT_EQ(LSMOPEN(metering.databasePath().c_str(), &handle), kLsSuccess);
    EXPECT_FALSE(deleteFile(metering.databasePath()).ok());
    EXPECT_EQ(LSMLICENSEFINDFIRST(handle, nullptr), kLsNoMoreRecords);
    EXPECT_EQ(LSMCLOSE(handle), kLsSuccess);
    EXPECT_EQ(LSMCLOSE(handle), kLsSystemFailure);
    EXPECT_EQ(LSMLICENSEFINDFIRST(handle, nullptr), kLsBadArgument);
}

TEST_F(ManagementTest, AddingDerivesTheColumnsAndReadingConvertsTheTexts) {
    const LICENSE_REC added = metering.add("Caf\x82", 1, 0x0005);
    const LsmFiles files = metering.open();
    LICENSE_REC read{{.id = added.id}};
    ASSERT_EQ(LSMLICENSEREAD(files, kLsmByLicenseId, &read), kLsSuccess);
    EXPECT_TRUE(read.id.view().starts_with("ABC"));
    EXPECT_EQ(read.product, "Caf\xE9");
    EXPECT_EQ(read.address, added.address);
    EXPECT_EQ((std::vector<int>{read.autobuild, read.enforce, read.logUsage, read.allowReservations}),
              (std::vector{1, 0, 1, 0}));

    metering.add("CAF\x82", 1, 0);
    EXPECT_EQ(LSMFINDLICENSE(files, "Acme", "CAF\xE9", "1.0", &read), kLsSuccess);
    EXPECT_EQ(LSMFINDLICENSE(files, "Acme", "Caf\xE9", "2.0", &read), kLsSystemUnavailable);
    ASSERT_EQ(LSMFINDLICENSEBYFILENAME(files, "c:\\any\\caf\x82.exe", &read), kLsSuccess);
    EXPECT_EQ(read.product, "Caf\x82");
    EXPECT_EQ(LSMLICENSEREAD(files, kLsmCurrentRecord, &read), kLsSuccess);
    EXPECT_EQ(LSMLICENSEREAD(files, 9999, &read), kLsSystemFailure);
}

TEST_F(ManagementTest, ModifyingKeepsWhatOthersHaveChangedMeanwhile) {
    LICENSE_REC stale = metering.add("Editor", 5, kLicenseAutobuild, LicensePolicy::kPerUser);
    for (const char* user : {"ANN", "BEN", "CAT"}) startAs(user, "EDITOR.EXE");
    metering.addToSuite(metering.add("Office", 1, 0, LicensePolicy::kSuite), stale);

    stale.flags = kLicenseEnforced;
    ASSERT_EQ(LSMLICENSEMODIFY(metering.open(), &stale), kLsSuccess);
    EXPECT_EQ(stale.inUse, 3);
    const LICENSE_REC stored = metering.stored(stale);
    EXPECT_EQ(stored.inUse, 3);
    EXPECT_EQ(stored.authorizationCount, 3);
    EXPECT_EQ(stored.flags, kLicenseEnforced | kLicenseInSuite);
    EXPECT_EQ(stored.enforce, 1);

    AUTH_REC entry = metering.authorizations(stale)[0];
    EXPECT_EQ(LSMAUTHDELETE(metering.open(), &entry), kLsSuccess);
    EXPECT_EQ(metering.stored(stale).authorizationCount, 2);
    EXPECT_EQ(LSMAUTHADD(metering.open(), &stale, &entry), kLsSuccess);
    EXPECT_EQ(entry.identification, stale.id.str() + "0001ANN");
    EXPECT_EQ(LSMAUTHADD(metering.open(), &stale, &entry), kLsSystemFailure);
}

TEST_F(ManagementTest, ResettingRecounts) {
    LICENSE_REC editor = MeteredSite::describe("Editor", 9, 0);
    editor.inUse = 4;
    editor = metering.add(editor);
    startAs("ANN", "EDITOR.EXE");
    const LsmFiles files = metering.open();
    EXPECT_EQ(LSMLICENSERESYNC(files, editor.address), kLsSuccess);
    EXPECT_EQ(metering.inUse(editor), 1);

    metering.modify(editor, [](LICENSE_REC& license) { license.version.assignCut("2.0"); });
    CONTEXT_REC context;
    ASSERT_EQ(LSMCONTEXTREAD(files, metering.contexts(editor)[0].address, &context), kLsSuccess);
    EXPECT_EQ(context.version, "2.0");
    EXPECT_EQ(LSMCONTEXTDELETE(files, &context), kLsSuccess);
    EXPECT_EQ(LSMCONTEXTDELETE(files, &context), kLsNoMoreRecords);
    EXPECT_EQ(LSMLICENSERESYNC(files, editor.address), kLsSystemFailure);
}

TEST_F(ManagementTest, AComponentIsMarkedUntilItsLastRowGoes) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseSuiteFirst);
    const LICENSE_REC office = metering.add("Office", 1, 0, LicensePolicy::kSuite);
    const LICENSE_REC works = metering.add("Works", 1, 0, LicensePolicy::kSuite);
    const SUITE_REC row = metering.addToSuite(office, editor);
    metering.addToSuite(works, editor);
    EXPECT_EQ(metering.components(office).at(0).product, "Editor");

    EXPECT_EQ(LSMSUITEDELETE(metering.open(), &row), kLsSuccess);
    EXPECT_EQ(metering.stored(editor).flags, kLicenseInSuite | kLicenseSuiteFirst);
    EXPECT_EQ(LSMLICENSEDELETE(metering.open(), &works), kLsSuccess);
    EXPECT_EQ(metering.stored(editor).flags, 0);
    SUITE_REC toNothing{{.componentId = works.id}};
    EXPECT_EQ(LSMSUITEADD(metering.open(), &office, &toNothing), kLsSystemFailure);
}

TEST_F(ManagementTest, ALicenceTakesOnlyItsOwnSideRecordsWithIt) {
    const LICENSE_REC editor = metering.add("Editor", 5, 0), sheet = metering.add("Sheet", 5, 0);
    const LICENSE_REC office = metering.add("Office", 1, 0, LicensePolicy::kSuite);
    for (const LICENSE_REC& license : {editor, sheet}) {
        metering.addToSuite(office, license);
        for (const char* user : {"ANN", "BEN"}) startAs(user, license.fileName.str());
    }
    EXPECT_EQ(LSMLICENSEDELETE(metering.open(), &editor), kLsSuccess);
    EXPECT_EQ(metering.contexts(editor).size() + metering.authorizations(editor).size(), 0U);
    EXPECT_EQ(metering.contexts(sheet).size() + metering.authorizations(sheet).size(), 3U);
    EXPECT_EQ(metering.components(office).size(), 1U);
    EXPECT_EQ(LSMLICENSEDELETE(metering.open(), &editor), kLsSystemFailure);
}

TEST_F(ManagementTest, ACacheEntrySumsItsNameAsWords) {
    const LICENSE_REC license = metering.add("a", 1, 0);
    ItemList cache;
    ASSERT_EQ(LSMCACHECREATEBLOB(metering.open(), &cache), kLsSuccess);
    LicenseCacheEntry entry;
    ASSERT_TRUE(cache.get(kLicenseCacheTag, 0, writableBytesOf(entry)));
    EXPECT_EQ(entry.checksum, 0x2E41 + 0x5845 + 0x45);  // "A." "EX" "E"
    EXPECT_EQ(entry.licenseAddress, license.address);
}

TEST_F(ManagementTest, TheLogIsListedByLicenceInBothDirections) {
    const LICENSE_REC editor = metering.add("Editor", 5, kLicenseLogged);
    metering.add("Sheet", 5, kLicenseLogged);
    for (const char* user : {"ANN", "BEN"})
        for (const char* program : {"EDITOR.EXE", "SHEET.EXE"}) startAs(user, program);

    const LsmFiles files = metering.open();
    LOG_REC entry;
    std::uint32_t count = 0;
    for (const bool backwards : {false, true}) {
        std::string users;
        for (LsStatus status = LSMLOGENTRYFINDFIRST(files, &editor, backwards, &entry, &count);
             status == kLsSuccess; status = LSMLOGENTRYFINDNEXT(files, &editor, backwards, &entry))
            users += entry.userName;
        EXPECT_EQ(users, backwards ? "BENANN" : "ANNBEN");
    }
    EXPECT_EQ(count, 4U);
    EXPECT_EQ(LSMLOGENTRYDELETE(files, &entry), kLsSuccess);
    EXPECT_EQ(LSMLOGENTRYDELETE(files, &entry), kLsNoMoreRecords);
    EXPECT_EQ(metering.log().size(), 3U);
}

TEST_F(ManagementTest, WindowsNameTheFilesAndTheCurrentRecord) {
    metering.add("Editor", 5, kLicenseLogged);
    for (const char* user : {"ANN", "BEN"}) startAs(user, "EDITOR.EXE");
    UiDriver ui;
    const HWND frame = CreateWindow({});
    const HWND table = Gui_TableWndCreate(frame, 1);
    EXPECT_EQ(LsmFiles(frame, "Path").status(), kLsSystemUnavailable);
    const std::string path = metering.logPath();
    SetProp(frame, "Path", toParam(path.c_str()));
    const LsmFiles files(frame, "Path");

    LOG_REC entry;
    EXPECT_EQ(LSMLOGGETCURRTBLENTRY(table, files, &entry), kLsSystemUnavailable);
    ASSERT_OK(Gui_TableWndFill(table, {.database = path, .table = kLogTable.head.name}));
    TableWindow(table).select({1, 1});
    EXPECT_EQ(LSMLOGGETCURRTBLENTRY(table, files, &entry), kLsSuccess);
    EXPECT_EQ(entry.userName, "BEN");
    DestroyWindow(frame);
}

}  // namespace
}  // namespace tamrel
