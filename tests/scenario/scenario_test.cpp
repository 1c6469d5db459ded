// An administrator's first day: one site, taken through the whole suite with the real programs and modules.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include "base/file_system.h"
#include "base/scope_exit.h"
#include "framework/tefsite/editing/controls.h"
#include "hosts/console/tools.h"
#include "metering_testing/agent_process.h"
#include "metering_testing/metered_site.h"
#include "taconv_testing/samples.h"
#include "tconapi/table_document.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "tinv/tinv.h"
#include "viewer/viewer.h"
#include "window/input.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAre;
using Texts = std::vector<std::string>;

constexpr const char* kOldInventory = "S:\\data\\OLD.INV";
constexpr const char* kEditor = "S:\\shares\\apps\\editor";
constexpr const char* kLicenses = "S:\\data\\TADMIN.LIC";
// What "tamrel run" returns when the licence has no seat left for the user.
constexpr int kRefused = 126;

/// The output of a command that has to succeed.
std::string tamrel(Texts arguments) {
    const ProgramRun run = runProgram("tamrel", arguments);
    // Not fatal, since a function that returns a value cannot use ASSERT: the caller goes on with
    // whatever was printed.
    EXPECT_EQ(run.exitStatus, 0) << "tamrel " << join(arguments, " ") << '\n' << run.errors;
    return run.output;
}

void pressOk(WindowDriver dialog) {
    dialog.click(IDOK);
}

/// Waits for the programs that the console has started.
void expectProgramsToEndWell() {
    // wait() takes any child and gives -1 once none is left, so a child that keeps running holds
    // the test up here. A child that died of a signal fails the expectation too.
    for (int status = 0; wait(&status) > 0;) EXPECT_EQ(status, 0);
}

bool aliceHasTheEditor() {
    // Opened anew on each call, because the test polls this function while other processes change
    // the database.
    const LsmFiles files(kLicenses);
    LICENSE_REC license;
    LsStatus status = LSMLICENSEFINDFIRST(files, &license);
    while (status == kLsSuccess && license.product != "Editor") status = LSMLICENSEFINDNEXT(files, &license);
    CONTEXT_REC use;
    status = LSMCONTEXTFINDFIRST(files, &license, &use);
    while (status == kLsSuccess && use.userName != "ALICE")
        status = LSMCONTEXTFINDNEXT(files, &license, &use);
    return status == kLsSuccess;
}

/// What the usage log holds since a time. Each agent writes its share when it sees fit.
Texts usageLog(const Timestamp& since) {
    const LsmFiles files(kLicenses);
    Texts lines;
    LOG_REC entry;
    for (LsStatus status = LSMLOGENTRYFINDFIRST(files, nullptr, false, &entry, nullptr); status == kLsSuccess;
         status = LSMLOGENTRYFINDNEXT(files, nullptr, false, &entry)) {
        // An entry made exactly at the start is kept, so the caller has to move the stopped clock
        // on before taking that time.
        if (entry.when < since) continue;
        // A release counts as leaving whatever its status is. For other events status 0 is a grant
        // and anything else a refusal.
        const char* const what = entry.event == LogEvent::kRelease ? " left "
                                 : entry.status == 0               ? " got "
                                                                   : " was refused ";
        lines.push_back(entry.userName.str() + what + entry.product.str());
    }
    return lines;
}

/// Checks every database below the directory, and notes its path. Only one other file has such a banner.
void checkDatabases(const std::string& directory, Texts& checked) {
    for (const FileInfo& entry : must(listDirectory(directory))) {
        const std::string path = joinPath(directory, entry.name);
        // Folders are walked to the bottom; other files count as databases by their first bytes,
        // not by their extension.
        if (directoryExists(path)) {
            checkDatabases(path, checked);
        } else if (must(readTextFile(path)).starts_with("Tamrel ") && entry.name != kMeterConfigFile) {
            EXPECT_TRUE(contains(tamrel({"db", "check", path}), " is sound."));
            // In capitals, so that the test's list need not follow the case in which names are
            // stored.
            checked.push_back(toUpper(path));
        }
    }
}

class Scenario : public SiteTest {
protected:
    // enterWorkstation() also enters the fixture's own site, so enterSite() has to follow it to
    // bring the process back to the headquarters.
    void sitAt(const char* machine, const char* user) const {
        site.enterWorkstation(machine, user);
        enterSite(root);
    }

    void meterTheEditorOnTwoWorkstations() {
        // The clock stands still, so whatever was logged while the site was made bears the time
        // 12:00. At 12:01 usageLog() can tell the entries of this step from those.
        clock.advanceMinutes(1);
        const Timestamp start = Timestamp::now();
        sitAt("PC1", "ALICE");
        // Started after sitAt(), so that the agent belongs to the desk just entered; the second
        // one below follows the same order.
        AgentProcess first;
        const File screen = must(File::createUnique(Workstation::tempDirectory(), "OUT"));
        Process editor = must(Process::start({.program = must(findInstalledProgram("tamrel")),
                                              .arguments = {"run", kEditor, "300"},
                                              .output = screen.descriptor()}));
        // Ends the editor even when an assertion below leaves the function early.
        const ScopeExit endEditor([&] { editor.kill(); });
        // BOB may ask only after ALICE has her seat, and the editor's first output is taken as the
        // sign of that.
        ASSERT_TRUE(ui.waitUntil([&] { return must(screen.size()) != 0; }));

        sitAt("PC2", "BOB");
        AgentProcess second;
        EXPECT_EQ(runProgram("tamrel", {"run", kEditor, "0"}).exitStatus, kRefused);

        ASSERT_EQ(LSMINIT(nullptr), kLsSuccess);
        const ScopeExit endMetering([] { LSMDONE(nullptr); });
        EXPECT_TRUE(aliceHasTheEditor());
        // The editor is killed, not closed, so it cannot hand back its seat itself. The wait below
        // gives the metering time to free it.
        editor.kill();
        // Collects the killed editor here. Left over, its status would not be 0 and would fail
        // expectProgramsToEndWell() later.
        editor.wait();
        ASSERT_TRUE(ui.waitUntil([] { return !aliceHasTheEditor(); }));
        // The process still sits at PC2, so this is BOB getting the seat that he was refused
        // before.
        EXPECT_TRUE(contains(tamrel({"run", kEditor, "0"}), "Editor 1.0 runs"));

        // An agent writes its share of the log when it sees fit, so both have to end before the
        // log is read.
        EXPECT_EQ(first.stop(), 0);
        EXPECT_EQ(second.stop(), 0);
        // The order is left open because two agents write the log and the stopped clock gives no
        // order in time. A missing or an extra entry still fails.
        EXPECT_THAT(usageLog(start),
                    UnorderedElementsAre("ALICE got Editor", "BOB was refused Editor", "ALICE left Editor",
                                         "BOB got Editor", "BOB left Editor"));
    }

    void distributeAJobAndUndoIt() const {
        const std::string before = "FILES=20\r\n";
        const std::pair<const char*, const char*> desks[] = {{"PC1", "ALICE"}, {"PC2", "BOB"}};
        // The file lies on drive C of the desk entered last, so the job has to be added before
        // sitAt() moves on.
        ASSERT_OK(writeFile("C:\\JOB.INI", R"(
            [Job]
            Title=More files
            Users=ALICE, BOB
            [Copy]
            Tree=S:\shares\apps\TAN20
            To=C:\KIT
            [ReplaceLine]
            File=C:\CONFIG.SYS
            Find=FILES=20
            Text=FILES=60)"));
        // The third word of the answer starts with the job's number. leadingInteger() drops what
        // follows the digits, so "12:" would give 12.
        const std::string id =
            std::to_string(leadingInteger(splitWords(tamrel({"job", "add", "C:\\JOB.INI"})).at(2)));

        for (const auto& [machine, user] : desks) {
            sitAt(machine, user);
            // Each workstation has a drive C of its own, so the file is laid out at both desks.
            ASSERT_OK(writeFile("C:\\CONFIG.SYS", before));
            tamrel({"distribute"});
            EXPECT_EQ(must(readTextFile("C:\\CONFIG.SYS")), "FILES=60\r\n") << machine;
            EXPECT_TRUE(fileExists("C:\\KIT\\DISK2\\NOTES.TXT")) << machine;
        }
        // One undo serves both users, but a desk gets its old state back only when "distribute"
        // next runs there, as the loop below shows.
        tamrel({"job", "undo", id});
        for (const auto& [machine, user] : desks) {
            sitAt(machine, user);
            tamrel({"distribute"});
            EXPECT_EQ(must(readTextFile("C:\\CONFIG.SYS")), before) << machine;
            // The folder did not exist before the job, so the undo has to remove it and not merely
            // empty it.
            EXPECT_FALSE(directoryExists("C:\\KIT")) << machine;
        }
        EXPECT_TRUE(contains(tamrel({"job", "list", id, "--brief"}), ": undone"));
    }

    void openAnOldInventory(const ConsoleFrame& console) {
        release150::writeInventory(kOldInventory);
        // The file name and the answer are laid ready before the menu command, which asks for both
        // while it runs.
        ui.chooseFile(kOldInventory);
        ui.answer(IDYES);
        WindowDriver(console.handle()).chooseMenu(kConsoleOpen);
        // Without its first letter the word matches both "Convert" and "convert".
        EXPECT_TRUE(contains(ui.takeMessage().text, "onvert"));
        ASSERT_TRUE(
            ui.waitUntil([&] { return SendMessage(console.activeDocument(), TNL_WM_GETROWCOUNT) == 2; }));
        expectProgramsToEndWell();
    }

    void viewATrackedFile(const ConsoleFrame& console) {
        // Each handler runs when its dialog appears, so the inner dialog is announced before the
        // click that opens it.
        ui.expectDialog("LAN Inventory Detail", [&](WindowDriver sheet) {
            sheet.selectTab("Tracked Files");
            ui.expectDialog("Tracked File Viewer", [](WindowDriver dialog) {
                dialog.screenshot("scenario-tracked-file");
                // The order matters: the copy takes what the first command has selected.
                for (const WPARAM command : {kViewerSelectAll, kViewerCopy})
                    SendMessage(dialog.item(kTrackedViewer), WM_COMMAND, command);
                dialog.click(IDCANCEL);
            });
            sheet.click(kDetailViewFile);
            sheet.click(IDCANCEL);
        });
        // Sets off the whole chain announced above. When it returns, the clipboard must hold the
        // file's full text.
        WindowDriver(console.activeDocument()).click(kInvDetail);
        EXPECT_EQ(GetClipboardText(), release150::trackedContents(1));
    }

    void addASiteAndInstallToIt(const ConsoleFrame& console) {
        ui.expectDialog("TEF Site List", [&](WindowDriver sheet) {
            ui.expectDialog("New Site", [&](WindowDriver dialog) {
                dialog.type(tefsite::kSiteIdEdit, "NYC");
                dialog.type(tefsite::kNameEdit, "New York");
                dialog.type(tefsite::kDataPathEdit, "\\\\BRANCH\\VOL\\ADMIN\\SITEDATA");
                ui.expectDialog("Network Type for Site", pressOk);
                dialog.click(IDOK);
            });
            // Announced before the Add button is clicked, as are the "New Site" dialog and the one
            // nested in it.
            ui.expectDialog("Direct Connection to NYC", pressOk);
            sheet.click(tefsite::kAddButton);
            ui.answer(IDYES);
            ui.expectDialog("Select Product for WAN Installation", pressOk);
            sheet.click(tefsite::kOkButton);
        });
        WindowDriver(console.handle()).chooseMenu(console.commandOf("&Sites..."));
        EXPECT_TRUE(contains(ui.takeMessage().text, "Do you want to install software to them?"));
        // The log may not exist yet, which counts as empty. The first line about New York may
        // report any outcome, so the log is read again for "installed." after the programs have
        // ended.
        ASSERT_TRUE(ui.waitUntil(
            [] { return contains(readTextFile("S:\\data\\REMOTE.LOG").valueOr(""), "New York (NYC): "); }));
        expectProgramsToEndWell();
        EXPECT_TRUE(contains(must(readTextFile("S:\\data\\REMOTE.LOG")), "New York (NYC): installed."));
    }

    const TestClock clock;
    // The base class builds site before these members, so its folder is there to be used.
    const HostPath root = site.folder() / "headquarters";
    UiDriver ui;
};

TEST_F(Scenario, ASiteIsCreatedMeteredUpdatedInventoriedAndExtended) {
    tamrel({"site", "create", root.native, "--id", "HQ1", "--sample"});
    // A failed ASSERT only leaves the helper it stands in. This macro ends the test too, as later
    // steps build on earlier ones.
    ASSERT_NO_FATAL_FAILURE(meterTheEditorOnTwoWorkstations());
    ASSERT_NO_FATAL_FAILURE(distributeAJobAndUndoIt());

    sitAt("PC3", "ADMIN");
    {
        // Lives in a block of its own, so that the console is gone before the leftover messages
        // and the databases are looked at.
        const ConsoleFrame console(listInstalledModules(kTnlFilePattern), console::makeTools());
        ASSERT_NO_FATAL_FAILURE(openAnOldInventory(console));
        viewATrackedFile(console);
        ASSERT_NO_FATAL_FAILURE(addASiteAndInstallToIt(console));
    }
    // Each step takes the messages it expects, so one still here was not foreseen.
    for (const ShownMessage& message : ui.takeMessages()) ADD_FAILURE() << message.text;

    Texts checked;
    checkDatabases("S:\\", checked);
    // Further databases may turn up, and checkDatabases() has tested them too; these have to be
    // among them.
    EXPECT_THAT(checked, IsSupersetOf({"S:\\DATA\\APPLICAT.DAT", "S:\\DATA\\LICENSE.LOG", "S:\\DATA\\OLD.INV",
                                       "S:\\DATA\\TADMIN.ACT", "S:\\DATA\\TADMIN.INV", "S:\\DATA\\TADMIN.LIC",
                                       "S:\\DATA\\TADMIN.SIT", "S:\\DATA\\TADMIN.TDQ",
                                       "S:\\SHARES\\BRANCH\\ADMIN\\SITEDATA\\TADMIN.SIT"}));

    // Enters the branch as a site in its own right, which shows that both its identity and the
    // installed files arrived.
    enterSite(root / "shares/branch/ADMIN");
    EXPECT_EQ(Site::id(), "NYC");
    EXPECT_TRUE(fileExists("S:\\console\\NOTES.TXT"));
}

}  // namespace
}  // namespace tamrel
