/*
 * Runs the method's commands against a test site with a share on the server FAR. One test follows
 * a configuration from its defaults through the dialog to login and logout; the other checks that
 * a login made beforehand survives a disconnect.
 */
#include "base/ini_file.h"
#include "base/site.h"
#include "tefftl/methods.h"
#include "testing/test.h"
#include "velnet/connection.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

class DirectMethod : public SiteTest {
protected:
    DirectMethod() {
        site.addShare("\\\\FAR\\VOL");
        // Makes ADMIN a user of the server. ALICE, the current user in these tests, is not listed,
        // so the default login is refused.
        must(writeSetting(Site::networkFilePath(), "Server FAR", "Users", "ADMIN"));
        config.SiteCfg_ID.assignCut("FAR");
        config.SiteCfg_Path.assignCut("\\\\FAR\\VOL\\data");
    }
    bool run(FtlCommand command) { return Ftl_MethodCommand(0, kDirectMethod, command, config); }

    FTL_SITE_CONFIG config;
};

TEST_F(DirectMethod, LogsInWithTheAccountThatTheUserGave) {
    UiDriver ui;
    const LoadedMethods methods;
    // The extra data is still empty, so no login can be read from it until the defaults are
    // stored.
    EXPECT_FALSE(run(kFtlCheck));
    ASSERT_TRUE(run(kFtlPrepare));
    EXPECT_TRUE(run(kFtlCheck));
    EXPECT_FALSE(run(kFtlConnect)) << "the server does not know ALICE";

    ui.expectDialog("Direct Connection to FAR", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kDirectUserName), "ALICE");
        dialog.type(kDirectUserName, "ADMIN");
        dialog.type(kDirectPassword, "secret");
        dialog.screenshot("direct-connection");
        dialog.click(IDOK);
    });
    ASSERT_TRUE(run(kFtlConfigure));
    EXPECT_FALSE(contains(asText(config.SiteCfg_ExtraData), "secret"));
    auto login = ByteReader(config.SiteCfg_ExtraData).read<DirectLogin>();
    // Inverting the stored bytes a second time gives the typed password back.
    Ftl_ScramblePassword(login.password.chars);
    EXPECT_EQ(login.password.view(), "secret");

    EXPECT_TRUE(run(kFtlConnect));
    EXPECT_EQ(NETGETCONNECTIONSTATE("FAR"), kNetLoggedIn);
    EXPECT_TRUE(run(kFtlDisconnect));
    EXPECT_EQ(NETGETCONNECTIONSTATE("FAR"), kNetNotLoggedIn);
}

TEST_F(DirectMethod, LeavesTheUsersOwnLoginAlone) {
    const LoadedMethods methods;
    // This login bypasses the method, which therefore does not count it as its own.
    ASSERT_EQ(Net_LoginToNetwork("ADMIN", "", "FAR"), kNetOk);
    EXPECT_TRUE(run(kFtlConnect));
    EXPECT_TRUE(run(kFtlDisconnect));
    EXPECT_EQ(NETGETCONNECTIONSTATE("FAR"), kNetLoggedIn);
}

}  // namespace
}  // namespace tamrel
