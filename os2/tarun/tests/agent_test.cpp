#include "agent.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/text.h"
#include "os2/simulation.h"
#include "os2/system.h"
#include "tadisk/disk.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel::tarun {
namespace {

using Waits = std::vector<std::int64_t>;

class RunAgentTest : public SiteTest {
protected:
    // A program that adds a line to C:\LOG: its title, whether it leads a process group, and its arguments.
    static void install(std::string_view path) {
        must(writeFile(path, formatText("#!/bin/sh\n"
                                        "read -r _ _ _ _ group _ </proc/$$/stat\n"
                                        "echo \"$TAMREL_SESSION_TITLE|$((group == $$))|$#|$1|$2\" >>'%s'\n",
                                        must(toHostPath("C:\\LOG")).native)));
        must(setExecutable(path));
    }

    static std::vector<std::string> waitForStarts(std::size_t count) {
        std::vector<std::string> lines;
        for (Backoff backoff(20'000); lines.size() < count && backoff.wait();)
            lines = splitWords(readTextFile("C:\\LOG").valueOr(""), "\n");
        return lines;
    }

    // Runs an entry until it ends or has waited `limit` times; `afterWait` learns how often it has.
    static Waits watch(const Entry& entry, std::size_t limit,
                       const std::function<void(std::size_t)>& afterWait = {}) {
        Waits waits;
        RunEntryThread(entry, [&](std::int64_t milliseconds) {
            waits.push_back(milliseconds);
            if (afterWait) afterWait(waits.size());
            return waits.size() < limit;
        });
        return waits;
    }
};

TEST_F(RunAgentTest, ProgramReportsADataFileThatItCannotReadAndWhy) {
    const std::string folder = site.folder().native;
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"X", "File not found"},
        {folder, "is a directory, not a data file."},
        {folder + "/pipe", "is a device or pipe, not a data file."},
        {folder + "/" + std::string(300, 'x'), "too long"},
    };
    for (const auto& [path, why] : cases) {
        const ProgramRun run = runProgram("tarunos2", {path});
        EXPECT_EQ(run.output, "Could not open input file " + path + ". \n");
        EXPECT_TRUE(contains(run.errors, why)) << run.errors;
        EXPECT_EQ(run.exitStatus, 1);
    }
}

TEST_F(RunAgentTest, ProgramStartsAnEntryOnceItsTriggerAppears) {
    const TestClock clock;
    install("C:\\prog");
    must(writeFile("C:\\LIST", "prog trig 1 0 a b\r\n"));
    const UnixTime before = Clock::now();
    Process agent = must(Process::start({.program = must(findInstalledProgram("tarunos2")),
                                         .arguments = {"LIST"},
                                         .directory = must(toHostPath("C:\\"))}));

    // The agent's waits move the stopped clock.
    for (Backoff backoff(20'000); Clock::now() < before + 3 && backoff.wait();) {
    }
    EXPECT_FALSE(fileExists("C:\\LOG"));
    must(writeFile("C:\\trig", ""));

    EXPECT_EQ(agent.wait(), 0);
    EXPECT_EQ(waitForStarts(1), std::vector<std::string>{"TA-RUN: prog|1|2|a|b"});
    EXPECT_TRUE(fileExists("C:\\trig"));
}

TEST_F(RunAgentTest, ProgramRunsTheSoundEntriesSideBySideAndNotesTheRest) {
    install("C:\\TEMP\\GOOD");
    must(writeFile("C:\\JUNK", "no program"));
    must(
        writeFile("S:\\TARUN.DAT",
                  "C:\\JUNK C:\\JUNK 1 0\nC:\\TEMP\\GOOD C:\\JUNK soon 0\n" +
                      join(std::vector<std::string>(5, "C:\\TEMP\\GOOD C:\\JUNK 1 1 \"x y\" $HOME;"), "\n")));
    const ProgramRun run = runProgram("tarunos2", {});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.errors, "S:TARUN.DAT: line 2 is ignored"));
    EXPECT_TRUE(contains(run.errors, "line 7 is ignored: only 5"));
    EXPECT_EQ(waitForStarts(4), std::vector<std::string>(4, "TA-RUN: GOOD|1|2|x y|$HOME;"));
}

TEST_F(RunAgentTest, WaitsForTheProgramThenTheTriggerThenASuccessfulStart) {
    const Waits waits = watch({"C:\\P", "C:\\T", 10, 1}, 9, [](std::size_t count) {
        if (count == 1) install("C:\\P");
        if (count == 2) must(writeFile("C:\\T", ""));
        os2::failCall("startSession", count == 2 ? os2::kFileNotFound : os2::kNoError);
    });
    EXPECT_EQ(waits, Waits(3, 10'000));
    EXPECT_EQ(waitForStarts(1), std::vector<std::string>{"TA-RUN: C:\\P|1|0||"});
}

TEST_F(RunAgentTest, RepeatsWhileTheTriggerExistsAndCollectsWhatHasEnded) {
    const TestClock clock;
    install("C:\\P");
    must(writeFile("C:\\T", ""));
    const Waits waits = watch({"C:\\P", "C:\\T", 0, 100'000}, 3, [](std::size_t count) {
        if (count == 2) must(deleteFile("C:\\T"));
    });
    EXPECT_EQ(waits, (Waits{6'000'000'000, 6'000'000'000, 1000}));
    EXPECT_EQ(waitForStarts(2).size(), 2u);

    const auto hasChildren = [] {
        siginfo_t child;
        return waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) == 0;
    };
    for (Backoff backoff(20'000); hasChildren() && backoff.wait();) os2::sleep(1000, {});
    EXPECT_FALSE(hasChildren());
}

TEST_F(RunAgentTest, AFailedThreadEndsTheOthersAndIsReported) {
    const TestClock clock;
    must(writeFile("C:\\LIST", "never never 1 0\nnever never 1 0\n"));
    os2::failCall("startThread", os2::kTooManyThreads, 1);
    EXPECT_EQ(RunAgentMain("C:\\LIST"), 1);
}

TEST_F(RunAgentTest, ClassifiesPrograms) {
    const std::string dosHeader = "MZ" + std::string(58, '\0') + std::string("\x40\0\0\0", 4);
    const std::pair<std::string, ProgramKind> cases[] = {
        {"#!/bin/sh\n", ProgramKind::kNative},     {dosHeader + "code", ProgramKind::kDos},
        {dosHeader + "NE", ProgramKind::kWindows}, {"\177ELF cut short", ProgramKind::kInvalid},
        {"text", ProgramKind::kInvalid},
    };
    for (const auto& [contents, kind] : cases) {
        must(writeFile("C:\\P", contents));
        EXPECT_EQ(ClassifyProgram("C:\\P"), kind) << contents;
    }
    EXPECT_EQ(os2::queryApplicationType("C:\\P").code, 191);
    EXPECT_EQ(ClassifyProgram("Z:\\bin\\sh"), ProgramKind::kNative);
    EXPECT_EQ(ClassifyProgram("Q:\\P"), ProgramKind::kMissing);
}

TEST_F(RunAgentTest, LooksForItsDataFileOnNetworkDrivesFirst) {
    site.addShare("\\\\A\\ONE");
    site.addShare("\\\\A\\TWO");
    must(mapDrive('E', "\\\\A\\ONE"));
    must(mapDrive('F', "\\\\A\\TWO"));
    EXPECT_EQ(findDataFile(), "TARUN.DAT");
    must(writeFile("F:\\TARUN.DAT", ""));
    must(writeFile("S:\\TARUN.DAT", ""));
    EXPECT_EQ(findDataFile(), "F:TARUN.DAT");

    const auto kinds = [](char drive) {
        return std::vector{DISKEXISTS(drive), DISKISFIXED(drive), DISKISNETWORK(drive)};
    };
    EXPECT_EQ(kinds('C'), (std::vector{1, 1, 0}));
    EXPECT_EQ(kinds('F'), (std::vector{1, 0, 1}));
    EXPECT_EQ(kinds('Q'), (std::vector{0, 0, 0}));
    EXPECT_EQ(kinds('?'), (std::vector{0, 0, 0}));
}

TEST(DataFileTest, ReadsOneRecordPerLine) {
    const DataFile file = parseDataFile("  a\tb 10 5  x\ry \r\n\r\nc d 4294967295 0");
    EXPECT_EQ(file.entries, (std::vector<Entry>{{"a", "b", 10, 5, " xy "}, {"c", "d", 4294967295, 0, ""}}));
    EXPECT_TRUE(file.notes.empty());
}

TEST(DataFileTest, SkipsABadLineWithoutHarmToTheNext) {
    const std::string cases[] = {"a b 1",
                                 "a b x 1",
                                 "a b 1 2x",
                                 "a b -1 0",
                                 "a b 4294967296 0",
                                 std::string(260, 'p') + " b 1 0",
                                 "a b 1 0 " + std::string(256, 'x')};
    for (const std::string& line : cases) {
        const DataFile file = parseDataFile(line + "\n7 t 1 0\n");
        EXPECT_EQ(file.entries, (std::vector<Entry>{{"7", "t", 1, 0, ""}})) << line;
        EXPECT_EQ(file.notes.size(), 1u) << line;
    }
}

}  // namespace
}  // namespace tamrel::tarun
