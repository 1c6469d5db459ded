// What a logged copy costs over a plain one, and whether a long log slows a job down.
#include "base/process.h"
#include "bench/bench.h"
#include "distkit_testing/jobs.h"
#include "distkit_testing/tree.h"

namespace tamrel {
namespace {

constexpr int kRounds = 7;

void makeFiles(std::string_view root, int count, std::size_t size) {
    constexpr int kFilesInDirectory = 100;
    const std::string contents(size, 'x');
    for (int file = 0; file < count; ++file)
        put(formatText("%s\\D%02d\\F%04d.DAT", root, file / kFilesInDirectory, file), contents);
}

double timeJob(TDQ_QUEUE queue, const std::string& source) {
    TestJob job(queue);
    job.copy(source + "\\*.*", copyTo("C:\\COPY"));
    const double seconds = bench::timeOf([&] { mustBeZero(job.run()); });
    must(removeTree("C:\\COPY"));
    return seconds;
}

double timePlainCopy(std::string_view source) {
    const Command command{must(findProgram("cp")),
                          {"-a", must(toHostPath(source)).native, must(toHostPath("C:\\COPY")).native}};
    const double seconds = bench::timeOf([&] { mustBeZero(must(Process::start(command)).wait()); });
    must(removeTree("C:\\COPY"));
    return seconds;
}

void benchmarkCopy() {
    makeFiles("C:\\LARGE", 2000, 100'000);
    const TestQueue queue;
    const bench::Medians medians = bench::compare(
        kRounds, [&] { return timeJob(queue, "C:\\LARGE"); }, [] { return timePlainCopy("C:\\LARGE"); });
    bench::report("distribution.copy", medians, bench::atMost(2),
                  "a logged job of 2,000 files and 200 MB, without notifications, over cp -a");
    must(removeTree("C:\\LARGE"));
}

/// In logs of 100 records, each of another station.
void fillLog(TDQ_QUEUE queue, std::uint32_t count) {
    const TestJob job(queue);
    for (std::uint32_t number = 0; number < count; ++number) {
        TDQ_LOGRECORD record{.Job_ID = job.job.JobID,
                             .Nic = {.network = number / 100},
                             .Type = LogType::kCopy,
                             .Status = LogSeverity::kNormal,
                             .Text = {"C:\\APPS\\OFFICE\\WRITER.EXE"}};
        mustBeZero(TDQLOGRECORDADD(queue, &record));
    }
}

void benchmarkGrowth() {
    makeFiles("C:\\SMALL", 5, 1000);
    const TestQueue longLog("S:\\LONG.TDQ"), shortLog("S:\\SHORT.TDQ");
    fillLog(longLog, 100'000);
    fillLog(shortLog, 100);
    const bench::Medians medians = bench::compare(
        3 * kRounds, [&] { return timeJob(longLog, "C:\\SMALL"); },
        [&] { return timeJob(shortLog, "C:\\SMALL"); });
    bench::report("distribution.growth", medians, bench::atMost(2),
                  "a job of 5 files with 100,000 log records in the queue over that with 100");
}

}  // namespace

void runBenchmarks(const TestSite&) {
    benchmarkCopy();
    benchmarkGrowth();
}

}  // namespace tamrel
