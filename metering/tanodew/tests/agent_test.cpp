// The agent runs in the test's process, and real launchers call it.

#include "../agent.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "../texts.h"
#include "base/clock.h"
#include "base/faults.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/scope_exit.h"
#include "metering_testing/metered_site.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "vellsl/tables.h"
#include "velnet/connection.h"
#include "window_testing/driver.h"

namespace tamrel::tanodew {
namespace {

using namespace std::chrono_literals;

constexpr const char* kEditor = "C:\\EDITOR.EXE";
constexpr int kRefused = 126;

class AgentTest : public SiteTest {
protected:
    AgentTest() {
        // Without an argument the editor ends at once, and with "600" it stays for ten minutes.
        // Because of exec, sleep takes over the shell's process, so killing that process leaves no
        // child behind.
        must(writeFile(kEditor, "#!/bin/sh\nexec sleep ${1:-0}\n"));
        must(setExecutable(kEditor));
        editor = metering.add("Editor", 1, kLicenseEnforced | kLicenseLogged);
        // This must follow the adding of the licence, since the cache is made from what the
        // database holds at that moment.
        metering.configure();
    }

    void startAgent(std::vector<std::string> switches = {}) {
        agent = Agent::start(must(parseOptions(CommandLine(std::move(switches)))));
        ASSERT_TRUE(agent);
    }

    // The agent lives on this thread and answers a launcher only while messages are pumped.
    // Waiting for a launcher without pumping would leave both sides stuck. The wait fails the test
    // after 60 seconds.
    void serveUntil(const std::function<bool()>& isDone) {
        for (Backoff backoff(60'000); !isDone(); PumpMessages()) ASSERT_TRUE(backoff.wait());
        ui.settle();
    }
    static Process launch(std::vector<std::string> words) {
        words.insert(words.begin(), "run");
        return must(Process::start({must(findInstalledProgram("tamrel")), std::move(words)}));
    }
    int run(const std::string& program = kEditor) {
        Process launcher = launch({program});
        serveUntil([&] { return !launcher.isRunning(); });
        // The launcher has already ended, so this just fetches its exit status.
        return launcher.wait();
    }
    // Starts an editor that stays, and returns once its use has been counted in the database. The
    // count is compared with the one before, so this also works when an earlier editor already
    // holds the seat: the second call waits for the count to go from 1 to 2.
    Process holdEditor() {
        const auto uses = [&] {
            // Without a seat in use there may be no context to index, so the count is taken as 0.
            return metering.inUse(editor) == 0 ? 0 : metering.contexts(editor)[0].useCount.value();
        };
        const int before = uses();
        Process launcher = launch({kEditor, "600"});
        serveUntil([&] { return uses() > before; });
        return launcher;
    }
    void end(Process& program) {
        program.kill();
        program.wait();
        // Lets the agent handle the end of the process before the test looks at the database.
        ui.settle();
    }

    void passMinutes(int minutes) {
        while (minutes-- > 0) ui.advance(1min);
    }
    void setNetworkType(const char* type) {
        must(writeSetting(Site::networkFilePath(), "Network", "Type", type));
    }
    METER_CONFIG savedConfig() {
        // Read from the file, and so it shows what the site's other workstations would load, not
        // what this process works with.
        METER_CONFIG config;
        EXPECT_TRUE(LSCONFIGLOAD(metering.configPath().c_str(), &config, nullptr));
        return config;
    }

    TestClock clock;
    MeteredSite metering;
    LICENSE_REC editor;
    // Forked before there are windows. When resumed it takes the one seat, and the next time gives it back.
    ChildProcess colleague{[&] {
        site.enterWorkstation("PC2", "BOB");
        ChildProcess::pause();
        const LsGrant grant = metering.request(kEditor);
        ChildProcess::pause();
        // The status of the release becomes the child's exit status, so a test that sees 0 from
        // wait() knows that the seat was given back.
        return LSRelease(grant.handle, "");
    }};
    // When resumed it locks the licence database, and lets go a few seconds after it is resumed again.
    ChildProcess locker{[&] {
        ChildProcess::pause();
        const DbSession session;
        Database file;
        if (!openLicenseDatabase(file, session, metering.databasePath()) || !DBFILELOCK(file)) return 1;
        ChildProcess::pause();
        // Real time, because the test clock belongs to the test's process and does not make this
        // child wait.
        sleepRealMicroseconds(3'000'000);
        return DBFILEUNLOCK(file) ? 0 : 1;
    }};
    UiDriver ui;
    // Declared last and so destroyed first, while the windows, the database and the clock that it
    // uses are still there.
    std::unique_ptr<Agent> agent;
};

TEST_F(AgentTest, AStartOverTheLimitIsRefusedUntilTheHolderEnds) {
    startAgent();
    ASSERT_TRUE(colleague.waitUntilPaused());
    colleague.resume();
    ASSERT_TRUE(colleague.waitUntilPaused());

    START_BLOCK start{currentProcessId(), kEditor};
    // The start is sent twice, as a launcher that asks again would do. Both get the same answer,
    // but the checks below allow just one message box.
    for (int tries = 0; tries < 2; ++tries)
        EXPECT_EQ(SendMessage(agent->window(), WM_METER_START, 0, toParam(&start)), 5);
    ui.settle();
    const ShownMessage box = ui.takeMessage();
    EXPECT_EQ(box.caption, "Tamrel License Metering");
    EXPECT_EQ(box.text, "Editor 1.0\nC:\\EDITOR.EXE\n\nNo available licenses.");
    EXPECT_TRUE(ui.takeMessages().empty());

    colleague.resume();
    EXPECT_EQ(colleague.wait(), 0);
    // With the colleague's seat given back, the same program now runs, and its own seat is free
    // again once it has ended.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(AgentTest, AProgramHasOneNameWhicheverShareReachesIt) {
    const std::string share = "\\\\" + Site::serverName() + "\\APPS";
    const HostPath apps = Site::root() / "shares" / "apps";
    ASSERT_OK(createDirectories("S:\\shares\\apps"));
    ASSERT_OK(writeSetting(Site::networkFilePath(), "Shares", share, apps.native));
    // Pad's licence was stored before programs were named through their closest share, under the site's.
    const struct {
        const char* product;
        std::string storedName;
    } programs[] = {{"Sheet", toLower(share + "\\sheet")},
                    {"Pad", toLower(must(toUncPath("S:\\shares\\apps\\pad")))}};
    for (const auto& [product, storedName] : programs) {
        const std::string path = "S:\\shares\\apps\\" + toUpper(product);
        must(writeFile(path, "#!/bin/sh\nexit 0\n"));
        must(setExecutable(path));
        // A limit of 0 makes any metered start fail. A refusal therefore proves that the path was
        // matched to a licence, and the product in the message shows to which one.
        LICENSE_REC license = MeteredSite::describe(product, 0, kLicenseEnforced | kLicenseLogged);
        license.fileName.assignCut(storedName);
        metering.add(license);
    }
    metering.configure();
    startAgent();
    for (const auto& [product, storedName] : programs) {
        const std::string name = toLower(product);
        // The same file is named through its share, through the drive in another letter case, and
        // by its native path.
        for (const std::string& path :
             {share + "\\" + name, "S:\\SHARES\\APPS\\" + name, (apps / toUpper(product)).native}) {
            EXPECT_EQ(run(path), kRefused) << path;
            EXPECT_TRUE(contains(ui.takeMessage().text, std::string(product) + " 1.0\n")) << path;
        }
    }
}

TEST_F(AgentTest, AnAgentThatEndsLeavesTheQueue) {
    metering.modify(editor, [](LICENSE_REC& license) { license.flags |= kLicenseReservable; });
    metering.configure();
    startAgent();
    ASSERT_TRUE(colleague.waitUntilPaused());
    colleague.resume();
    ASSERT_TRUE(colleague.waitUntilPaused());
    // The colleague has the one seat, and a reservable licence puts the refused start in the
    // queue.
    EXPECT_EQ(run(), kRefused);
    EXPECT_TRUE(contains(ui.takeMessage().text, "you have been queued"));
    // One context is the colleague's seat and the other is this workstation's place in the queue.
    EXPECT_EQ(metering.contexts(editor).size(), 2u);

    // The end of the agent must remove its own queue entry and leave the colleague's seat alone.
    agent.reset();
    ASSERT_EQ(metering.contexts(editor).size(), 1u);
    EXPECT_FALSE(metering.contexts(editor)[0].isQueued());
    colleague.resume();
    EXPECT_EQ(colleague.wait(), 0);
    EXPECT_TRUE(metering.contexts(editor).empty());
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(AgentTest, EachProcessGivesBackOnlyItsOwnUse) {
    startAgent();
    // The limit is 1, yet both start: a second editor on the same workstation adds to the use
    // count of the seat already held.
    Process first = holdEditor(), second = holdEditor();
    passMinutes(5);
    end(first);
    EXPECT_EQ(metering.contexts(editor).at(0).useCount, 1);

    // The file has the name of a metered program but cannot be executed. Its start is granted
    // first and fails afterwards, so the use that it took must be given back without touching that
    // of the second editor.
    ASSERT_OK(writeFile("C:\\TEMP\\EDITOR.EXE", "cannot be loaded"));
    EXPECT_EQ(run("C:\\TEMP\\EDITOR.EXE"), kRefused);
    EXPECT_EQ(metering.contexts(editor).at(0).useCount, 1);
    // The last use goes with this process, and the seat with it.
    end(second);
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(AgentTest, AFailedReleaseIsTriedAgainSoonAndBeforeTheNextStart) {
    startAgent();
    for (int failure = 0; failure < 2; ++failure) {
        Process program = holdEditor();
        // The network is gone just while the program ends, so the release fails and the agent is
        // left owing it.
        setNetworkType("0");
        end(program);
        setNetworkType("3");
        EXPECT_EQ(metering.inUse(editor), 1) << failure;
        if (failure == 0) {
            ui.advance(9s);  // Not at once, nor over and over.
            EXPECT_EQ(metering.inUse(editor), 1);
            // That makes 15 seconds since the failure, by which time the agent has tried again by
            // itself.
            ui.advance(6s);
        } else {
            // The one seat is that of the program that has ended, so this start must not be refused.
            EXPECT_EQ(run(), 0);
        }
        EXPECT_EQ(metering.inUse(editor), 0) << failure;
    }
    // Log entries are held back and written in batches. Ending the agent writes out the rest, so
    // that the whole log can be read.
    agent.reset();
    std::vector<LogEvent> events;
    for (const LOG_REC& entry : metering.log()) events.push_back(entry.event);
    using enum LogEvent;
    // Two held editors and one run give three pairs. In the second round the owed release comes
    // before the new request, and a failed attempt leaves no entry of its own.
    EXPECT_EQ(events, (std::vector{kRequest, kRelease, kRequest, kRelease, kRequest, kRelease}));
}

// Each release of an agent that is ending waits a second for a database that another workstation keeps
// locked for longer.
TEST_F(AgentTest, AnAgentThatEndsWaitsForABusyDatabaseToGiveItsSeatsBack) {
    startAgent({"/LOCKINGTIMEOUT=1"});
    Process program = holdEditor();
    ASSERT_TRUE(locker.waitUntilPaused());
    locker.resume();
    ASSERT_TRUE(locker.waitUntilPaused());
    // The locker now holds the database for 3 more seconds, longer than the single second that one
    // attempt waits. The agent has to try more than once for the seat to be free.
    locker.resume();
    agent.reset();
    EXPECT_EQ(metering.inUse(editor), 0);
    EXPECT_TRUE(metering.contexts(editor).empty());
    EXPECT_EQ(locker.wait(), 0);
    program.kill();
}

TEST_F(AgentTest, TheLogIsWrittenInBatchesAndLastOfAll) {
    startAgent();
    run();
    passMinutes(4);
    // The run has made two entries, a request and a release, but after four minutes they are not
    // yet in the file.
    EXPECT_EQ(metering.log().size(), 0U);
    passMinutes(1);
    EXPECT_EQ(metering.log().size(), 2U);
    for (int i = 0; i < 3; ++i) run();
    passMinutes(1);
    // Three more runs add six entries to the two already written. These are in the file after one
    // minute, not five.
    EXPECT_EQ(metering.log().size(), 8U);

    Process program = holdEditor();
    // The editor is still running, so its licence is released by the end of the session. That
    // release must reach the log too, which means that the log is written out after the licences
    // have been given back.
    EXPECT_TRUE(EndSession());
    EXPECT_EQ(metering.inUse(editor), 0);
    EXPECT_EQ(metering.log().back().event, LogEvent::kRelease);
    EXPECT_EQ(metering.log().back().comment, "c:\\editor.exe");
    program.kill();
}

TEST_F(AgentTest, ProgramsRunWhenTheSystemFailsUnlessNoexec) {
    // The path names a database that does not exist, so each start meets a failing licence system.
    // By default the program runs and the user is told.
    startAgent({"/D=C:\\NONE.LIC"});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(contains(ui.takeMessage().text, "Licensing system is not available."));
    agent.reset();
    PeekMessage();  // Its WM_QUIT.

    startAgent({"/D=C:\\NONE.LIC", "/NOEXEC"});
    EXPECT_EQ(run(), kRefused);
    EXPECT_EQ(ui.takeMessages().size(), 1U);
}

TEST_F(AgentTest, AChangedConfigurationTakesEffectAndADamagedOneDoesNot) {
    startAgent();
    LICENSE_REC unlisted = MeteredSite::describe("True", 0, kLicenseEnforced);
    unlisted.fileName.assignCut("true");
    // Added after configure(), so this licence is in the database but not in the saved cache. With
    // a limit of 0 it would be refused if the database were asked.
    metering.add(unlisted);
    EXPECT_EQ(run("true"), 0);  // The cache lacks it.

    METER_CONFIG config = savedConfig();
    // Without the local cache the agent asks the database, and the same program is refused from
    // the next start on.
    config.localCache = 0;
    config.allInUseMessage.assignCut("Call the help desk.");
    ASSERT_TRUE(LSCONFIGSAVE(metering.configPath().c_str(), &config, nullptr));
    EXPECT_EQ(run("true"), kRefused);
    ASSERT_OK(writeFile(metering.configPath(), "damaged"));
    // The damaged file cannot be loaded, so the previous settings stay: the start is still
    // refused, and the second box still carries the changed text.
    EXPECT_EQ(run("true"), kRefused);
    EXPECT_TRUE(ui.takeMessages().at(1).text.ends_with("Call the help desk."));
}

TEST_F(AgentTest, ANetworkFailureSuspendsTheSiteUntilAWindowOfTheHour) {
    metering.configure([](METER_CONFIG& config) {
        config.diagnosis = 1;
        config.agentHidden = 0;
    });
    // Once metering works again a start is refused, which tells a metered start from one let
    // through during the suspension.
    metering.modify(editor, [](LICENSE_REC& license) { license.limit = 0; });
    startAgent({"/HIDDEN", "/NOEXEC", "/D", metering.databasePath()});
    // The switch wins over the configuration, which asks for a visible window.
    EXPECT_FALSE(IsWindowVisible(agent->window()));
    clock.advanceMinutes(50);
    setNetworkType("0");
    // The program runs in spite of /NOEXEC, because this failure suspends metering for the site
    // instead of refusing the start.
    EXPECT_EQ(run(), 0);
    setNetworkType("3");
    EXPECT_EQ(savedConfig().suspensionMinute, 50);
    EXPECT_EQ(savedConfig().meteringEnabled, 0);
    // The suspension is saved with the site's own settings. What /HIDDEN changed for this agent
    // must not get into the shared file.
    EXPECT_EQ(savedConfig().agentHidden, 0);
    EXPECT_EQ(must(fileInfo(metering.configPath())).size, 832U + 135);

    // Counted from the start of the clock, the tries come at minutes 64, 90 and 125, which is 4,
    // 30 and 5 past the hour. Metering was suspended at minute 50, and it is back for the last try
    // alone.
    for (const auto& [minutes, status] : {std::pair{14, 0}, {26, 0}, {35, kRefused}}) {
        clock.advanceMinutes(minutes);
        EXPECT_EQ(run(), status) << minutes;
    }
    // This agent meters again, but the site's file is not changed yet. The next start shares the
    // resumption.
    EXPECT_EQ(savedConfig().meteringEnabled, 0);
    run("true");
    EXPECT_EQ(savedConfig().meteringEnabled, 1);
    EXPECT_EQ(savedConfig().suspensionMinute, kMeteringNotSuspended);
    EXPECT_EQ(ui.takeMessages().size(), 2U);
}

TEST_F(AgentTest, AnUpgradeEndsTheAgentAndKeepsItFromStarting) {
    startAgent();
    ASSERT_OK(writeSetting(Site::agentSettingsPath(), "Options", "Upgrade", "1"));
    // The agent notices the upgrade at this start, lets the program run unmetered, tells the user
    // and closes its window.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.takeMessage().text, kUpgradeText);
    EXPECT_EQ(agent->window(), 0);
    agent.reset();
    PeekMessage();
    EXPECT_FALSE(Agent::start({}));
    EXPECT_EQ(ui.takeMessage().text, kUpgradeText);
    EXPECT_TRUE(metering.log().empty());
}

TEST_F(AgentTest, ItResetsTheWorkstationRunsOnceAndShowsMessages) {
    // Takes a seat for this workstation with no agent running, as if an earlier agent had left it
    // behind.
    metering.request(kEditor);
    startAgent({"/RESET"});
    EXPECT_EQ(metering.inUse(editor), 0);
    // The first agent is still running, and a second on the same workstation does not start.
    EXPECT_FALSE(Agent::start({}));

    Net_MessageSend("", "ALICE", "Editor has been reserved for 10 minutes.");
    // The agent shows a message from the network within five seconds of the test clock.
    ui.advance(5s);
    EXPECT_EQ(ui.takeMessage().text, "Editor has been reserved for 10 minutes.");
}

// `tamrel run` asks the same of the site's folder where no agent answers, and says what the agent's box said.
TEST_F(AgentTest, ItDoesNotStartOnAMountThatCannotKeepTheWorkstationsApart) {
    struct stat folder;
    ASSERT_EQ(stat(Site::root().c_str(), &folder), 0);
    // The line has the form of the system's mount table. It carries the device numbers of the
    // site's real folder, so the folder is taken to lie on this mount.
    emulateMountTable(formatText("40 30 %u:%u / /mnt/site rw - cifs //server/admin rw,vers=1.0,nolease\n",
                                 major(folder.st_dev), minor(folder.st_dev)));
    // Puts the real table back even if a check fails, since later tests run in the same process.
    const ScopeExit ownTable([] { emulateMountTable(""); });
    EXPECT_FALSE(Agent::start({}));
    const std::string shown = ui.takeMessage().text;
    EXPECT_TRUE(contains(shown, "SMB 1")) << shown;
    EXPECT_EQ(shown, Site::checkMount().message());
}

TEST(ResidentLinkTest, ThePartOfTheRightVersionGetsTheEndOfThePath) {
    // Room for 64 characters and the terminating zero.
    char name[65] = {};
    std::uint8_t hasName = 0;
    ResidentDataBlock block{0x0102, name, &hasName};
    // The path has 3 + 70 + 6 = 79 characters, so the first 15 are cut off.
    const std::string path = "C:\\" + std::string(70, 'D') + "\\A.EXE";
    ResidentLink(&block).tell(path, false);
    EXPECT_EQ(hasName, 0);
    // The version is checked when a link is made, so a new link is needed to see the change.
    block.version = 0x0103;
    ResidentLink(&block).tell(path, false);
    EXPECT_EQ(hasName, 1);
    EXPECT_EQ(name, path.substr(path.size() - 64));
}

}  // namespace
}  // namespace tamrel::tanodew
