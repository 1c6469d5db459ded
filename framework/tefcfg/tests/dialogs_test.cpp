/*
 * Drives the configuration dialogs by script and checks what they show and what they store. A
 * dialog has to be announced with expectDialog before the click or call that opens it, because its
 * script runs while that call is still in progress. configure wraps the main dialog this way, and
 * the tests announce further dialogs from inside its script. Message texts are collected by the
 * driver and taken afterwards.
 */
#include "tefcfg/dialogs.h"

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/module.h"
#include "configuration_test.h"
#include "velnet/select_objects.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The driver finds controls by number, so these must match the dialog; counting from 101 makes
// kSearch 110.
enum { kModules = 101, kList, kClose, kNew, kModify, kDelete, kAssign, kRename, kSaveAs, kSearch };
enum { kDescription = 201 };
enum { kFind = 300, kNext, kPrevious, kKind, kName, kResult, kBrowse, kIgnoreGroups };

class DialogsTest : public ConfigurationTest {
protected:
    // Sets up one module of each sort: plain.tnl must be left out of the list, clocks.tnl appears
    // as old style, and mail.tnl is the one that configure selects as Mail.
    DialogsTest() {
        const std::string fixtures = must(toDosPath(installationRoot() / "fixtures"));
        must(copyFile(fixtures + "\\plain.mod", "C:\\TEMP\\plain.tnl"));
        must(copyFile(fixtures + "\\old.mod", "C:\\TEMP\\clocks.tnl"));
        must(copyFile(fixtures + "\\new.mod", "C:\\TEMP\\mail.tnl"));
        addModuleDirectory(must(toHostPath("C:\\TEMP")));
    }

    // Clicks kClose itself once the script is done, so a script leaves the main dialog open.
    void configure(const std::function<void(WindowDriver)>& script) {
        ui.expectDialog("Configure Applications", [&](WindowDriver dialog) {
            dialog.select(kModules, "Mail");
            script(dialog);
            dialog.click(kClose);
        });
        TEFAPPCONFIG(0, 1);
    }

    // Presses OK on an empty description first; the dialog has to stay open for the second attempt
    // to work. The texts are captured by value because the script runs after this function has
    // returned.
    void expectDescription(std::string title, std::string offered, std::string typed) {
        ui.expectDialog(std::move(title), [=](WindowDriver dialog) {
            EXPECT_EQ(dialog.text(kDescription), offered);
            dialog.type(kDescription, "");
            dialog.click(IDOK);
            dialog.type(kDescription, typed);
            dialog.screenshot("configuration-description");
            dialog.click(IDOK);
        });
    }

    UiDriver ui;
};

TEST_F(DialogsTest, AnOldStyleModuleCanOnlyBeModified) {
    configure([&](WindowDriver dialog) {
        EXPECT_THAT(dialog.items(kModules), Not(Contains(HasSubstr("PLAIN"))));
        dialog.select(kModules, "Old style configuration: CLOCKS.TNL - [Clocks]");
        EXPECT_FALSE(dialog.isVisible(kNew));
        dialog.screenshot("configure-old-style");
        dialog.click(kModify);
        // The brackets hold the configuration's description, as in "11 [Travel]" in the next test;
        // here there is none to name.
        EXPECT_EQ(ui.takeMessage().text, "11 []");
    });
}

TEST_F(DialogsTest, CreatesRenamesCopiesAndDeletes) {
    // MAILER starts with MAIL but is another application. Its entry must not be listed, so Delete
    // is disabled at first and the list later holds just Office and Travel.
    add("MAILER", "Foreign");
    configure([&](WindowDriver dialog) {
        EXPECT_FALSE(dialog.isEnabled(kDelete));
        expectDescription("Create New Configuration", "", "Draft");
        dialog.click(kNew);
        expectDescription("Rename Configuration", "Draft", "Office");
        dialog.click(kRename);
        // The copy becomes the selected entry, which is why Modify and Delete below act on Travel
        // and not on Office.
        expectDescription("Save As New Configuration", "Office", "Travel");
        dialog.click(kSaveAs);
        EXPECT_THAT(dialog.items(kList), ElementsAre("Office", "Travel"));
        dialog.screenshot("configure");
        dialog.click(kModify);
        EXPECT_EQ(ui.takeMessage().text, "11 [Travel]");

        // The answer has to be ready before the click, since the question comes up while the click
        // is handled.
        ui.answer(IDYES);
        dialog.click(kDelete);
        EXPECT_EQ(ui.takeMessage().text, "Are you sure you want to delete: 'TRAVEL'?");
        EXPECT_THAT(dialog.items(kList), ElementsAre("Office"));
    });
    block().appName = "MAIL";
    ASSERT_EQ(get(kCfgFirst), kCfgOk);
    EXPECT_EQ(block().appVer, 3u);
    // No target was assigned, so the key is still empty.
    EXPECT_EQ(block().alternateKey, "");
}

TEST_F(DialogsTest, AGroupsConfigurationIsFoundForItsMembers) {
    add("MAIL", "Office");
    // ALICE is no target herself, so the first search can succeed only through the group SALES,
    // and it fails once groups are ignored.
    const auto search = [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kName), "ALICE");
        dialog.click(kFind);
        EXPECT_EQ(dialog.text(kResult),
                  "The user: ALICE was found in group: FSABC\\SALES in the configuration called 'Office'.");
        dialog.screenshot("configuration-search");
        // There is a single match: Next runs past it and is disabled, and Previous comes back to
        // it.
        dialog.click(kNext);
        EXPECT_FALSE(dialog.isEnabled(kNext));
        dialog.click(kPrevious);
        EXPECT_TRUE(contains(dialog.text(kResult), "'Office'"));
        dialog.check(kIgnoreGroups);
        dialog.click(kFind);
        EXPECT_EQ(dialog.text(kResult), "The requested item was not found.");

        // The chooser has the same title as the search dialog it opens from, so it is announced
        // here, when that one is already up.
        ui.expectDialog("Search Configuration", [](WindowDriver chooser) {
            chooser.select(kNetKindCombo, 1);
            chooser.select(kNetAvailableList, "SALES");
            chooser.click(IDOK);
        });
        dialog.click(kBrowse);
        EXPECT_FALSE(dialog.isEnabled(kIgnoreGroups));
        dialog.click(kFind);
        EXPECT_EQ(dialog.text(kResult),
                  "The Group: SALES was found for server: FSABC in the configuration called 'Office'.");
        dialog.click(kClose);
    };
    configure([&](WindowDriver dialog) {
        ui.expectDialog("Target Selection: Office", [](WindowDriver chooser) {
            chooser.select(kNetKindCombo, 1);
            chooser.select(kNetAvailableList, "SALES");
            chooser.click(kNetAddButton);
            chooser.click(IDOK);
        });
        dialog.click(kAssign);
        ui.expectDialog("Search Configuration", search);
        dialog.click(kSearch);
    });
    ASSERT_EQ(get(kCfgById), kCfgOk);
    // add had stored Office as the key; assigning the group in the dialog replaced it with the
    // target's name.
    EXPECT_EQ(block().alternateKey, "SALES");
}

}  // namespace
}  // namespace tamrel
