/*
 * Tests the configuration exports through the shared block: storing, searching, walking, failed
 * writes, damaged rows and rebuilding the file. The helpers put the inputs in the block, make the
 * call and read the result from the same block, so a step such as kCfgNext goes on from where the
 * call before it stopped. Where the stored rows themselves matter, a test opens the database a
 * second time beside the manager.
 */
#include "base/format.h"
#include "configuration_test.h"
#include "tefdb/table.h"
#include "testing/child_process.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using Texts = std::vector<std::string>;

class ManagerTest : public ConfigurationTest {
protected:
    // A miss is no failure of the call, which returns kCfgOk either way. What tells them apart is
    // searchResult: the id of the match, or a code such as kCfgEndForward.
    int findKey(std::string application, std::string key) {
        block().appName = std::move(application);
        block().alternateKey = std::move(key);
        EXPECT_EQ(get(kCfgFindAlternateKey | kCfgFirst), kCfgOk);
        return block().searchResult;
    }

    /// "description:index" of the match, or the miss.
    std::string findTarget(std::uint32_t flags) {
        // The index counts from 0 within the configuration's targets, so "one:2" is the third
        // target of "one".
        EXPECT_EQ(get(kCfgFindTarget | flags), kCfgOk);
        return (block().found() ? block().description + ":" : "") + std::to_string(block().searchResult);
    }

    Texts enumerate(std::string key, std::uint32_t flags) {
        Texts found;
        block().appName = std::move(key);
        block().flags = flags;
        // Captures nothing, so that it converts to a plain callback; the list travels in the
        // LPARAM instead. Returning 1 asks for the next configuration.
        const CfgEnumProc collect = [](std::uint16_t, TEFCFG* block, LPARAM texts) {
            fromParam<Texts>(texts)->push_back(block->description);
            return 1;
        };
        EXPECT_EQ(TEFCFGENUMCONFIGURATION(0, &block(), collect, toParam(&found)), kCfgOk);
        return found;
    }

    std::uint32_t rowsOf(std::uint32_t table) {
        const tdb::Database database(block().databasePath);
        EXPECT_EQ(SCHMSETCURRENTTBL(database.handle(), table, nullptr), kTdbOk);
        return TDBTBLRECORDCOUNT(database.handle());
    }
};

TEST_F(ManagerTest, StoresForAnotherProcessAndDeletesEveryRow) {
    // The last byte differs from the rest, so a lost or zeroed tail would be noticed.
    Bytes state(3000, 0);
    state.back() = 7;
    // Created before the first use of block(), so each process starts a block of its own. The
    // child waits until the parent has stored everything, and then has to find it by a key in
    // other letter case.
    ChildProcess reader([&] {
        ChildProcess::pause();
        const bool same = findKey("VELTDB7", "KEY") == static_cast<int>(block().id) &&
                          block().appBin == state && block().appBinInfo.at(1).offset == 30u;
        return same ? 0 : 1;
    });
    ASSERT_TRUE(reader.waitUntilPaused());

    // Finds nothing yet, but leaves the application and the key in the block, where the add picks
    // them up.
    EXPECT_EQ(findKey("VELTDB7", "key"), kCfgEndForward);
    ASSERT_EQ(set(kCfgAdd), kCfgOk);
    // The name comes back with the id behind it in hex: with the id 0x1f, VELTDB7 becomes
    // VELTDB71f.
    EXPECT_EQ(block().appName, formatText("VELTDB7%lx", block().id));
    block().appBin = state;
    block().appBinInfo.resize(2);
    block().appBinInfo[1].offset = 30;
    block().targets = {user("BOB"), group("SALES")};
    ASSERT_EQ(set(kCfgUpdate | kCfgById), kCfgOk);
    reader.resume();
    EXPECT_EQ(reader.wait(), 0);

    EXPECT_EQ(rowsOf(5), 2u);
    ASSERT_EQ(set(kCfgDelete | kCfgById), kCfgOk);
    // The delete has to clear the rows in all three tables, not just the configuration's main row.
    for (const std::uint32_t table : {4, 5, 6}) EXPECT_EQ(rowsOf(table), 0u);
}

TEST_F(ManagerTest, KeepsApplicationsWithLikeNamesApart) {
    // With ids appended, APP with the id 0x71 and APP7 with the id 1 would both read APP71, so
    // comparing the beginnings of names is not enough.
    add("APP7", "other");
    const std::uint32_t mine = add("APP", "mine");
    EXPECT_EQ(findKey("APP", "MINE"), static_cast<int>(mine));
    EXPECT_EQ(findKey("APP", "other"), kCfgEndForward);
    // A miss leaves the application and key that were asked for in the block.
    EXPECT_EQ(block().appName, "APP");
    EXPECT_EQ(block().alternateKey, "other");
    // AA sorts before APP, so a search that settled for the next name would wrongly return APP's
    // entries.
    EXPECT_EQ(enumerate("AA", kCfgByName), Texts{});

    // The name ends in the same digit as the id.
    const std::string application = formatText("X%lx", mine + 1);
    add(application, "twin");
    ASSERT_EQ(set(kCfgSaveCopy | kCfgById), kCfgOk);
    EXPECT_EQ(block().appName, formatText("%s%lx", application, block().id));
}

TEST_F(ManagerTest, WalksInBothDirectionsAlsoWithoutTheAgent) {
    for (const char* name : {"a", "b", "c"}) add("APP", name);
    add("ZED", "z");
    DestroyWindow(block().agentWindow);
    EXPECT_EQ(enumerate("APP", kCfgByName), (Texts{"a", "b", "c"}));
    // An empty name with kCfgLast walks backwards through every application, so ZED's entry comes
    // first.
    EXPECT_EQ(enumerate("", kCfgLast), (Texts{"z", "c", "b", "a"}));

    block().appName = "APP";
    // Reading by id keeps the place in the walk, and kCfgNext is not bound to APP: after c it goes
    // on to z of ZED.
    const std::pair<CfgFlag, const char*> steps[] = {
        {kCfgLast, "c"}, {kCfgPrevious, "b"}, {kCfgById, "b"}, {kCfgNext, "c"}, {kCfgNext, "z"}};
    for (const auto& [flag, description] : steps) {
        EXPECT_EQ(get(flag), kCfgOk);
        EXPECT_EQ(block().description, description);
    }
    EXPECT_EQ(get(kCfgNext), kCfgFailed);
    EXPECT_EQ(get(0), kCfgOk);
}

TEST_F(ManagerTest, FindsTargetsThroughGroupsAndTurnsAtTheEnds) {
    // BOB matches twice here: through SALES at index 1 and by his own name, in other letter case,
    // at index 2.
    add("APP", "one", {user("CAROL"), group("SALES"), user("bob")});
    add("APP", "none");
    add("APP", "two", {group("SALES")});
    // Sets the application and the target afresh; a bare findTarget goes on from the last match.
    const auto start = [&](std::uint32_t flags) {
        block().appName = "APP";
        block().targets = {user("BOB")};
        return findTarget(flags);
    };
    EXPECT_EQ(start(kCfgFirst), "one:1");
    EXPECT_EQ(findTarget(kCfgNext), "one:2");
    EXPECT_EQ(findTarget(kCfgNext), "two:0");
    EXPECT_EQ(findTarget(kCfgNext), "-1");
    // After running off the end, the first step back returns the last match again instead of
    // skipping it.
    EXPECT_EQ(findTarget(kCfgPrevious), "two:0");
    // With groups ignored, "two" has no match left and "one" has just index 2, so the next step
    // back runs off the front.
    EXPECT_EQ(start(kCfgLast | kCfgIgnoreGroups), "one:2");
    EXPECT_EQ(findTarget(kCfgPrevious | kCfgIgnoreGroups), "-2");
}

TEST_F(ManagerTest, ASetThatCannotBeStoredSaysSoAndLosesNothing) {
    UiDriver ui;
    add("APP", "kept", {user("BOB")});
    block().description = "changed";
    // Far more than the 31,232 bytes (0x7A00) that StoredBytes can hold, so the update has to
    // fail, and the new description must not be stored either.
    block().appBin.resize(100'000);
    EXPECT_EQ(set(kCfgUpdate | kCfgById), kCfgFailed);
    EXPECT_EQ(ui.takeMessage().text, "Error updating the Tef Configuration database.");
    EXPECT_EQ(get(kCfgById), kCfgOk);
    EXPECT_EQ(block().description, "kept");
    EXPECT_EQ(TEFCFGSETCONFIGURATION(nullptr), kCfgFailed);
}

TEST_F(ManagerTest, LostTargetsAreReportedAndNotTakenFromTheNextConfiguration) {
    UiDriver ui;
    const std::uint32_t damaged = add("APP", "damaged", {user("BOB"), user("ALICE")});
    add("APP", "next", {user("CAROL")});
    const tdb::Database database(block().databasePath);
    ASSERT_EQ(SCHMSETCURRENTTBL(database.handle(), 5, nullptr), kTdbOk);
    // The rows of "damaged" come first in the index, so each pass removes one of its targets.
    // After the second pass the first row left is CAROL's, which belongs to "next" and must not be
    // returned for "damaged".
    for (const std::size_t left : {1, 0}) {
        ASSERT_EQ(TDBRECORDSKIPEX(database.handle(), 5, kDbFirst), kTdbOk);
        ASSERT_EQ(TDBRECORDREAD(database.handle()), kTdbOk);
        ASSERT_EQ(TDBRECORDDELETE(database.handle()), kTdbOk);
        block().id = damaged;
        EXPECT_EQ(get(kCfgById), kCfgOk);
        EXPECT_EQ(block().targets.size(), left);
    }
    EXPECT_EQ(ui.takeMessage().text, "Error retrieving data from the Tef Configuration database.");
}

TEST_F(ManagerTest, TheFileSurvivesCheckAndRebuild) {
    // Two entries share a key of the greatest length, and the loop repeats its seven keys, so the
    // rebuild meets long and duplicate keys alike.
    const std::string longest(TEFCFG::kMaxTextLength, 'k');
    add("APP", longest);
    add("APP", longest);
    for (int i = 0; i < 40; ++i) add("APP", formatText("Key %d", i % 7), {user("BOB"), group("SALES")});
    const std::string path = block().databasePath;
    // Lets go of the file before the other program works on it; enumerate starts a new block
    // afterwards.
    closeBlock();

    for (const char* action : {"check", "rebuild", "check"}) {
        const ProgramRun run = runProgram("tamrel", {"db", action, path});
        EXPECT_EQ(run.exitStatus, 0) << action << run.output << run.errors;
    }
    // Two long entries and 40 from the loop; deleting one of them leaves the 41 rows expected
    // below.
    EXPECT_EQ(enumerate("APP", kCfgByName).size(), 42u);
    EXPECT_GE(findKey("APP", "key 3"), 0);
    EXPECT_EQ(block().targets.size(), 2u);
    EXPECT_EQ(set(kCfgDelete | kCfgById), kCfgOk);
    EXPECT_EQ(rowsOf(6), 41u);
}

}  // namespace
}  // namespace tamrel
