#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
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

/// Every entry below the folder, by its path from there.
std::vector<std::string> treeOf(const std::string& folder, const std::string& below = {}) {
    std::vector<std::string> found;
    for (const FileInfo& entry : listDirectory(joinPath(folder, below)).valueOr({})) {
        const std::string path = below.empty() ? entry.name : below + "\\" + entry.name;
        found.push_back(path);
        if (entry.isDirectory()) std::ranges::move(treeOf(folder, path), std::back_inserter(found));
    }
    std::ranges::sort(found);
    return found;
}

// Also in the user's own folders, at whatever step it fails; the next creation then makes the site once.
TEST_F(SiteCreateTest, AFailureLeavesOnlyWhatWasThere) {
    const std::string path = must(toDosPath(directory));
    ASSERT_OK(createDirectories(path + "\\data"));
    ASSERT_OK(writeFile(path + "\\notes.txt", "mine"));
    ASSERT_OK(writeFile(path + "\\data\\MINE.TXT", "mine"));
    const std::vector<std::string> before = treeOf(path);

    EXPECT_TRUE(contains(create("TOOLONG").errors, "three letters or digits"));
    for (const int nth : {11, 200, 600}) {
        SCOPED_TRACE(nth);
        const ProgramRun full = create("ABC", {formatText("TAMREL_FAULT=full:%d", nth)});
        EXPECT_EQ(full.exitStatus, 1);
        EXPECT_TRUE(contains(full.errors, "disk is full") || contains(full.errors, "Write error"))
            << full.errors;
        EXPECT_EQ(treeOf(path), before);
    }
    ASSERT_EQ(create("ABC").exitStatus, 0);
    const ProgramRun jobs = runProgram("tamrel", {"job", "list"}, {"TAMREL_SITE=" + directory.native});
    EXPECT_EQ(std::ranges::count(split(jobs.output, '\n'), true,
                                 [](const std::string& line) { return contains(line, "welcome kit"); }),
              1)
        << jobs.output;
}

// A folder deeper than the site's drive reaches holds nothing that a creation could take for its own.
TEST_F(SiteCreateTest, AFolderTooDeepToReachIsLeftAsItIs) {
    std::string deep = directory.native;
    for (int level = 0; level < 30; ++level)
        deep += "/" + std::string(20, static_cast<char>('a' + level % 26));
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/mine.txt") << "mine";
    const ProgramRun made = create("ABC", {"TAMREL_FAULT=full:200"});
    EXPECT_EQ(made.exitStatus, 1) << made.errors;
    EXPECT_TRUE(std::filesystem::exists(deep + "/mine.txt"));
    const ProgramRun again = create("ABC");
    EXPECT_EQ(again.exitStatus, 0) << again.errors;
    EXPECT_TRUE(std::filesystem::exists(deep + "/mine.txt"));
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

/// What `tamrel db check` says of each file of a site's data folder, but the drafts, pre-images and
/// creation marks beside them.
std::map<std::string, std::string> checkedDatabases(const HostPath& site) {
    std::map<std::string, std::string> found;
    const std::string data = must(toDosPath(site / "data"));
    for (const FileInfo& file : listDirectory(data).valueOr({})) {
        if (file.name.ends_with(".pre") || file.name.ends_with("~") || file.name.ends_with(".TMP")) continue;
        const std::string said = runProgram("tamrel", {"db", "check", data + "\\" + file.name}).output;
        const std::size_t sound = said.find(" is sound.");
        found[file.name] = sound == std::string::npos ? "" : said.substr(sound);
    }
    return found;
}

// Killed as it made the site's files, a creation leaves the site marked unfinished: every program is refused
// it, and the next creation makes all of them again, for what is there may be half made; the sample's too.
TEST_F(SiteCreateTest, ACreationCutOffAmidItsFilesIsRefusedAndMadeAgainWhole) {
    const HostPath whole = site.folder() / "whole";
    ASSERT_EQ(runProgram("tamrel", {"site", "create", whole.native, "--id", "HQ1"}).exitStatus, 0);
    const std::map<std::string, std::string> expected = checkedDatabases(whole);
    ASSERT_GE(expected.size(), 6u);

    int halfMade = 0;
    for (const int nth : {20, 60, 100, 140, 180, 220, 400}) {
        SCOPED_TRACE(nth);
        removeTree(must(toDosPath(directory))).ignore();
        std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1", "--sample"};
        EXPECT_NE(runProgram("tamrel", arguments, {formatText("TAMREL_FAULT=kill:%d", nth)}).exitStatus, 0);
        halfMade += checkedDatabases(directory) != expected;

        for (const std::vector<std::string>& used :
             {std::vector<std::string>{"site", "complete"}, std::vector<std::string>{"job", "list"},
              std::vector<std::string>{"run", "true"}}) {
            const ProgramRun refused = runProgram("tamrel", used, {"TAMREL_SITE=" + directory.native});
            EXPECT_TRUE(contains(refused.errors, "was cut off. Make it again with \"tamrel site create\""))
                << used[0] << ": " << refused.errors;
        }
        arguments.pop_back();
        const ProgramRun made = runProgram("tamrel", arguments);
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
        EXPECT_EQ(checkedDatabases(directory), expected);
        EXPECT_EQ(must(listDirectory(must(toDosPath(directory)))).size(),
                  must(listDirectory(must(toDosPath(whole)))).size() + 1);  // What was set aside.
        const ProgramRun completed =
            runProgram("tamrel", {"site", "complete"}, {"TAMREL_SITE=" + directory.native});
        EXPECT_EQ(completed.exitStatus, 0) << completed.errors;
    }
    // Else the kills missed what they are for.
    EXPECT_GT(halfMade, 0);
}

// What the folder held before a creation began is none of its making: one that was cut off and made again
// leaves it as the first left it.
TEST_F(SiteCreateTest, ADatabaseThatWasThereOutlivesACreationThatWasCutOffAndMadeAgain) {
    const HostPath sample = site.folder() / "sample";
    ASSERT_EQ(runProgram("tamrel", {"site", "create", sample.native, "--id", "HQ1", "--sample"}).exitStatus,
              0);
    const std::map<std::string, std::string> kept = checkedDatabases(sample);
    for (const int nth : {60, 140, 220}) {
        SCOPED_TRACE(nth);
        removeTree(must(toDosPath(directory))).ignore();
        ASSERT_OK(createDirectories(must(toDosPath(directory / "data"))));
        ASSERT_OK(copyFile(must(toDosPath(sample / "data/TADMIN.LIC")),
                           must(toDosPath(directory / "data/TADMIN.LIC"))));
        const std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1"};
        EXPECT_NE(runProgram("tamrel", arguments, {formatText("TAMREL_FAULT=kill:%d", nth)}).exitStatus, 0);
        // What a user put there since is set aside with what the creation made.
        ASSERT_OK(writeFile(must(toDosPath(directory / "data/MINE.TXT")), "mine"));
        const ProgramRun made = runProgram("tamrel", arguments);
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
        EXPECT_TRUE(contains(made.output, "is in " + (directory / "CUTOFF/1").native)) << made.output;
        EXPECT_EQ(checkedDatabases(directory)["TADMIN.LIC"], kept.at("TADMIN.LIC"));
        EXPECT_EQ(must(readTextFile(must(toDosPath(directory / "CUTOFF/1/data/MINE.TXT")))), "mine");
        EXPECT_FALSE(fileExists(must(toDosPath(directory / "data/MINE.TXT"))));
    }
    // A failure after the setting aside keeps what was set aside.
    for (const int nth : {40, 80}) {
        SCOPED_TRACE(nth);
        removeTree(must(toDosPath(directory))).ignore();
        const std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1"};
        EXPECT_NE(runProgram("tamrel", arguments, {"TAMREL_FAULT=kill:140"}).exitStatus, 0);
        ASSERT_OK(writeFile(must(toDosPath(directory / "data/MINE.TXT")), "mine"));
        EXPECT_NE(runProgram("tamrel", arguments, {formatText("TAMREL_FAULT=full:%d", nth)}).exitStatus, 0);
        EXPECT_EQ(must(readTextFile(must(toDosPath(directory / "CUTOFF/1/data/MINE.TXT")))), "mine");
        // The failed one took back what it made, which the next does not take for a cut-off one's.
        const ProgramRun made = runProgram("tamrel", arguments);
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
        EXPECT_FALSE(contains(made.output, "cut off")) << made.output;
        EXPECT_FALSE(fileExists(must(toDosPath(directory / "CUTOFF/2"))));
    }
    // Cut off twice, each time after the user put a file of one name there: both are kept.
    {
        removeTree(must(toDosPath(directory))).ignore();
        const std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1"};
        const std::string mine = must(toDosPath(directory / "data/MINE.TXT"));
        for (const char* const text : {"first", "second"}) {
            EXPECT_NE(runProgram("tamrel", arguments, {"TAMREL_FAULT=kill:140"}).exitStatus, 0);
            ASSERT_OK(writeFile(mine, text));
        }
        ASSERT_EQ(runProgram("tamrel", arguments).exitStatus, 0);
        EXPECT_EQ(must(readTextFile(must(toDosPath(directory / "CUTOFF/1/data/MINE.TXT")))), "first");
        EXPECT_EQ(must(readTextFile(must(toDosPath(directory / "CUTOFF/2/data/MINE.TXT")))), "second");
    }
    // A file where the folder for what is set aside goes is named, and left.
    {
        removeTree(must(toDosPath(directory))).ignore();
        const std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1"};
        EXPECT_NE(runProgram("tamrel", arguments, {"TAMREL_FAULT=kill:140"}).exitStatus, 0);
        ASSERT_OK(writeFile(must(toDosPath(directory / "CUTOFF")), "notes"));
        const ProgramRun refused = runProgram("tamrel", arguments);
        EXPECT_NE(refused.exitStatus, 0);
        EXPECT_TRUE(contains(refused.errors, (directory / "CUTOFF").native + " is in the way"))
            << refused.errors;
        EXPECT_EQ(must(readTextFile(must(toDosPath(directory / "CUTOFF")))), "notes");
    }
    // Cut off as it added the sample's licences to that database, a creation leaves the change to be put back
    // from the pre-image file beside it, which must stay there.
    int cutOffInAChange = 0;
    for (int nth = 500; nth < 1500; nth += 50) {
        SCOPED_TRACE(nth);
        removeTree(must(toDosPath(directory))).ignore();
        ASSERT_OK(createDirectories(must(toDosPath(directory / "data"))));
        // Named as a user may have named it: the drive finds it whatever the case.
        ASSERT_OK(copyFile(must(toDosPath(sample / "data/TADMIN.LIC")),
                           must(toDosPath(directory / "data/tadmin.lic"))));
        std::vector<std::string> arguments{"site", "create", directory.native, "--id", "HQ1", "--sample"};
        if (runProgram("tamrel", arguments, {formatText("TAMREL_FAULT=kill:%d", nth)}).exitStatus == 0) break;
        const std::string preImages = must(toDosPath(directory / "data/TADMIN.LIC.pre"));
        if (!fileExists(preImages)) continue;
        ++cutOffInAChange;
        arguments.pop_back();
        ASSERT_EQ(runProgram("tamrel", arguments).exitStatus, 0);
        // Beside the database, for its next user to put the change back from.
        EXPECT_TRUE(fileExists(preImages));
        EXPECT_FALSE(fileExists(must(toDosPath(directory / "CUTOFF/1/data/TADMIN.LIC.pre"))));
    }
    EXPECT_GT(cutOffInAChange, 0);
}

// While a creation runs, others are told so, and another creation of the site is refused.
// Also before it has written the settings.
TEST_F(SiteCreateTest, ACreationThatGoesOnIsNotTakenForOneCutOff) {
    for (const bool madeSettings : {false, true}) {
        SCOPED_TRACE(madeSettings);
        removeTree(must(toDosPath(directory))).ignore();
        if (madeSettings) {
            ASSERT_EQ(runProgram("tamrel", {"site", "create", directory.native, "--id", "HQ1"},
                                 {"TAMREL_FAULT=kill:100"})
                          .exitStatus,
                      137);
        }
        enterSite(directory);
        const File held = must(Site::takeCreationMark());
        for (const std::vector<std::string>& used :
             {std::vector<std::string>{"site", "create", directory.native, "--id", "HQ1"},
              std::vector<std::string>{"job", "list"}}) {
            const ProgramRun refused = runProgram("tamrel", used, {"TAMREL_SITE=" + directory.native});
            EXPECT_NE(refused.exitStatus, 0) << used[0];
            EXPECT_TRUE(contains(refused.errors, "is being created. Try again once that is done."))
                << refused.errors;
        }
        EXPECT_EQ(fileExists(joinPath(Site::dataDirectory(), "TADMIN.TDQ")), madeSettings);
    }
}

}  // namespace
}  // namespace tamrel
