/*
 * Plays the console against the WAN module: it sends the module's commands and timer ticks,
 * answers its dialogs, and then looks at the job file, the messages and the number of installer
 * starts. Other consoles and installers are played by the tests themselves, which write or remove
 * the job file and hold its start or installer mark. A mark counts for as long as the File that
 * holds it lives, so the scope of these variables is part of each scenario. As in the module, an
 * empty time means a job not scheduled, and "Running" one that was started by schedule.
 */
#include "base/clock.h"
#include "base/faults.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "tconapi/table_document.h"
#include "wansetup_fixture.h"

namespace tamrel::wansetup {
namespace {

using Sites = std::vector<wanjob::JobSite>;

constexpr const char* kJobTitle = "Currently Selected Sites";
constexpr const char* kTimeTitle = "Perform WAN Installation";

// Site records carry names in the OEM character set, while the job file's are compared as ANSI.
// The umlaut in Zurich's name shows whether the module converts it back.
SITE_STRUCT record(std::string_view id, std::string_view name) {
    SITE_STRUCT site = TCSITE().GET();
    site.Site_ID.assignCut(id);
    site.Site_Name.assignCut(ansiToOem(name));
    return site;
}

class JobTest : public WanSetupTest {
protected:
    JobTest() { putProduct("S:\\DISKS\\KIT", "KIT", "The Kit"); }

    wanjob::Job job() const { return must(file.read()); }
    // Stands for a job from elsewhere. Its product differs from the KIT that the dialogs offer, so
    // a test can tell whether a job kept its product or was given the chosen one.
    void writeJob(std::string time, Sites sites) const {
        must(file.write({std::move(time), {"OLD", "Old Product"}, "", std::move(sites)}));
    }

    static void addNewSite(std::string_view id, std::string_view name) {
        const SITE_STRUCT site = record(id, name);
        // The command answers 0 even when the site could not be written; such a failure shows in
        // the messages and in the file.
        EXPECT_EQ(send(TNL_CMD_WANADDSITE, 0, toParam(&site)), 0);
    }

    /// Lets the console tick, until the installer has been started that often at most.
    void pumpTicks(std::int64_t microseconds, std::size_t startCount = 0) const {
        // Measured in real time, because the installer is a real process and the test clock stands
        // still. With a startCount of 0 the ticks go on for the whole span, which is how a test
        // shows that nothing more is started.
        const std::int64_t start = realMicroseconds();
        PumpMessagesUntil([&] {
            send(TNL_CMD_TIMER);
            // The file grows by one byte with each start, so its size is their number.
            const std::size_t started = readTextFile("C:\\BIN\\batchins.starts").valueOr("").size();
            return (startCount > 0 && started >= startCount) || realMicroseconds() - start > microseconds;
        });
    }

    void tickAt(int hour, int minute) const {
        clock.set({1996, 7, 4, hour, minute, 0});
        send(TNL_CMD_TIMER);
    }

    void createSites() const {
        TCSITELIST list;
        ASSERT_EQ(list.CREATE(Site::dataDirectory()), kSiteOk);
        // ABC is the console's own site, which the window leaves out; the other three are its rows
        // 0 to 2.
        for (const wanjob::JobSite& each : Sites{{"ABC", "Here"}, chicago, london, zurich})
            ASSERT_EQ(list.SAVESITERECORD(record(each.id, each.name)), kSiteOk);
    }

    TableWindow table() const { return TableWindow(GetDlgItem(console.activeDocument(), kSiteTable)); }
    void install(RowRange rows) const {
        table().select(rows);
        WindowDriver(console.activeDocument()).click(kInstallButton);
        // The window closes itself after Install, whether the job was started, scheduled or
        // cancelled. The time dialog has to be queued before this helper is called.
        EXPECT_TRUE(TCon_GetViews().empty());
    }

    const wanjob::JobFile file{kJobPath};
    const wanjob::JobSite chicago{"CHI", "Chicago"}, london{"LON", "London"}, zurich{"ZRH", "Z\xFCrich"};
};

TEST_F(JobTest, IntroducesItself) {
    char text[kTnlMenuTextSize];
    EXPECT_EQ(send(TNL_CMD_GETMODULEID), 3);
    EXPECT_EQ(send(TNL_CMD_GETPROTOCOLVERSION), 0x200);
    EXPECT_EQ(send(TNL_CMD_GETMENUTEXT, 0, toParam(text)), 10);
    EXPECT_STREQ(text, "&WAN Installations");
    SendMessage(console.handle(), WM_MENUSELECT, console.commandOf(text));
    EXPECT_EQ(console.statusText(), "Open WAN installation");
}

TEST_F(JobTest, NewSitesGatherInOneJobUntilAProductIsChosen) {
    // Without a site record the command must not even create the file.
    send(TNL_CMD_WANADDSITE);
    EXPECT_FALSE(file.exists());

    addNewSite("CHI", "Chicago");
    addNewSite("LON", "London");
    EXPECT_EQ(readSetting(kJobPath, "Install", "Product"), "TAN20");
    EXPECT_EQ(readSetting(kJobPath, "Install", "LogFile"), "S:\\data\\REMOTE.LOG");
    EXPECT_EQ(readSetting(kJobPath, "Site0001", "SiteName"), "CHI");
    EXPECT_EQ(readSetting(kJobPath, "Site0002", "SiteDesc"), "London");

    // Cancelling the product starts nothing but leaves the job in the file, so the sites added
    // next go behind the two that are there.
    expectClick(kProductTitle, IDCANCEL);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(starts(), 0u);

    addNewSite(zurich.id, zurich.name);
    addNewSite(london.id, london.name);  // Once only.
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(job().product, (wanjob::Product{"KIT", "The Kit"}));
    EXPECT_EQ(job().sites, (Sites{chicago, london, zurich}));
    EXPECT_EQ(starts(), 1u);
}

// Both passes end with three sites: the two that were left and Vienna. Zurich is still to be
// installed and is therefore not added a second time. The product chosen now replaces the old one.
TEST_F(JobTest, NewSitesGoAfterTheSitesLeftToBeTriedAgain) {
    // What an installer leaves of a job whose sites failed, or a job that was never started.
    for (const wanjob::JobSite& left : {chicago, london}) {
        writeJob("", {left, zurich});
        addNewSite("VIE", "Vienna");
        addNewSite(zurich.id, zurich.name);
        expectClick(kProductTitle, IDOK);
        send(TNL_CMD_WANSITESDONE);
        EXPECT_TRUE(ui.takeMessages().empty());
        EXPECT_EQ(job().sites, (Sites{left, zurich, {"VIE", "Vienna"}})) << left.id;
        EXPECT_EQ(job().product.code, "KIT");
        EXPECT_EQ(job().time, "");
        awaitInstallerEnd();
    }
    EXPECT_EQ(starts(), 2u);
}

TEST_F(JobTest, TheConsoleComesBackWhenTheInstallerEnds) {
    addNewSite(zurich.id, zurich.name);
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    const HWND frame = TCon_GetMainWindow();
    EXPECT_TRUE(IsIconic(frame));
    const std::int64_t start = realMicroseconds();
    // The console is restored from a callback, so messages have to be pumped. The limit of ten
    // seconds keeps a failure from hanging the test.
    PumpMessagesUntil([&] { return !IsIconic(frame) || realMicroseconds() - start > 10'000'000; });
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_EQ(starts(), 1u);
}

TEST_F(JobTest, AScheduledJobStartsOnceWithinTheHourAfterItsTime) {
    // The cases lie at the edges of the window of 1 to 59 minutes, also across midnight: 11:45PM
    // is 59 minutes past at 0:44 and 60 at 0:45. "at 9 p.m." and "13:05p" are times written by
    // hand, and "soon" names none.
    const struct {
        const char* time;
        int hour, minute;
        bool isDue;
    } cases[] = {{"11:00PM", 23, 0, false},  {"11:00PM", 23, 1, true},  {"11:00PM", 0, 30, false},
                 {"11:45PM", 0, 44, true},   {"11:45PM", 0, 45, false}, {"12:00AM", 0, 0, false},
                 {"12:00AM", 0, 1, true},    {"12:30PM", 12, 31, true}, {"10:00", 11, 0, false},
                 {"at 9 p.m.", 21, 5, true}, {"13:05p", 13, 6, true},   {"soon", 0, 1, false}};
    std::size_t expected = 0;
    for (const auto& each : cases) {
        writeJob(each.time, {london});
        tickAt(each.hour, each.minute);
        // The second tick in the same minute finds "Running" in place of the time, and must not
        // start the job again.
        tickAt(each.hour, each.minute);
        EXPECT_EQ(job().time, each.isDue ? "Running" : each.time) << each.time << " at " << each.hour;
        // The count runs on through all cases, and grows by one for each that is due.
        EXPECT_EQ(starts(), expected += each.isDue) << each.time;
    }
}

TEST_F(JobTest, AFailedStartIsReportedOnceAndTriedAgain) {
    // A file that is no program makes the start fail after the job was marked "Running", so the
    // planner has to put the old time back.
    must(writeFile(kInstaller, "junk"));
    writeJob("11:00PM", {london});
    tickAt(23, 1);
    tickAt(23, 2);
    EXPECT_EQ(job().time, "11:00PM");
    // Both ticks tried and failed, but only the first of a row of failures is told.
    EXPECT_EQ(ui.takeMessages().size(), 1u);

    provideInstaller();
    tickAt(23, 3);
    EXPECT_EQ(starts(), 1u);
}

TEST_F(JobTest, SitesAreScheduledAndMoreAreAddedLater) {
    createSites();
    expectClick(kProductTitle, IDOK);
    chooseMenu();
    EXPECT_EQ(GetWindowText(console.activeDocument()), "WAN Installation - TADMIN.SIT");
    EXPECT_EQ(table().rowCount(), 3u);
    WindowDriver(console.handle()).screenshot("wan-window");
    ui.expectDialog(kTimeTitle, [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kSiteCountLabel), "Number of Sites Selected: 2");
        EXPECT_EQ(dialog.text(kStartTimeEdit), "11:00PM");
        look(dialog, "wan-time");
        // A time that cannot be read gets a message and leaves the dialog open for another try.
        dialog.type(kStartTimeEdit, "25:00");
        dialog.click(IDOK);
        EXPECT_TRUE(contains(ui.takeMessage().text, "Please enter a time"));
        dialog.type(kStartTimeEdit, "10:30PM");
        dialog.click(IDOK);
        EXPECT_TRUE(contains(ui.takeMessage().text, "will run at the scheduled time"));
    });
    install({0, 2});
    EXPECT_TRUE(must(readTextFile(kJobPath)).starts_with("[Delay]\r\nTime=10:30PM\r\n"));
    EXPECT_EQ(starts(), 0u);

    ui.expectDialog(kJobTitle, [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(kSelectedSiteList), (Texts{"CHI Chicago", "LON London"}));
        EXPECT_EQ(dialog.text(kJobProductValue), "The Kit");
        look(dialog, "wan-job");
        // Takes Chicago out, the first in the list. London stays as the pending site, so the
        // window then offers only Chicago and Zurich.
        dialog.click(kDeselectButton);
        dialog.click(kAddSitesButton);
    });
    chooseMenu();
    EXPECT_EQ(job().sites, Sites{london});
    EXPECT_EQ(table().rowCount(), 2u);
    expectClick(kTimeTitle, kNowButton);
    // Row 1 is Zurich now. London, which was pending, goes in front of it in the new job.
    install({1, 1});
    EXPECT_EQ(job().sites, (Sites{london, zurich}));
    EXPECT_EQ(job().time, "");
    EXPECT_EQ(starts(), 1u);

    // The choice of "Now" must not outlast its job.
    expectClick(kJobTitle, kAddSitesButton);
    chooseMenu();
    table().select({});
    // This message reaches the window's install step although no row is selected, so the step
    // itself has to cope with an empty selection.
    SendMessage(console.activeDocument(), TNL_WM_ADD);
    EXPECT_EQ(starts(), 1u);
}

// Follows one job through its life: new sites join it while it is scheduled and while it runs,
// then form a job of their own once it is gone, and at last meet an installer that cannot be
// started.
TEST_F(JobTest, NewSitesJoinAScheduledJobOrStartAtOnce) {
    createSites();
    expectClick(kProductTitle, IDOK);
    chooseMenu();
    ui.expectDialog(kTimeTitle, [&](WindowDriver dialog) {
        dialog.click(IDOK);
        ui.takeMessage();
    });
    ASSERT_EQ(table().rowCount(), 3u);
    install({0, 1});
    ASSERT_EQ(job().sites, Sites{chicago});

    addNewSite(zurich.id, zurich.name);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(
        ui.takeMessage().text,
        "A WAN installation of The Kit is scheduled for 11:00PM. The new sites join it, and are installed "
        "at that time.");
    EXPECT_EQ(job().sites, (Sites{chicago, zurich}));
    EXPECT_EQ(job().time, "11:00PM");
    EXPECT_EQ(job().product, (wanjob::Product{"KIT", "The Kit"}));
    EXPECT_EQ(starts(), 0u);
    tickAt(23, 1);
    EXPECT_EQ(starts(), 1u);

    // While it runs, the next new site waits in it after the sites that its installer has still to reach.
    {
        // With the mark held, the "Running" job is not taken for a stopped one, so the new site
        // joins without a second start.
        const File installer = must(file.holdInstaller());
        addNewSite(london.id, london.name);
        send(TNL_CMD_WANSITESDONE);
    }
    EXPECT_EQ(ui.takeMessage().text,
              "A WAN installation of The Kit is running. The new sites join it, and are installed after its "
              "other sites.");
    EXPECT_EQ(job().sites, (Sites{chicago, zurich, london}));
    EXPECT_EQ(job().time, "Running");
    EXPECT_EQ(job().product, (wanjob::Product{"KIT", "The Kit"}));
    EXPECT_EQ(starts(), 1u);

    // Once that one is done, the next new site is a job of its own, to be installed now.
    awaitInstallerEnd();
    // Removes the file, as an installer does that has finished its job.
    must(file.remove());
    addNewSite(london.id, london.name);
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(job().sites, Sites{london});
    EXPECT_EQ(job().time, "");
    EXPECT_EQ(starts(), 2u);

    awaitInstallerEnd();
    must(writeFile(kInstaller, "junk"));
    addNewSite(london.id, london.name);
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(contains(ui.takeMessage().text, "could not be started"));
}

TEST_F(JobTest, ANewSiteThatCouldNotJoinIsNotSaidToHaveJoined) {
    // Held for the whole test, so that the "Running" case is a job at work and not one to be
    // started again.
    const File installer = must(file.holdInstaller());
    for (const char* time : {"11:00PM", "Running"}) {
        writeJob(time, {chicago});
        // The site then fails to be written after the planner has already found the job that it
        // would join. The planner remembers that job but no joined site, and so nothing may be
        // announced when the sites are done.
        injectFault(Fault::kDiskFull, 1);
        addNewSite(zurich.id, zurich.name);
        EXPECT_TRUE(clearFault());
        EXPECT_FALSE(contains(ui.takeMessage().text, "join")) << time;
        send(TNL_CMD_WANSITESDONE);
        EXPECT_TRUE(ui.takeMessages().empty()) << time;
        EXPECT_EQ(job().sites, Sites{chicago}) << time;
        EXPECT_EQ(job().time, time);
        EXPECT_EQ(starts(), 0u) << time;

        // The next one that joins is told so.
        addNewSite(london.id, london.name);
        send(TNL_CMD_WANSITESDONE);
        EXPECT_TRUE(contains(ui.takeMessage().text, "The new sites join it")) << time;
        EXPECT_EQ(job().sites, (Sites{chicago, london})) << time;
    }
}

TEST_F(JobTest, AJobLeftRunningByAStoppedInstallerTakesNewSitesAndStartsAgain) {
    // Its installer was switched off after the first site: nothing holds the job any more.
    Sites sites{chicago, zurich};
    sites[0].isInstalled = true;
    writeJob("Running", sites);
    // The mark is taken and dropped within this statement. That leaves a trace of an installer
    // that was there and has gone; a job that never had a mark would be left alone.
    must(file.holdInstaller());
    addNewSite(london.id, london.name);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(
        ui.takeMessage().text,
        "A WAN installation of Old Product was stopped before it was done. The new sites join it, and it "
        "starts again with the sites that are not installed yet.");
    EXPECT_EQ(job().sites, (Sites{chicago, zurich, london}));
    // Checked by itself, since comparing sites does not cover this flag: the lists above are equal
    // although Chicago is installed in only one of them.
    EXPECT_TRUE(job().sites[0].isInstalled);
    EXPECT_EQ(job().time, "Running");
    EXPECT_EQ(starts(), 1u);

    // Once the installer holds it, it is running, and new sites wait in it.
    const File installer = must(file.holdInstaller());
    addNewSite("VIE", "Vienna");
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(contains(ui.takeMessage().text, "is running"));
    EXPECT_EQ(job().sites.size(), 4u);
    EXPECT_EQ(starts(), 1u);  // No second start.
}

// Between the start and the moment when the installer marks the job as its own, only the console's
// hold on the start shows that somebody is at it. The test goes through the three stages of that:
// an installer on its way, one that has ended while another console holds the start, and one that
// nobody holds.
TEST_F(JobTest, AnInstallerOnItsWayIsNotTakenForStoppedAndAStoppedOneIsStartedAgainOnce) {
    // It takes a while before it holds the job, as a real one does on a busy workstation.
    provideInstaller("sleep 0.3\n");
    writeJob("11:00PM", {chicago});
    tickAt(23, 1);
    EXPECT_EQ(job().time, "Running");
    // The installer is still asleep and has marked nothing; it is the held start that counts here.
    EXPECT_TRUE(file.hasInstaller());
    addNewSite(london.id, london.name);
    {
        // It ends with the job left running, while another console is starting it again.
        const File otherConsole = must(file.holdStart());
        send(TNL_CMD_WANSITESDONE);
        EXPECT_TRUE(contains(ui.takeMessage().text, "is running"));
        EXPECT_EQ(job().sites, (Sites{chicago, london}));
        EXPECT_EQ(starts(), 1u);
        // Long enough for the sleeping installer to end. Every tick now finds the job "Running",
        // and only the other console's hold keeps this one from starting it again.
        pumpTicks(300'000);
        EXPECT_EQ(starts(), 1u);
        // From here on a start fails, so the ticks after the hold has ended show that the restart
        // is tried, and that its failure is told once and not at each tick.
        must(writeFile(kInstaller, "junk"));
    }
    // Then a console's tick starts it again; one that cannot is told once.
    pumpTicks(300'000);
    EXPECT_EQ(ui.takeMessages().size(), 1u);
    // This one does the job, as a real one does.
    provideInstaller(formatText("rm '%s'\n", must(toHostPath(kJobPath)).native));
    pumpTicks(10'000'000, 2);
    EXPECT_EQ(starts(), 2u);
    EXPECT_FALSE(file.exists());
}

TEST_F(JobTest, ARunningJobWithoutAnInstallerMarkIsLeftToItsInstaller) {
    // An installer older than the mark may be at work on it; and a job without sites is not started again.
    writeJob("Running", {chicago});
    // No mark was ever made for this job, so neither the tick nor the new site may take it for
    // stopped.
    tickAt(23, 1);
    addNewSite(london.id, london.name);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(contains(ui.takeMessage().text, "is running"));
    // Now there is a mark that nobody holds, which would allow a restart; the empty list of sites
    // alone has to prevent it.
    must(file.holdInstaller());
    writeJob("Running", {});
    tickAt(23, 2);
    EXPECT_EQ(starts(), 0u);
}

TEST_F(JobTest, ANewSiteNeverWritesAJobWithoutItsInstallSection) {
    // What an installer that deleted a finished job would have left, had a site been written in two steps.
    must(writeFile(kJobPath, "[Site0001]\r\nSiteName=VIE\r\n"));
    // Zurich finds no [Install] section and is written with a whole new job, which drops the stray
    // Vienna. London then finds that section and is added behind it.
    for (const wanjob::JobSite& each : {zurich, london}) addNewSite(each.id, each.name);
    EXPECT_EQ(job().sites, (Sites{zurich, london}));
    EXPECT_EQ(job().product, wanjob::defaultProduct());
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(ui.takeMessages().empty());
    EXPECT_EQ(job().time, "");
    EXPECT_EQ(starts(), 1u);
}

TEST_F(JobTest, NewSitesJoinAJobScheduledSinceTheirProductWasNotChosen) {
    addNewSite(chicago.id, chicago.name);
    // The planner still has this collection open, and knows its job as one without a time. The
    // next site has to look at the file again to notice the schedule.
    expectClick(kProductTitle, IDCANCEL);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_EQ(starts(), 0u);

    // Meanwhile that job has been scheduled, at this console or at another.
    writeJob("11:00PM", {chicago});
    addNewSite(zurich.id, zurich.name);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(contains(ui.takeMessage().text, "is scheduled for 11:00PM"));
    EXPECT_EQ(job().sites, (Sites{chicago, zurich}));
    EXPECT_EQ(job().time, "11:00PM");
    EXPECT_EQ(job().product.code, "OLD");
    EXPECT_EQ(starts(), 0u);
}

// Covers the gap between adding a site and choosing its product. The dialog's handler plays the
// other console, changing the file just before OK is clicked, so the planner has to find out in
// finishNewSites() what became of the job.
TEST_F(JobTest, NewSitesThatAnotherConsoleTookOnWhileTheProductWasChosenGoWithItsJob) {
    // Another console added its own new sites to the same job, and started, scheduled or finished it first.
    const struct {
        const char* time;
        bool isStarted, isDone;
        const char* notice;
    } cases[] = {{"", true, false, "A WAN installation of Old Product is running."},
                 {"11:00PM", false, false, "A WAN installation of Old Product is scheduled for 11:00PM."},
                 {"", false, true, nullptr}};
    for (const auto& each : cases) {
        // Declared outside the handler, so that the mark is still held when the dialog has closed
        // and the planner looks at the job.
        std::optional<File> otherStart;
        addNewSite(london.id, london.name);
        ui.expectDialog(kProductTitle, [&](WindowDriver dialog) {
            writeJob(each.time, {london, chicago});
            if (each.isStarted) otherStart = must(file.holdInstaller());
            if (each.isDone) must(file.remove());
            dialog.click(IDOK);
        });
        send(TNL_CMD_WANSITESDONE);
        const std::vector<ShownMessage> shown = ui.takeMessages();
        EXPECT_EQ(starts(), 0u) << each.time << each.isDone;
        // No installer of this console's will end and bring the window back, so the planner must
        // have restored it itself.
        EXPECT_FALSE(IsIconic(TCon_GetMainWindow())) << each.time << each.isDone;
        if (each.notice) {
            ASSERT_EQ(shown.size(), 1u) << each.time;
            EXPECT_TRUE(shown[0].text.starts_with(each.notice)) << shown[0].text;
            EXPECT_EQ(job().product.code, "OLD");
            // For the job started at once this is still empty. The planner calls it "Running" in
            // its own copy, for the message, and does not write that to the file.
            EXPECT_EQ(job().time, each.time);
            EXPECT_EQ(job().sites, (Sites{london, chicago}));
        } else {
            EXPECT_TRUE(shown.empty());
            // Finding the job gone, the planner must not leave even an empty file behind.
            EXPECT_FALSE(file.exists()) << readTextFile(kJobPath).valueOr("");
        }
        // The mark has to be given up before the next case, whose job is not to look as if an
        // installer were at work on it.
        otherStart.reset();
        must(file.remove());
    }
}

TEST_F(JobTest, NewSitesDoNotWaitForAnInstallerThatHasEndedAndStillShowsItsReport) {
    // It left its failed site to be tried again; the console that started it waits for its report to close.
    writeJob("", {london});
    // Only the start is held, not the installer's mark, so the job does not count as being at
    // work. The new site goes in with the one left over, and the product is asked for as usual.
    const File report = must(file.holdStart());
    addNewSite(zurich.id, zurich.name);
    expectClick(kProductTitle, IDOK);
    send(TNL_CMD_WANSITESDONE);
    EXPECT_TRUE(ui.takeMessages().empty());
    EXPECT_EQ(job().sites, (Sites{london, zurich}));
    EXPECT_EQ(job().product.code, "KIT");
    EXPECT_EQ(starts(), 1u);
}

TEST_F(JobTest, OnlyOkWithoutATimeStartsTheJobUnderReview) {
    const auto review = [&](std::string time, int button) {
        ui.expectDialog(kJobTitle, [=](WindowDriver dialog) {
            dialog.type(kJobTimeEdit, time);
            // Every review takes out the first site still listed, but only OK writes that. Of the
            // three sites Cancel keeps all, OK with a time leaves London and Zurich, and OK
            // without one leaves Zurich and starts the job.
            dialog.click(kDeselectButton);
            dialog.click(button);
        });
        chooseMenu();
    };
    writeJob("", {chicago, london, zurich});
    review("", IDCANCEL);
    EXPECT_EQ(job().sites.size(), 3u);
    review("9:00", IDOK);
    EXPECT_EQ(job().time, "9:00");
    EXPECT_EQ(starts(), 0u);
    review("", IDOK);
    // The job was written without a log file, so the path here shows that OK has filled in the
    // console's own.
    EXPECT_EQ(job(), (wanjob::Job{"", {"OLD", "Old Product"}, "S:\\data\\REMOTE.LOG", {zurich}}));
    EXPECT_EQ(starts(), 1u);
}

TEST_F(JobTest, DeselectingTheLastSiteBeginsAnewAndCancelWritesNothing) {
    createSites();
    writeJob("9:00", {london});
    // London was the only site, so taking it out ends the old job, and the product is asked for as
    // for a new one.
    expectClick(kJobTitle, kDeselectButton);
    expectClick(kProductTitle, IDOK);
    chooseMenu();
    // With the time cancelled the selected row is not written either, so neither the old job nor a
    // new one is in the file.
    expectClick(kTimeTitle, IDCANCEL);
    install({0, 1});
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(starts(), 0u);
}

}  // namespace
}  // namespace tamrel::wansetup
