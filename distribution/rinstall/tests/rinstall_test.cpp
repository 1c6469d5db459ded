#include "rinstall/rinstall.h"

#include "../status_dialog.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "tefsite/tefsite.h"
#include "testing/test.h"
#include "velnet/connection.h"
#include "window_testing/driver.h"

namespace tamrel::rinstall {
namespace {

constexpr const char* kControlFile = "C:\\TEMP\\onesite.inf";
constexpr const char* kLog = "C:\\TEMP\\REMOTE.LOG";
constexpr const char* kDataPath = "\\\\SERVER\\VOL\\ADMIN\\SITEDATA";
constexpr const char* kStart = "   Installation program is starting.\r\n";
constexpr const char* kAbort = "   Error! Installation program aborted.\r\n";

class RemoteInstallTest : public SiteTest {
protected:
    RemoteInstallTest() {
        site.addShare("\\\\SERVER\\VOL");
        must(createDirectory("\\\\SERVER\\VOL\\ADMIN"));
        must(writeSetting(Site::networkFilePath(), "Server SERVER", "Users", "ADMIN"));
        EXPECT_EQ(list.CREATE(Site::dataDirectory()), kSiteOk);
        SubclassWindow(wizard, [this](const MSG& message) -> std::optional<LRESULT> {
            if (message.message == RegisterWindowMessage("VIWContinueInstall")) ++continues;
            if (message.message == WM_COMMAND) commands.push_back(message.wParam);
            return std::nullopt;
        });
        reset();
    }

    void reset() {
        saveSite(kDataPath);
        must(writeFile(kLog, ""));
        must(writeFile(
            kControlFile,
            formatText("[Install]\nLogFile=%s\nProduct=TAN20\nTotalSites=3\nSiteIndex=1\nHandle=%X\n"
                       "[Directories]\nConsoleDir=S:\\console\nAgentsDir=S:\\agents\nDataDir=S:\\data\n"
                       "[RemoteSite]\nSiteName=ZRH\nLoginScript=F:\\LOGIN.DAT\n",
                       kLog, wizard)));
        state = {};
        state.controlDirectory.assignCut("C:\\TEMP");
    }

    void saveSite(std::string_view path, std::string_view user = "ADMIN",
                  std::size_t loginSize = sizeof(DirectLogin)) {
        SITE_STRUCT record = TCSITE().GET();
        record.Site_ID.assignCut("ZRH");
        record.Site_Name.assignCut(ansiToOem("Z\xFCrich"));
        EXPECT_TRUE(record.setDataPath(path));
        EXPECT_EQ(list.SAVESITERECORD(record), kSiteOk);
        DirectLogin login;
        login.userName.assignCut(user);
        PWED(login.password.chars, sizeof login.password, 1);
        FTL_SITE_CONFIG config{.SiteCfg_ExtraData = toBytes(bytesOf(login).first(loginSize))};
        EXPECT_EQ(list.SAVESITECONNECTCONFIG("ZRH", kDirectMethod, config), kSiteOk);
    }

    static void setControl(const char* section, const char* key, const char* value) {
        must(writeSetting(kControlFile, section, key, value));
    }

    int call(WizardHook* hook) {
        const int answer = hook(wizard, 0, 0, &state);
        ui.settle();
        return answer;
    }

    UiDriver ui;
    const HWND wizard = CreateWindow({});
    TCSITELIST list;
    WizardState state;
    int continues = 0;
    std::vector<WPARAM> commands;
};

TEST_F(RemoteInstallTest, InstallsASiteOnAnotherServer) {
    ASSERT_EQ(call(REMREADWANSETUPALLFILE), 1);
    EXPECT_EQ(state.consoleDirectory.str(), "F:\\console");
    EXPECT_EQ(state.dataDirectory.str(), "F:\\SITEDATA");

    call(REMDISPLAYINSTALLSTATUS);
    const WindowDriver status = ui.window("Remote Installation");
    EXPECT_EQ(status.text(kSiteNameValue), "Z\xFCrich");
    EXPECT_EQ(status.text(kCompletedValue), "0");
    EXPECT_EQ(status.text(kRemainingValue), "3");
    const Rect place = GetWindowRect(status.handle());
    EXPECT_NEAR(place.left + place.right, GetSystemMetrics(SM_CXSCREEN), 8);
    status.screenshot("wan-status");

    for (WizardHook* hook : {REMCOPYSITEDB, REMMODIFYTADMINCFG, REMSILENTFINDLOGINSCRIPT})
        EXPECT_EQ(call(hook), 1);
    EXPECT_EQ(commands, (std::vector<WPARAM>{505, 506}));
    EXPECT_TRUE(state.isLoginScriptChosen && state.loginScript == "F:\\LOGIN.DAT");
    char console[260], agents[260], data[260];
    ASSERT_EQ(REMMODIFYPATH(console, agents, data), 1);
    EXPECT_STREQ(agents, "\\\\SERVER\\VOL\\ADMIN\\agents");

    state.hasSucceeded = true;
    call(REMTELLINSTALLWEAREDONE);
    call(REMSILENTEXITHOOKPROC);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(status.isOpen());
    EXPECT_EQ(NETGETCONNECTIONSTATE("SERVER"), kNetNotLoggedIn);
    EXPECT_EQ(must(readTextFile(kLog)),
              kStart + std::string("   Installation program completed successfully.\r\n"));

    const std::string settings = console + std::string("\\tadmin.cfg");
    EXPECT_EQ(readSetting(settings, "Console", "SiteID"), "ZRH");
    EXPECT_EQ(readSetting(settings, "Console", "SiteName"), "Z\xFCrich");
    EXPECT_EQ(readSetting(settings, "Journal", "JrnlFldPath"),
              "\\\\SERVER\\VOL\\ADMIN\\console\\journal.fld");
    EXPECT_EQ(readSetting(agents + std::string("\\tadmin.dat"), "Options", "SITEID"), "ZRH");
    TCSITELIST copy;
    ASSERT_EQ(copy.OPEN(kDataPath), kSiteOk);
    EXPECT_EQ(copy.GETSITERECORD("ZRH", nullptr), kSiteOk);
}

TEST_F(RemoteInstallTest, AFailedBeginningIsLoggedUndoneAndLetsTheWizardGoOn) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { setControl("Directories", "DataDir", ""); }, "Invalid control file (onesite.inf)."},
        {[] { setControl("Directories", "DataDir", "C:\\TEMP"); },
         "Could not open site database (tadmin.sit)."},
        {[] { setControl("RemoteSite", "SiteName", "XXX"); }, "Could not locate record in site database."},
        {[&] { saveSite(kDataPath, "ADMIN", 133); },
         "Could not locate file transfer information for this site."},
        {[&] { saveSite("NOWHERE"); }, "Invalid server name."},
        {[&] { saveSite(kDataPath, "GUEST"); }, "Installation program could not logon to remote site."},
        {[&] { saveSite("\\\\SERVER\\VOL\\NO\\DATA"); }, "Could not establish connection."},
    };
    for (const auto& [spoil, error] : cases) {
        reset();
        spoil();
        EXPECT_EQ(call(REMREADWANSETUPALLFILE), 0) << error;
        EXPECT_EQ(must(readTextFile(kLog)), formatText("%s   Error! %s\r\n%s", kStart, error, kAbort));
        EXPECT_EQ(NETGETCONNECTIONSTATE("SERVER"), kNetNotLoggedIn) << error;
        call(REMTELLINSTALLWEAREDONE);
        EXPECT_EQ(std::exchange(continues, 0), 1) << error;
    }
    EXPECT_TRUE(must(listDirectory("\\\\SERVER\\VOL\\ADMIN")).empty());
}

TEST_F(RemoteInstallTest, TheUsersOwnLoginOutlastsTheInstallation) {
    ASSERT_EQ(Net_LoginToNetwork("ADMIN", "", "SERVER"), kNetOk);
    ASSERT_EQ(call(REMREADWANSETUPALLFILE), 1);
    call(REMTELLINSTALLWEAREDONE);
    EXPECT_FALSE(findDrive('F'));
    EXPECT_EQ(NETGETCONNECTIONSTATE("SERVER"), kNetLoggedIn);
}

TEST_F(RemoteInstallTest, FailedWritesOnADrivePathAnswerZero) {
    saveSite("C:\\ADMIN");
    must(writeFile("C:\\agents", "in the way"));
    EXPECT_EQ(call(REMREADWANSETUPALLFILE), 0);
    must(deleteFile("C:\\agents"));
    ASSERT_EQ(call(REMREADWANSETUPALLFILE), 1);
    EXPECT_EQ(state.dataDirectory.str(), "C:\\ADMIN");

    must(createDirectory("C:\\agents\\tadmin.dat"));
    must(createDirectory("C:\\ADMIN\\tadmin.sit"));
    EXPECT_EQ(call(REMMODIFYTADMINCFG), 0);
    EXPECT_EQ(call(REMCOPYSITEDB), 0);
    EXPECT_TRUE(
        contains(must(readTextFile(kLog)), "   Error! Error copying Site Database (TADMIN.SIT).\r\n"));
}

}  // namespace
}  // namespace tamrel::rinstall
