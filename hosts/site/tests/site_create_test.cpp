#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "vellsm/vellsm.h"

namespace tamrel {
namespace {

class SiteCreateTest : public SiteTest {
protected:
    ProgramRun create(const std::string& id, std::vector<std::string> environment = {}) const {
        return runProgram("tamrel", {"site", "create", directory.native, "--id", id, "--sample"},
                          std::move(environment));
    }

    const HostPath directory = site.folder() / "new site";
};

TEST_F(SiteCreateTest, MakesASiteOnce) {
    const ProgramRun first = create("xy1");
    ASSERT_EQ(first.exitStatus, 0) << first.errors;
    const ProgramRun second = create("ZZZ");
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_TRUE(contains(second.errors, "already holds a site"));

    enterSite(directory);
    EXPECT_OK(Site::check());
    EXPECT_EQ(Site::id(), "XY1");
    EXPECT_EQ(readSetting(Site::agentSettingsPath(), "Options", "SITEID"), "XY1");
    EXPECT_TRUE(directoryExists(Site::dataDirectory()));
}

// What the licence list counts is what the list of current users shows, before and after the sweep that
// releases the sample's users.
TEST_F(SiteCreateTest, TheSampleCountsTheUsersThatItShows) {
    ASSERT_EQ(create("HQ1").exitStatus, 0);
    enterSite(directory);
    ASSERT_EQ(LSMINIT(nullptr), kLsSuccess);
    LSMHANDLE files = 0;
    ASSERT_EQ(LSMOPEN(joinPath(Site::dataDirectory(), kLicenseDatabaseFile).c_str(), &files), kLsSuccess);
    const auto heldSeats = [&] {
        int held = 0;
        LICENSE_REC license;
        for (LsStatus found = LSMLICENSEFINDFIRST(files, &license); found == kLsSuccess;
             found = LSMLICENSEFINDNEXT(files, &license)) {
            int shown = 0;
            CONTEXT_REC context;
            for (LsStatus user = LSMCONTEXTFINDFIRST(files, &license, &context); user == kLsSuccess;
                 user = LSMCONTEXTFINDNEXT(files, &license, &context))
                shown += !context.isQueued();
            EXPECT_EQ(license.inUse, shown) << license.product.str();
            held += shown;
        }
        return held;
    };
    EXPECT_EQ(heldSeats(), 2);
    EXPECT_EQ(LSMCONTEXTCLEANUP(files), kLsSuccess);
    EXPECT_EQ(heldSeats(), 0);
    LSMCLOSE(files);
    LSMDONE(nullptr);
}

TEST_F(SiteCreateTest, AFailureLeavesOnlyWhatWasThere) {
    const std::string path = must(toDosPath(directory));
    ASSERT_OK(createDirectory(path));
    ASSERT_OK(writeFile(path + "\\notes.txt", "mine"));

    EXPECT_TRUE(contains(create("TOOLONG").errors, "three letters or digits"));
    const ProgramRun full = create("ABC", {"TAMREL_FAULT=full:11"});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_TRUE(contains(full.errors, "disk is full"));
    EXPECT_EQ(must(listDirectory(path)).size(), 1u);
}

// Killed as it put its settings in place, a creation leaves TADMIN.CFG empty, or without the site's ID.
TEST_F(SiteCreateTest, ACreationCutOffBeforeTheIdIsMadeAgain) {
    for (const char* left : {"", "[Console]\r\nColor0=1\r\n"}) {
        SCOPED_TRACE(left);
        const std::string path = must(toDosPath(directory));
        removeTree(path).ignore();
        ASSERT_OK(createDirectories(path + "\\console"));
        ASSERT_OK(writeFile(path + "\\console\\TADMIN.CFG", left));

        const ProgramRun completed =
            runProgram("tamrel", {"site", "complete"}, {"TAMREL_SITE=" + directory.native});
        EXPECT_EQ(completed.exitStatus, 1);
        EXPECT_TRUE(contains(completed.errors, "was cut off")) << completed.errors;
        EXPECT_TRUE(contains(completed.errors, "tamrel site create")) << completed.errors;

        const ProgramRun created = create("HQ1");
        ASSERT_EQ(created.exitStatus, 0) << created.errors;
        EXPECT_EQ(readSetting(path + "\\console\\TADMIN.CFG", "Console", "SiteID"), "HQ1");
        const ProgramRun again =
            runProgram("tamrel", {"site", "complete"}, {"TAMREL_SITE=" + directory.native});
        EXPECT_EQ(again.exitStatus, 0) << again.errors;
    }
}

}  // namespace
}  // namespace tamrel
