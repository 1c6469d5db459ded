/*
 * Exercises INI files through parsing and editing in memory, and through read-change-write updates
 * that several processes make to one file. The tests of updates share a scheme: child processes
 * call `writeSetting` or `IniFile::update`, some stop inside the update's callback and so keep
 * their turn, and the parent resumes or kills them and then reads the file back. Several tests run
 * twice, once with plain file rules and once with emulated file server quirks, which are
 * process-wide state and are put back on scope exit. What is checked afterwards is the file's
 * content, its errors and whether helper files remain in the directory.
 */
#include "base/ini_file.h"

#include "base/clock.h"
#include "base/faults.h"
#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/scope_exit.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using IniFileTest = SiteTest;
constexpr std::string_view kPath = "S:\\console\\TEST.INI";

// An edit touches only the lines it concerns. Names match in any case, a changed key keeps its
// place, and a new key goes after the section's last line that isn't blank, so `c` lands after
// `loose` and before the blank line. Values with outer spaces are quoted, and a new section is set
// off by a blank line.
TEST_F(IniFileTest, ChangesKeepOrderAndComments) {
    IniFile file = must(IniFile::parse("; top\n[One]\n a = 1 \nloose\nb=\" 2\"\n\n; about two\n[Two]\n"));
    EXPECT_EQ(file.getInt("ONE", "A"), 1);
    EXPECT_EQ(file.get("one", "b"), " 2");
    ASSERT_OK(file.set("one", "a", "x"));
    ASSERT_OK(file.set("one", "c", "y "));
    ASSERT_OK(file.set("Three", "d", ""));
    file.remove("One", "B");
    EXPECT_EQ(file.text(), "; top\n[One]\na=x\nloose\nc=\"y \"\n\n; about two\n[Two]\n\n[Three]\nd=\n");
}

TEST_F(IniFileTest, AMalformedFileIsReportedAndLeftAlone) {
    // The explicit length 7 keeps the trailing NUL, which a plain C string would drop. Both texts
    // break on their second line, one by an unclosed section header and one by the NUL.
    for (const std::string& text : {std::string("[A]\r\n[B\r\n"), std::string("[A]\nk=\0", 7)}) {
        ASSERT_OK(writeFile(kPath, text));
        const Status status = writeSetting(kPath, "A", "k", "v");
        EXPECT_EQ(status.error(), Error::kInvalidData);
        EXPECT_TRUE(contains(status.message(), "TEST.INI: Line 2"));
        EXPECT_EQ(must(readTextFile(kPath)), text);
    }
    // A value with a line break would be read back as further lines, here as a new section, so it
    // is refused.
    EXPECT_EQ(IniFile().set("A", "k", "v\r\n[Forged]").error(), Error::kInvalidArgument);
}

TEST_F(IniFileTest, NoUpdateIsLostBetweenProcessesAndEachHasItsTurn) {
    // Each waits for as long as the others move on, so as many race over a slow server as over a local disk;
    // there each makes fewer updates, which take many round trips.
    constexpr int kWriters = 6;
    // At a time scale of 1 each writer makes 20 updates; at 10 the quotient is 2 and the floor of
    // 5 applies.
    const int keysEach = std::max(5, 20 / testTimeScale());
    const ScopeExit local([outer = emulatedFileServer()] { emulateFileServer(outer); });
    // Also where the file must be closed before it is renamed over, and the host's lock test sees nothing.
    for (const FileServerQuirks& server : {FileServerQuirks{}, FileServerQuirks{true, true, true}}) {
        emulateFileServer(server);
        // Each pass has its own file, as the second would otherwise find the first one's entries
        // and a turn counter that is already advanced.
        const std::string path = formatText("S:\\console\\%s.INI", server.any() ? "SERVER" : "LOCAL");
        std::vector<ChildProcess> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            writers.emplace_back([&] {
                must(writeSetting(path, "Ready", std::to_string(writer), "1"));
                ChildProcess::pause();
                for (int key = 0; key < keysEach; ++key) {
                    must(IniFile::update(path, [&](IniFile& file) {
                        // The counter is read and raised within one update, so the number stored
                        // under a writer's key is its place in the overall order. Two updates that
                        // overlapped would take the same number, and one would overwrite the
                        // other's key.
                        const std::int32_t turn = file.getInt("Turns", "Next", 0);
                        TAMREL_TRY(file.set("Turns", "Next", std::to_string(turn + 1)));
                        return file.set("S", formatText("%d.%d", writer, key), std::to_string(turn));
                    }));
                }
                return 0;
            });
        }
        // All at once, so that none has its first turns before the others come.
        for (ChildProcess& writer : writers) ASSERT_TRUE(writer.waitUntilPaused());
        for (ChildProcess& writer : writers) writer.resume();
        for (ChildProcess& writer : writers) EXPECT_EQ(writer.wait(), 0);
        const IniFile file = must(IniFile::load(path));
        // Keys are unique by writer and index, so 6 writers with 20 keys must leave exactly 120
        // entries; a lost update shows as a smaller count.
        ASSERT_EQ(file.entries("S").size(), static_cast<std::size_t>(kWriters * keysEach)) << path;
        // First come, first served, once all have come: one that comes back at once finds at most all the
        // others ahead of it, and a few more if it is slow to come back.
        const auto turnOf = [&](int writer, int key) {
            return file.getInt("S", formatText("%d.%d", writer, key));
        };
        // The latest of the first turns: from here on every writer has been served once. Gaps that
        // begin earlier are not measured, since the queue was still filling.
        int allCame = 0;
        for (int writer = 0; writer < kWriters; ++writer) allCame = std::max(allCame, turnOf(writer, 0));
        EXPECT_LT(allCame, kWriters * keysEach / 2) << path << ": one came last by far";
        for (int writer = 0; writer < kWriters; ++writer) {
            std::string turns;
            int longestWait = 0;
            for (int key = 0; key < keysEach; ++key) {
                turns += formatText(" %d", turnOf(writer, key));
                // In strict rotation a writer served at turn 30 is served again at 36, a gap of 6.
                // The check allows up to 12.
                if (key > 0 && turnOf(writer, key - 1) >= allCame)
                    longestWait = std::max(longestWait, turnOf(writer, key) - turnOf(writer, key - 1));
            }
            EXPECT_LE(longestWait, 2 * kWriters) << path << ": all had come by turn " << allCame
                                                 << ", writer " << writer << " had turns" << turns;
        }
    }
}

// Writers add 4 times 25 distinct keys while the parent repeatedly counts and discards. The sum of
// the counts must come to 100: less means an entry vanished uncounted, more means one was counted
// twice.
TEST_F(IniFileTest, AFileDiscardedInItsTurnLosesNoUpdateOfAnother) {
    // One takes what the others add, and deletes the file; nothing added is neither taken nor left.
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 25;
    std::vector<ChildProcess> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&] {
            for (int key = 0; key < kKeysEach; ++key)
                must(writeSetting(kPath, "S", formatText("%d.%d", writer, key), ""));
            return 0;
        });
    }
    std::size_t taken = 0;
    const auto take = [&] {
        std::size_t seen = 0;
        // Counting and discarding happen in the same turn, so no entry can arrive between them.
        // The update must also succeed when an earlier round has already deleted the file.
        must(IniFile::update(kPath, [&](IniFile& file) {
            seen = file.entries("S").size();
            file.discard();
            return Status();
        }));
        taken += seen;
    };
    for (int round = 0; round < kKeysEach * 2; ++round) take();
    for (ChildProcess& writer : writers) EXPECT_EQ(writer.wait(), 0);
    // The writers have exited by now, so this last round collects whatever they added after the
    // loop and leaves no file.
    take();
    EXPECT_EQ(taken, std::size_t{kWriters * kKeysEach});
    EXPECT_FALSE(fileExists(kPath));
}

TEST_F(IniFileTest, OneThatStopsInItsTurnHoldsTheNextUntilTheWaitEndsAndOneThatDiesNobody) {
    ASSERT_OK(writeSetting(kPath, "S", "k", "old"));
    // Pausing inside the callback keeps the turn taken, and "never" is not yet set when the
    // process is killed.
    ChildProcess holder([] {
        must(IniFile::update(kPath, [](IniFile& file) {
            ChildProcess::pause();
            return file.set("S", "k", "never");
        }));
        return 0;
    });
    ASSERT_TRUE(holder.waitUntilPaused());
    const std::int64_t start = realMicroseconds();
    EXPECT_EQ(writeSetting(kPath, "S", "k", "late").error(), Error::kSharingViolation);
    EXPECT_GE(realMicroseconds() - start, 10'000'000) << "it waits as long as a user would";

    // The exit code carries the result to the parent, because an expectation that fails in a child
    // would not be seen here.
    ChildProcess waiter([] { return writeSetting(kPath, "S", "waiter", "in").ok() ? 0 : 1; });
    sleepRealMicroseconds(200'000);  // Long enough to join the queue, mostly.
    EXPECT_EQ(holder.kill(), kKilled);
    EXPECT_EQ(waiter.wait(), 0);
    ASSERT_OK(writeSetting(kPath, "S", "k", "new"));
    EXPECT_EQ(readSetting(kPath, "S", "k"), "new");
    EXPECT_EQ(readSetting(kPath, "S", "waiter"), "in");
    for (const char* const leftovers : {"*.$IN", "*.$IQ"})
        EXPECT_TRUE(must(listDirectory("S:\\console", leftovers)).empty()) << leftovers;
}

TEST_F(IniFileTest, OneKilledWhileItWaitsForItsTurnHoldsNobodyBehindIt) {
    const ScopeExit local([outer = emulatedFileServer()] { emulateFileServer(outer); });
    // Where the host frees a dead process's locks it waits on them, elsewhere it looks again and again.
    for (const FileServerQuirks& server : {FileServerQuirks{}, FileServerQuirks{true, true, true}}) {
        emulateFileServer(server);
        ASSERT_OK(writeSetting(kPath, "S", "k", "old"));
        ChildProcess holder([] {
            must(IniFile::update(kPath, [](IniFile& file) {
                ChildProcess::pause();
                return file.set("S", "k", "held");
            }));
            return 0;
        });
        ASSERT_TRUE(holder.waitUntilPaused());
        const auto waiter = [](const char* key) {
            return ChildProcess([key] { return writeSetting(kPath, "S", key, "in").ok() ? 0 : 1; });
        };
        // The order matters: `dying` should queue behind the holder, and `behind` after `dying`,
        // so that the killed process is the one `behind` waits for.
        ChildProcess dying = waiter("dying");
        sleepRealMicroseconds(200'000);  // Long enough to join the queue, mostly.
        ChildProcess behind = waiter("behind");
        sleepRealMicroseconds(200'000);
        // The holder still has its turn, so `dying` is killed before it could write, and its key
        // must be missing at the end.
        EXPECT_EQ(dying.kill(), kKilled);
        holder.resume();
        EXPECT_EQ(holder.wait(), 0);
        EXPECT_EQ(behind.wait(), 0);
        // Over SMB the queue may outlast them, for the next one to delete.
        ASSERT_OK(writeSetting(kPath, "S", "next", "in"));
        const IniFile file = must(IniFile::load(kPath));
        EXPECT_EQ(file.get("S", "k"), "held");
        EXPECT_EQ(file.get("S", "behind"), "in");
        EXPECT_FALSE(file.find("S", "dying"));
        for (const char* const leftovers : {"*.$IN", "*.$IQ"})
            EXPECT_TRUE(must(listDirectory("S:\\console", leftovers)).empty()) << leftovers;
    }
}

// Kills an update at its first write, then its second, and so on, until one runs to its end.
TEST_F(IniFileTest, AnUpdateKilledAtAnyWriteLeavesTheOldOrTheNewFileAndNothingInTheWay) {
    const ScopeExit local([outer = emulatedFileServer()] { emulateFileServer(outer); });
    for (const FileServerQuirks& server : {FileServerQuirks{}, FileServerQuirks{true, true, true}}) {
        emulateFileServer(server);
        const auto dieAt = [](std::uint64_t nth) {
            // The fault is set inside the child, so the parent's own writes go through
            // undisturbed.
            injectFault(Fault::kKill, nth);
            return writeSetting(kPath, "S", "k", "new").ok() ? 0 : 1;
        };
        // There is no fixed upper bound. If an update made 5 writes, the children for 1 to 5 would
        // die and the sixth would finish and end the loop.
        for (std::uint64_t nth = 1;; ++nth) {
            // Resetting the value each round keeps a "new" from an earlier round from hiding what
            // this one left.
            ASSERT_OK(writeSetting(kPath, "S", "k", "old"));
            const int exitStatus = runInChild([&] { return dieAt(nth); });
            const std::string value = readSetting(kPath, "S", "k");
            EXPECT_TRUE(value == "old" || value == "new") << "write " << nth << ": " << value;
            if (exitStatus != kKilled) break;
            // Whatever the dead left behind stands in nobody's way.
            ASSERT_OK(writeSetting(kPath, "S", "other", std::to_string(nth))) << "write " << nth;
        }
        // The loop ends only with a child that was not killed, so its value must have arrived.
        EXPECT_EQ(readSetting(kPath, "S", "k"), "new");
        for (const char* const leftovers : {"*.$IN", "*.$IQ"})
            EXPECT_TRUE(must(listDirectory("S:\\console", leftovers)).empty())
                << "what the dead left is gone";
    }
}

}  // namespace
}  // namespace tamrel
