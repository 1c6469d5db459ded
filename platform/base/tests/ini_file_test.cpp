#include "base/ini_file.h"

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
    for (const std::string& text : {std::string("[A]\r\n[B\r\n"), std::string("[A]\nk=\0", 7)}) {
        ASSERT_OK(writeFile(kPath, text));
        const Status status = writeSetting(kPath, "A", "k", "v");
        EXPECT_EQ(status.error(), Error::kInvalidData);
        EXPECT_TRUE(contains(status.message(), "TEST.INI: Line 2"));
        EXPECT_EQ(must(readTextFile(kPath)), text);
    }
    EXPECT_EQ(IniFile().set("A", "k", "v\r\n[Forged]").error(), Error::kInvalidArgument);
}

TEST_F(IniFileTest, NoUpdateIsLostBetweenProcesses) {
    // Each waits for its turn as long as a user would; where every update takes many round trips to a
    // server, fewer race, so that none outwaits that.
    const int writerCount = std::max(3, 6 / testTimeScale());
    const int keysEach = std::max(5, 20 / testTimeScale());
    const ScopeExit local([] { emulateFileServer({}); });
    // Also where the file must be closed before it is renamed over, and the host's lock test sees nothing.
    for (const FileServerQuirks& server : {FileServerQuirks{}, FileServerQuirks{true, true, true}}) {
        emulateFileServer(server);
        const std::string path = formatText("S:\\console\\%s.INI", server.any() ? "SERVER" : "LOCAL");
        std::vector<ChildProcess> writers;
        for (int writer = 0; writer < writerCount; ++writer) {
            writers.emplace_back([&] {
                for (int key = 0; key < keysEach; ++key)
                    must(writeSetting(path, "S", formatText("%d.%d", writer, key), ""));
                return 0;
            });
        }
        for (ChildProcess& writer : writers) EXPECT_EQ(writer.wait(), 0);
        EXPECT_EQ(must(IniFile::load(path)).entries("S").size(),
                  static_cast<std::size_t>(writerCount * keysEach))
            << path;
    }
}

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
        must(IniFile::update(kPath, [&](IniFile& file) {
            seen = file.entries("S").size();
            file.discard();
            return Status();
        }));
        taken += seen;
    };
    for (int round = 0; round < kKeysEach * 2; ++round) take();
    for (ChildProcess& writer : writers) EXPECT_EQ(writer.wait(), 0);
    take();
    EXPECT_EQ(taken, std::size_t{kWriters * kKeysEach});
    EXPECT_FALSE(fileExists(kPath));
}

TEST_F(IniFileTest, AnUpdateKilledAtAnyWriteLeavesTheOldOrTheNewFileAndNothingInTheWay) {
    const ScopeExit local([] { emulateFileServer({}); });
    for (const FileServerQuirks& server : {FileServerQuirks{}, FileServerQuirks{true, true, true}}) {
        emulateFileServer(server);
        const auto dieAt = [](std::uint64_t nth) {
            injectFault(Fault::kKill, nth);
            return writeSetting(kPath, "S", "k", "new").ok() ? 0 : 1;
        };
        for (std::uint64_t nth = 1;; ++nth) {
            ASSERT_OK(writeSetting(kPath, "S", "k", "old"));
            const int exitStatus = runInChild([&] { return dieAt(nth); });
            const std::string value = readSetting(kPath, "S", "k");
            EXPECT_TRUE(value == "old" || value == "new") << "write " << nth << ": " << value;
            if (exitStatus != kKilled) break;
            // Whatever the dead left behind stands in nobody's way.
            ASSERT_OK(writeSetting(kPath, "S", "other", std::to_string(nth))) << "write " << nth;
        }
        EXPECT_EQ(readSetting(kPath, "S", "k"), "new");
        EXPECT_TRUE(must(listDirectory("S:\\console", "*.$IN")).empty()) << "the token of the dead is gone";
    }
}

}  // namespace
}  // namespace tamrel
