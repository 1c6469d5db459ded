/*
 * Follows a site's password from the sheet where it is set to the prompt at the next start, and
 * checks how admission reacts to the state of the site database. The tests call admitUser() as the
 * program's start would, and the first needs enterSite() before it so that the new site is the one
 * examined.
 */
#include "../../sites_tool.h"

#include "base/file_system.h"
#include "base/site.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "velgui/tree.h"
#include "window_testing/driver.h"

namespace tamrel::console {
namespace {

// The two names without a value continue from 128, so kPassword is 129 and kConfirmation 130.
enum { kSiteTree = 125, kOk = 127, kRequirePassword = 128, kPassword, kConfirmation, kDataPath = 105 };

using Sites = SiteTest;

TEST_F(Sites, APasswordGivenToTheSampleSiteIsAskedForAtTheNextStart) {
    const HostPath root = site.folder() / "sample";
    ASSERT_EQ(runProgram("tamrel-site", {"create", root.native, "--id", "LON", "--sample"}).exitStatus, 0);
    enterSite(root);
    UiDriver ui;
    EXPECT_TRUE(admitUser().ok());

    std::vector<std::unique_ptr<ConsoleTool>> tools;
    tools.push_back(std::make_unique<SitesTool>());
    const ConsoleFrame console({}, std::move(tools));
    ui.expectDialog("TEF Site List", [](WindowDriver sheet) {
        EXPECT_EQ(TreeControl(sheet.item(kSiteTree)).keys(), (std::vector<std::string>{"LON", "CHI", "PAR"}));
        EXPECT_EQ(sheet.text(kDataPath), "\\\\FSLON\\ADMIN\\data");
        sheet.selectTab("Security");
        sheet.check(kRequirePassword);
        sheet.type(kPassword, "secret");
        sheet.type(kConfirmation, "secret");
        sheet.click(kOk);
    });
    WindowDriver(console.handle()).chooseMenu(console.commandOf("&Sites..."));

    // The wrong guess leaves the dialog open, so that round needs Cancel to end it; the right
    // password closes it with OK alone.
    for (const bool knowsIt : {false, true}) {
        ui.expectDialog("Tamrel Administrator", [&](WindowDriver dialog) {
            dialog.type(kPasswordEdit, knowsIt ? "secret" : "guess");
            dialog.screenshot("console-password");
            dialog.click(IDOK);
            if (!knowsIt) dialog.click(IDCANCEL);
        });
        EXPECT_EQ(admitUser().ok(), knowsIt);
    }
    EXPECT_EQ(ui.takeMessage().text, "The password is not correct.");
}

TEST_F(Sites, AMissingSiteDatabaseAdmitsTheUserAndAnUnreadableOneDoesNot) {
    EXPECT_TRUE(admitUser().ok());
    ASSERT_OK(writeFile("S:\\data\\TADMIN.SIT", "damaged"));
    EXPECT_TRUE(contains(admitUser().message(), "TADMIN.SIT"));
    // Here the data folder itself cannot be reached, which must refuse the user, unlike a
    // reachable folder without a database.
    ASSERT_OK(TCon_WriteProfileString("Data", "DefDataDir", "S:\\unmounted"));
    EXPECT_FALSE(admitUser().ok());
}

}  // namespace
}  // namespace tamrel::console
