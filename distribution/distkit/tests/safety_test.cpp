// No job and no accident may lose a file.
#include <random>

#include "base/faults.h"
#include "job_fixture.h"
#include "teftfile/transfer_file.h"
#include "testing/child_process.h"

namespace tamrel {
namespace {

/// Few names, so that files, directories and backups often meet.
class RandomJob {
public:
    explicit RandomJob(unsigned seed) : random_(seed) {}

    void makeTree(const std::string& root) {
        must(createDirectories(root));
        for (int count = 0; count < 8; ++count) {
            const std::string path = joinPath(directory(root), name());
            if (fileInfo(path) || !createDirectories(directoryOf(path)).ok()) continue;
            put(path, formatText("line %u\n[s]\r\nk=%s", random_(), std::string(oneIn(8) ? 70'000 : 3, 'v')));
            if (oneIn(4)) must(setExecutable(path));
            must(setModifiedTime(path, 1'000'000'000 + random_() % 100, random_() % 1000));
            must(setReadOnly(path, oneIn(4)));
        }
    }

    void addAction(TestJob& job) {
        const std::string target = directory("C:\\W");
        const std::string pattern = oneIn(2) ? name() : pick({"*.*", "*.TXT", "A.*"});
        const std::vector<std::string> files = filesBelow("C:\\W");
        if (oneIn(2)) {
            const std::uint32_t options = (random_() & 0x11E) | !oneIn(5);
            job.copy(joinPath(directory(oneIn(4) ? "C:\\W" : "C:\\SRC"), pattern), copyTo(target, options));
        } else if (oneIn(2) || files.empty()) {
            job.add(deletion(joinPath(target, pattern),
                             random_() & (DeleteAction::kReadOnlyToo | DeleteAction::kLocal)));
        } else {
            EditAction edit = replacement(files[random_() % files.size()], pick({"s", "line"}), "k");
            edit.operation = static_cast<EditOperation>(random_() % 11);
            edit.textOptions = edit.iniOptions = static_cast<std::uint8_t>(random_());
            job.add(edit);
        }
    }

    bool oneIn(unsigned count) { return random_() % count == 0; }

private:
    static Texts filesBelow(const std::string& root) {
        Texts files;
        for (const auto& [path, contents] : treeOf(root))
            if (contents != "<dir>") files.push_back(joinPath(root, path));
        return files;
    }
    std::string pick(const Texts& texts) { return texts[random_() % texts.size()]; }
    std::string name() {
        return pick({"A.TXT", "a.bat", "A.001", "A.002", "B.TXT", "A", "caf\xE9.TXT", "E"});
    }
    std::string directory(const std::string& root) {
        return joinPath(root, pick({"", "", "D", "D\\E", "F.G"}));
    }

    std::mt19937 random_;
};

TEST_F(JobTest, RandomJobsAreUndoneByteForByte) {
    int completed = 0, changed = 0;
    constexpr int kJobs = 150;
    for (unsigned seed = 0; seed < kJobs; ++seed) {
        RandomJob random(seed);
        for (const std::string root : {"C:\\SRC", "C:\\W"}) {
            removeTree(root).ignore();
            random.makeTree(root);
        }
        TestJob one(queue, kJobKeepBackups | (random.oneIn(3) ? +kJobUndoOnError : 0) |
                               (random.oneIn(3) ? +kJobDeleteUndoneRecords : 0));
        for (int count = 0; count < 5; ++count) random.addAction(one);

        const Tree before = treeOf("C:\\W", true);
        completed += one.run() == 0;
        if (random.oneIn(3)) one.run();
        changed += treeOf("C:\\W", true) != before;
        if (random.oneIn(2)) one.job.Status &= ~kJobLocalHandling;
        ASSERT_EQ(one.undo(), -1);
        ASSERT_TRUE(treeOf("C:\\W", true) == before) << "seed " << seed << "\n" << join(one.log(), "\n");
    }
    EXPECT_GT(completed, kJobs / 3);
    EXPECT_GT(changed, kJobs / 2);
}

TEST_F(JobTest, AFileStaysWhenItsBackupCannotBeLogged) {
    put("C:\\SRC\\A.TXT", "new");
    put("C:\\W\\A.TXT", "old");
    TestJob copies(queue), deletes(queue), edits(queue);
    copies.copy("C:\\SRC\\A.TXT", copyTo("C:\\W"));
    deletes.add(deletion("C:\\W\\A.TXT"));
    edits.add(replacement("C:\\W\\A.TXT", "old", "new"));
    for (TestJob* one : {&copies, &deletes, &edits}) {
        TransferFile neverOpened;
        EXPECT_EQ(one->run(&neverOpened), 270);
        EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "old");
        EXPECT_EQ(must(listDirectory("C:\\W")).size(), 1u) << "no backup that no record names";
    }
}

TEST_F(JobTest, ARecurringJobGoesOnWhenItsBackupNamesRunOut) {
    put("C:\\SRC\\A.TXT", "new");
    put("C:\\W\\A.TXT", "old");
    job.copy("C:\\SRC\\A.TXT", copyTo("C:\\W"));
    for (int run = 0; run < 3; ++run) ASSERT_EQ(job.run(), 0);
    put("C:\\W\\A.TXT", "changed by hand");
    for (int number = 4; number <= 999; ++number) put(formatText("C:\\W\\A.%03d", number), "another's");

    // The backups of the second and third runs held only the job's own file.
    for (int run = 0; run < 2; ++run) ASSERT_EQ(job.run(), 0) << join(job.log(), "\n");
    EXPECT_EQ(contentsOf("C:\\W\\A.002"), "changed by hand");
    EXPECT_EQ(contentsOf("C:\\W\\A.003"), "new");
    ASSERT_EQ(job.undo(), -1);
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "old");
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT.SAV"), "changed by hand");
    EXPECT_EQ(must(listDirectory("C:\\W")).size(), 2u + 996u);
}

TEST_F(SiteTest, ADeathWhileBackupNamesAreTakenBackLosesNothing) {
    constexpr const char* kFreshQueue = "C:\\FRESH.TDQ";
    put("C:\\SRC\\A.TXT", "new");
    std::optional<TestJob> job;
    const auto withQueue = [&](auto work) {
        const TestQueue queue;
        if (!job) job.emplace(queue).copy("C:\\SRC\\A.TXT", copyTo("C:\\W"));
        job->queue = queue;
        return work();
    };
    withQueue([] { return 0; });
    must(copyFile(siteQueuePath(), kFreshQueue));

    for (int number = 4; number <= 999; ++number) put(formatText("C:\\W\\A.%03d", number), "another's");
    int outcome = kKilled, nth = 0;
    while (outcome == kKilled) {
        SCOPED_TRACE(++nth);
        for (const char* name : {"A.TXT", "A.001", "A.002", "A.003", "A.TXT.SAV", "A.TXT.SAV2"})
            deleteFile(joinPath("C:\\W", name)).ignore();
        must(copyFile(kFreshQueue, siteQueuePath()));
        put("C:\\W\\A.TXT", "old");
        for (int run = 0; run < 3; ++run) ASSERT_EQ(withQueue([&] { return job->run(); }), 0);

        outcome = runInChild([&] {
            return withQueue([&] {
                injectFault(Fault::kKill, nth);
                return job->run();
            });
        });
        // A database that a death has damaged is the engine's to mend; then the job must still be undone.
        if (TDQ_QUEUE probe = 0; TDQOPENQUEUE(siteQueuePath().c_str(), &probe) == kTdqOk)
            TDQCLOSEQUEUE(probe);
        else
            ASSERT_EQ(
                runProgram("tamrel", {"db", "rebuild", must(toHostPath(siteQueuePath())).native}).exitStatus,
                0);
        withQueue([&] { return job->run(); });
        EXPECT_EQ(withQueue([&] { return job->undo(); }), -1);
        EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "old");
        for (int number = 4; number <= 999; ++number)
            EXPECT_EQ(contentsOf(formatText("C:\\W\\A.%03d", number)), "another's") << number;
    }
    EXPECT_EQ(outcome, 0);
    EXPECT_GT(nth, 5);
}

/// Breaks the Nth write of a job, or of its undo, for every N.
class AccidentTest : public SiteTest, public ::testing::WithParamInterface<std::tuple<Fault, bool>> {
protected:
    static constexpr int kUnharmed = 1, kReportedSuccess = 2;

    void SetUp() override {
        put("C:\\SRC\\A.TXT", "new");
        put("C:\\SRC\\GONE.TXT", "successor");
        put("C:\\SRC\\SUB\\B.TXT", "b");
        const TestQueue queue;
        job.emplace(queue);
        if (isLocal) job->onNotify = [](auto...) { return 1; };  // For a host, files are copied in blocks.
        job->add(deletion("C:\\W\\GONE.TXT"));
        job->copy("C:\\SRC\\*.*", copyTo("C:\\W", CopyAction::kReplace | CopyAction::kReplaceReadOnly |
                                                      (isLocal ? +CopyAction::kLocal : 0)));
        job->add(replacement("C:\\W\\CONFIG.SYS", "20", "40"));
        must(copyFile(siteQueuePath(), kFreshQueue));
    }

    void startAfresh() {
        removeTree("C:\\W").ignore();
        for (const auto& [name, contents] : originals) put(joinPath("C:\\W", name), contents);
        must(setReadOnly("C:\\W\\A.TXT", true));
        must(copyFile(kFreshQueue, siteQueuePath()));
    }

    template <class Work>
    int withQueue(Work work) {
        const TestQueue queue;
        job->queue = queue;
        return work();
    }

    /// Answers kUnharmed if there were fewer writes, and kReportedSuccess if the run answered 0.
    int runWithAccident(int nth) {
        return runInChild([&] {
            return withQueue([&] {
                injectFault(fault, nth);
                const DlStatus status = job->run();
                return (clearFault() ? 0 : kUnharmed) | (status == 0 ? kReportedSuccess : 0);
            });
        });
    }

    void expectOriginalsWhole() const {
        for (const auto& [name, contents] : originals) {
            const std::string path = joinPath("C:\\W", name);
            EXPECT_TRUE(contentsOf(path) == contents || contentsOf(withExtension(path, "001")) == contents)
                << name;
        }
        const std::string replaced = contentsOf("C:\\W\\A.TXT"), edited = contentsOf("C:\\W\\CONFIG.SYS");
        EXPECT_TRUE(replaced == "old" || replaced == "new") << replaced;
        EXPECT_TRUE(edited == "FILES=20\r\n" || edited == "FILES=40\r\n") << edited;
    }

    static constexpr const char* kFreshQueue = "C:\\FRESH.TDQ";
    const Tree originals{{"A.TXT", "old"}, {"CONFIG.SYS", "FILES=20\r\n"}, {"GONE.TXT", "gone"}};
    const Fault fault = std::get<0>(GetParam());
    const bool isLocal = std::get<1>(GetParam());
    std::optional<TestJob> job;
};
INSTANTIATE_TEST_SUITE_P(Faults, AccidentTest,
                         ::testing::Combine(::testing::Values(Fault::kFailOnce, Fault::kDiskFull,
                                                              Fault::kKill),
                                            ::testing::Bool()));

TEST_P(AccidentTest, DuringAJob) {
    int outcome = 0, nth = 0;
    while (outcome == kKilled || !(outcome & kUnharmed)) {
        SCOPED_TRACE(++nth);
        startAfresh();
        outcome = runWithAccident(nth);
        expectOriginalsWhole();
        if (outcome != kKilled && (outcome & kReportedSuccess)) {
            EXPECT_EQ(contentsOf("C:\\W\\A.TXT") + contentsOf("C:\\W\\SUB\\B.TXT") +
                          contentsOf("C:\\W\\CONFIG.SYS"),
                      "newbFILES=40\r\n");
        }
        // The next run and an undo leave nothing behind: no draft beside a target, and no backup or directory
        // that the log does not name. But a step without a backup goes on when its record cannot be written,
        // which may leave the directory that it made.
        withQueue([&] { return job->run(); });
        withQueue([&] { return job->undo(); });
        Tree left = treeOf("C:\\W");
        if (fault != Fault::kKill && left.size() == originals.size() + 1 && left.contains("SUB") &&
            left.at("SUB") == "<dir>")
            left.erase("SUB");
        std::string log;
        withQueue([&] {
            log = join(job->log(), "\n");
            return 0;
        });
        EXPECT_EQ(left, originals) << log;
    }
    EXPECT_EQ(outcome, kUnharmed | kReportedSuccess);
    EXPECT_GT(nth, 20);
}

TEST_P(AccidentTest, DuringAnUndoWhichIsThenRepeated) {
    int outcome = 0, nth = 0;
    while (outcome == kKilled || !(outcome & kUnharmed)) {
        SCOPED_TRACE(++nth);
        startAfresh();
        ASSERT_EQ(withQueue([&] {
                      const DlStatus status = job->run();
                      job->request(kStateUndoRequested);
                      return status;
                  }),
                  0);
        outcome = runWithAccident(nth);
        expectOriginalsWhole();

        withQueue([&] { return job->undo(); });
        for (const auto& [name, contents] : originals)
            EXPECT_EQ(contentsOf(joinPath("C:\\W", name)), contents);
    }
    EXPECT_EQ(treeOf("C:\\W"), originals);
    EXPECT_GT(nth, 10);
}

}  // namespace
}  // namespace tamrel
