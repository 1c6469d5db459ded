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
    Subject(OpenStore open, std::string path) : open_(open), path_(std::move(path)) {}

    /// Starts the file afresh.
    double bulk(int rows) {
        deleteFile(path_).ignore();
        rows_ = 0;
        const auto store = open_(path_);
        return timeOf([&] {
            store->lock();
            while (rows_ < rows) store->add(rows_++);
            store->unlock();
        });
    }

    double scan() {
        const auto store = open_(path_);
        return timeOf([&] { require(store->scan() == rows_, "scan"); });
    }

    double find() {
        const auto store = open_(path_);
        const auto findSome = [&](int count) {
            while (count-- > 0) store->findAndRead(static_cast<int>(random_() % rows_));
        };
        findSome(10'000);  // fills the cache
        return timeOf([&] { findSome(20'000); });
    }

    double add() {
        const auto store = open_(path_);
        return timeOf([&] {
            for (int i = 0; i < 5000; ++i) store->add(rows_++);
        });
    }

    double contended() {
        constexpr int kWriters = 16;
        constexpr int kAddsEach = 600;
        std::vector<ChildProcess> writers;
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
            for (ChildProcess& writer : writers) writer.resume();
            for (ChildProcess& writer : writers) require(writer.wait() == 0, "a writer");
        });
    }

private:
    OpenStore open_;
    std::string path_;
    int rows_ = 0;
    std::mt19937 random_;
};

void compareWithSqlite() {
    Subject sqlite(openSqlite, "C:\\SQLITE.DB");
    Subject engine(openEngine, "C:\\ENGINE.DB");
    const auto run = [&](std::string_view name, int rounds, const std::function<double(Subject&)>& measure,
                         Target target, std::string_view note) {
        report(name,
               compare(
                   rounds, [&] { return measure(sqlite); }, [&] { return measure(engine); }),
               target, formatText("SQLite's time over ours, %s", note));
    };
    run(
        "engine.bulk", 3, [](Subject& subject) { return subject.bulk(kRows); }, atLeast(0.7),
        "100,000 adds under one lock");
    run("engine.scan", 5, &Subject::scan, atLeast(0.7), "all records in key order under one lock");
    run("engine.find", 5, &Subject::find, atLeast(1.5), "find and read, one lock each");
    run("engine.add", 5, &Subject::add, atLeast(3), "one lock each");
    run("engine.contended", 3, &Subject::contended, atLeast(1.5), "16 processes adding");
}

void measureGrowth() {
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
    require(BTBUFNUM(kCacheKilobytes) == kDbOk, "cache size");
    compareWithSqlite();
    measureGrowth();
}

}  // namespace tamrel
