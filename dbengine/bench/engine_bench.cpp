/*
 * Times the same operations on SQLite and on the engine and reports how they compare, then
 * measures how the engine's find slows down as the file grows. A Comparison holds one Subject for
 * each store, and a Subject keeps its file together with the number of rows written to it. The
 * measurements build on one another: bulk starts the file and the count afresh, and the others
 * work on what is there, so bulk has to run first. Opening the store stays outside the timed part.
 */
#include <random>

#include "base/file_system.h"
#include "bench/bench.h"
#include "dbengine/cursor.h"
#include "store.h"
#include "testing/child_process.h"

namespace tamrel {
namespace {

using namespace bench;

constexpr int kRows = 100'000;

/// One file of one store, and the measurements on it. Each answers its seconds.
class Subject {
public:
    // The durability is bound into open_, so each later open of this file uses the same one.
    Subject(OpenStore open, std::string path, Durability durability = Durability::kPowerCut)
        : open_([open, durability](const std::string& path) { return open(path, durability); }),
          path_(std::move(path)) {}

    /// Starts the file afresh.
    double bulk(int rows) {
        deleteFile(path_).ignore();
        rows_ = 0;
        const auto store = open_(path_);
        return timeOf([&] {
            store->lock();
            while (rows_ < rows) store->add(rows_++);
            // Timed as well, because for SQLite this is the commit of all the rows.
            store->unlock();
        });
    }

    double scan() {
        const auto store = open_(path_);
        return timeOf([&] { require(store->scan() == rows_, "scan"); });
    }

    double find() {
        const auto store = open_(path_);
        // Taking the number modulo rows_ picks a row that exists; rows_ must not be zero here.
        const auto findSome = [&](int count) {
            while (count-- > 0) store->findAndRead(static_cast<int>(random_() % rows_));
        };
        findSome(10'000);  // fills the cache
        return timeOf([&] { findSome(20'000); });
    }

    double add(int count) {
        const auto store = open_(path_);
        return timeOf([&] {
            for (int i = 0; i < count; ++i) store->add(rows_++);
        });
    }

    double contended() {
        constexpr int kWriters = 16;
        constexpr int kAddsEach = 600;
        std::vector<ChildProcess> writers;
        // Each writer gets 600 numbers of its own: after 100,000 rows the first adds 100,000 to
        // 100,599 and the second starts at 100,600. Waiting for the pause keeps the opening of the
        // file out of the timing.
        for (int i = 0; i < kWriters; ++i, rows_ += kAddsEach) {
            writers.emplace_back([&] {
                const auto store = open_(path_);
                ChildProcess::pause();
                for (int added = 0; added < kAddsEach; ++added) store->add(rows_ + added);
                return 0;
            });
            require(writers.back().waitUntilPaused(), "a writer's open");
        }
        return timeOf([&] {
            // All writers are resumed before the first wait; waiting in the same loop would run
            // them one after another.
            for (ChildProcess& writer : writers) writer.resume();
            for (ChildProcess& writer : writers) require(writer.wait() == 0, "a writer");
        });
    }

private:
    std::function<std::unique_ptr<Store>(const std::string&)> open_;
    std::string path_;
    int rows_ = 0;
    // Default-seeded, so each Subject draws the same sequence in each run.
    std::mt19937 random_;
};

/// The engine and SQLite side by side, at one durability.
class Comparison {
public:
    // Without its dot the suffix ".off" gives C:\SQLITEoff.DB and C:\ENGINEoff.DB, so comparisons
    // with different suffixes keep separate files.
    Comparison(Durability durability, std::string_view suffix)
        : sqlite_(openSqlite, formatText("C:\\SQLITE%s.DB", suffix.substr(1)), durability),
          engine_(openEngine, formatText("C:\\ENGINE%s.DB", suffix.substr(1)), durability),
          suffix_(suffix) {}

    void run(std::string_view name, int rounds, const std::function<double(Subject&)>& measure, Target target,
             std::string_view note) {
        report(formatText("engine.%s%s", name, suffix_),
               compare(
                   rounds, [&] { return measure(sqlite_); }, [&] { return measure(engine_); }),
               target, formatText("SQLite's time over ours, %s", note));
    }

private:
    Subject sqlite_;
    Subject engine_;
    std::string suffix_;
};

void compareWithSqlite() {
    // Unsynced: the engine at level 1, SQLite with synchronous=OFF.
    Comparison unsynced(Durability::kProgramDeath, ".off");
    unsynced.run(
        "bulk", 3, [](Subject& subject) { return subject.bulk(kRows); }, onDisk() ? atLeast(1) : atLeast(0.7),
        "100,000 adds under one lock, unsynced");
    unsynced.run(
        "add", 5, [](Subject& subject) { return subject.add(5000); }, onDisk() ? atLeast(1.5) : atLeast(3),
        "one lock each, unsynced");
    unsynced.run("contended", 3, &Subject::contended, atLeast(1.5), "16 processes adding, unsynced");

    // Synced so as to survive a power cut: the engine at its default level 4, SQLite with synchronous=FULL.
    Comparison synced(Durability::kPowerCut, ".full");
    synced.run(
        "bulk", 3, [](Subject& subject) { return subject.bulk(kRows); }, onDisk() ? atLeast(1) : atLeast(0.7),
        "100,000 adds under one lock, synced");
    synced.run("scan", 5, &Subject::scan, atLeast(0.7), "all records in key order under one lock");
    synced.run("find", 5, &Subject::find, atLeast(1.5), "find and read, one lock each");
    // Each add is synced by itself, so on a disk 200 of them are timed instead of 5,000.
    synced.run(
        "add", 5, [](Subject& subject) { return subject.add(onDisk() ? 200 : 5000); },
        onDisk() ? atLeast(1.5) : noTarget(), "one lock each, synced");
}

void measureGrowth() {
    // With no durability named, both files use kPowerCut.
    Subject large(openEngine, "C:\\LARGE.DB");
    Subject small(openEngine, "C:\\SMALL.DB");
    large.bulk(1'000'000);
    small.bulk(10'000);
    report("engine.growth",
           compare(
               5, [&] { return large.find(); }, [&] { return small.find(); }),
           atMost(2), "a find among 1,000,000 records over one among 10,000");
}

}  // namespace

void runBenchmarks(const TestSite&) {
    compareWithSqlite();
    measureGrowth();
}

}  // namespace tamrel
