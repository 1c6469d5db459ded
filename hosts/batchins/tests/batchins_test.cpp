#include <algorithm>

#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "base/path.h"
#include "base/process.h"
#include "base/site.h"
#include "tefsite/tefsite.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "wanjob/job_file.h"

namespace tamrel {
namespace {

using Sites = std::vector<wanjob::JobSite>;

class BatchInstallTest : public SiteTest {
protected:
    BatchInstallTest() {
        EXPECT_EQ(runProgram("tamrel-site", {"create", root.native, "--id", "HQ1", "--sample"}).exitStatus,
                  0);
        enterSite(root);
    }

    static void addSite(std::string_view id, std::string_view path) {
        TCSITELIST list;
        ASSERT_EQ(list.OPEN(Site::dataDirectory()), kSiteOk);
        SITE_STRUCT record = TCSITE().GET();
        record.Site_ContainerLnk = list.link();
        record.Site_ID.assignCut(id);
        ASSERT_TRUE(record.setDataPath(path));
        ASSERT_EQ(list.SAVESITERECORD(record), kSiteOk);
        ASSERT_EQ(TASITE_INITDEFAULTFTL(0, record), kSiteOk);
    }

    ProgramRun install(Sites sites) const {
        must(file.write({"Running", wanjob::defaultProduct(), "S:\\data\\REMOTE.LOG", std::move(sites)}));
        return runProgram("batchins", {});
    }

    const HostPath root = site.folder() / "sample";
    const wanjob::JobFile file{"S:\\data\\WANSETUP.INF"};
};

TEST_F(BatchInstallTest, EachInstalledSiteHasItsOwnIdAndTheTree) {
    must(createDirectories("\\\\BRANCH\\VOL\\ADMIN\\data"));  // Not the site's.
    addSite("NYC", "\\\\BRANCH\\VOL\\ADMIN\\SITEDATA");
    const ProgramRun run = install({{"LON", "London"}, {"NYC", "New York"}});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_FALSE(file.exists());

    for (const auto& [id, directory] :
         {std::pair{"LON", "branches/london"}, {"NYC", "shares/branch/ADMIN"}}) {
        enterSite(root / directory);
        EXPECT_EQ(Site::id(), id);
        EXPECT_TRUE(fileExists("S:\\console\\NOTES.TXT"));
        TCSITELIST list;
        SITE_STRUCT own;
        ASSERT_EQ(list.OPEN(Site::dataDirectory()), kSiteOk);
        ASSERT_EQ(list.GETSITERECORD(id, &own), kSiteOk);
        EXPECT_EQ(own.parentId(), "HQ1");
        EXPECT_TRUE(isSameFile(own.dataPath(), Site::dataDirectory()));
        EXPECT_EQ(runProgram("tamrel-job", {"list"}).exitStatus, 0);
        EXPECT_TRUE(fileExists("S:\\console\\VELVWR7.INI"));
        EXPECT_EQ(readSetting(Site::consoleSettingsPath(), "Journal", "JrnlFldPath"),
                  joinPath(directoryOf(own.dataPath()), "console\\journal.fld"));
    }
}

TEST_F(BatchInstallTest, InstallingAgainKeepsWhatTheSiteHasAndReportsWhatItCannotMake) {
    ASSERT_EQ(install({{"LON", "London"}}).exitStatus, 0);
    const std::string london = "S:\\branches\\london\\";
    const char* const kept[] = {"console\\VELVWR7.INI", "data\\TADMIN.TDQ",  "data\\APPLICAT.DAT",
                                "data\\TADMIN.INV",     "data\\LICENSE.LOG", "data\\TADMIN.LIC",
                                "data\\TAMETER.CFG"};
    for (const char* name : kept) {
        ASSERT_TRUE(fileExists(london + name)) << name;
        must(writeFile(london + name, "in use"));
    }
    must(writeSetting(london + "console\\TADMIN.CFG", "Console", "Color0", "7"));
    ASSERT_EQ(install({{"LON", "London"}}).exitStatus, 0);
    for (const char* name : kept) EXPECT_EQ(must(readTextFile(london + name)), "in use") << name;
    EXPECT_EQ(readSetting(london + "console\\TADMIN.CFG", "Console", "Color0"), "7");

    must(deleteFile(london + "data\\TADMIN.TDQ"));
    must(createDirectory(london + "data\\TADMIN.TDQ"));
    EXPECT_EQ(install({{"LON", "London"}}).exitStatus, 1);
    EXPECT_TRUE(contains(must(readTextFile("S:\\data\\REMOTE.LOG")), "Cannot create the job queue"));
}

TEST_F(BatchInstallTest, SitesThatFailStayInTheJobAndNoSiteTakesAnothersDirectory) {
    addSite("FAR", "\\\\GONE\\VOL\\DATA");
    addSite("OWN", "S:\\other");
    addSite("TWO", "S:\\branches\\chicago\\second");
    const ProgramRun run =
        install({{"FAR", "Far"}, {"CHI", "Chicago"}, {"OWN", "Next door"}, {"TWO", "Second"}});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.errors, "Chicago (CHI): installed."));
    EXPECT_EQ(must(file.read()).sites, (Sites{{"FAR", "Far"}, {"OWN", "Next door"}, {"TWO", "Second"}}));
    EXPECT_EQ(must(file.read()).time, "");
    EXPECT_EQ(Site::id(), "HQ1");
}

TEST_F(BatchInstallTest, SitesAddedWhileTheJobRunsAreInstalledAfterItsOwn) {
    must(file.write({"Running", wanjob::defaultProduct(), "S:\\data\\REMOTE.LOG", {{"LON", "London"}}}));
    Process installer = must(Process::start({.program = must(findInstalledProgram("batchins"))}));
    // The log begins with the first site's steps, so the installer has read the job by then.
    while (!fileExists("S:\\data\\REMOTE.LOG") && installer.isRunning()) sleepRealMicroseconds(1000);
    must(file.writeSiteId(2, "CHI"));
    must(file.writeSiteName(2, "Chicago"));
    EXPECT_EQ(installer.wait(), 0);
    EXPECT_FALSE(file.exists());
    const std::string log = must(readTextFile("S:\\data\\REMOTE.LOG"));
    EXPECT_TRUE(contains(log, "London (LON): installed.")) << log;
    EXPECT_TRUE(contains(log, "Chicago (CHI): installed.")) << log;
}

TEST_F(BatchInstallTest, ASiteAddedWhileTheInstallerDecidesWhetherItIsDoneIsInstalled) {
    must(file.write({"Running", wanjob::defaultProduct(), "S:\\data\\REMOTE.LOG", {{"LON", "London"}}}));
    Process installer = must(Process::start({.program = must(findInstalledProgram("batchins"))}));
    while (!fileExists("S:\\data\\REMOTE.LOG") && installer.isRunning()) sleepRealMicroseconds(1000);
    // A console takes its turn at the job before the installer has done its site, and adds one only once the
    // installer has come to look whether more are left.
    must(file.update([&](IniFile& job) {
        while (!contains(readTextFile("S:\\data\\REMOTE.LOG").valueOr(""), "London (LON): installed.") &&
               installer.isRunning())
            sleepRealMicroseconds(1000);
        sleepRealMicroseconds(100'000);
        return wanjob::putSite(job, 2, {"CHI", "Chicago"});
    }));
    EXPECT_EQ(installer.wait(), 0);
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(contains(must(readTextFile("S:\\data\\REMOTE.LOG")), "Chicago (CHI): installed."));
}

TEST_F(BatchInstallTest, AnInstallerStoppedMidJobLeavesItRunningForTheNextToGoOn) {
    must(file.write({"Running",
                     wanjob::defaultProduct(),
                     "S:\\data\\REMOTE.LOG",
                     {{"LON", "London"}, {"CHI", "Chicago"}}}));
    Process installer = must(Process::start({.program = must(findInstalledProgram("batchins"))}));
    while (installer.isRunning() && !file.hasInstaller()) sleepRealMicroseconds(1000);
    EXPECT_TRUE(file.hasInstaller());
    for (;; sleepRealMicroseconds(1000)) {
        const wanjob::Job job = file.read().valueOr({});
        if (!installer.isRunning() || (!job.sites.empty() && job.sites[0].isInstalled)) break;
    }
    installer.kill();
    installer.wait();

    const wanjob::Job left = must(file.read());
    EXPECT_FALSE(file.hasInstaller());
    EXPECT_EQ(left.time, "Running");
    ASSERT_EQ(left.sites, (Sites{{"LON", "London"}, {"CHI", "Chicago"}}));
    EXPECT_TRUE(left.sites[0].isInstalled);
    must(writeFile("S:\\data\\REMOTE.LOG", ""));
    const ProgramRun next = runProgram("batchins", {});
    EXPECT_EQ(next.exitStatus, 0) << next.errors;
    EXPECT_FALSE(file.exists());
    const std::string log = must(readTextFile("S:\\data\\REMOTE.LOG"));
    EXPECT_FALSE(contains(log, "London (LON)")) << log;
    EXPECT_TRUE(contains(log, "Chicago (CHI): installed.")) << log;
}

TEST_F(BatchInstallTest, AnInstallerKilledAtAnyWriteLosesNoSite) {
    const std::string log = "S:\\data\\REMOTE.LOG";
    const Sites sites{{"LON", "London"}, {"CHI", "Chicago"}};
    must(file.holdInstaller());  // As the console that marked it "Running" has made it.
    for (int nth = 1;; ++nth) {
        must(writeFile(log, ""));
        must(file.write({"Running", wanjob::defaultProduct(), log, sites}));
        const ProgramRun killed = runProgram("batchins", {}, {formatText("TAMREL_FAULT=kill:%d", nth)});
        if (killed.exitStatus != kKilled) break;
        // Each site is installed, or still in a job that the next console sees has lost its installer.
        const std::string written = must(readTextFile(log));
        const IniFile left = must(IniFile::load("S:\\data\\WANSETUP.INF"));
        const wanjob::Job job = wanjob::jobIn(left);
        EXPECT_FALSE(file.hasInstaller()) << "write " << nth;
        if (file.exists()) {
            EXPECT_TRUE(left.hasSection("Install")) << "write " << nth;
            EXPECT_EQ(job.time, "Running") << "write " << nth;
        }
        for (const wanjob::JobSite& site : sites) {
            const bool isInJob = std::ranges::find(job.sites, site) != job.sites.end();
            EXPECT_TRUE(isInJob || contains(written, site.name + " (" + site.id + "): installed."))
                << site.id << " at write " << nth;
        }
        if (!file.exists()) continue;
        const ProgramRun next = runProgram("batchins", {});
        EXPECT_EQ(next.exitStatus, 0) << "write " << nth << ": " << next.errors;
        EXPECT_FALSE(file.exists()) << "write " << nth;
        // A site that the killed one had installed, even if it could not mark it, is not installed again.
        const std::string all = must(readTextFile(log));
        for (const wanjob::JobSite& site : sites) {
            const std::string line = site.name + " (" + site.id + "): installed.";
            EXPECT_EQ(all.find(line), all.rfind(line)) << site.id << " at write " << nth << ":\n" << all;
        }
    }
}

}  // namespace
}  // namespace tamrel
