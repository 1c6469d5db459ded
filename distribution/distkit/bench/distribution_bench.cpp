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

void runProgram(std::string_view name, std::vector<std::string> arguments) {
    mustBeZero(must(Process::start({must(findProgram(name)), std::move(arguments)})).wait());
}

/// On a disk the deletion is written out before the next case, which would otherwise pay for it.
void removeCopy() {
    must(removeTree("C:\\COPY"));
    if (bench::onDisk()) runProgram("sync", {});
}

double timeJob(TDQ_QUEUE queue, const std::string& source) {
    TestJob job(queue);
    job.copy(source + "\\*.*", copyTo("C:\\COPY"));
    // As a host that shows the copy's progress.
    job.onNotify = [](DlNotification, std::uint16_t, LPARAM, LPARAM) { return 1; };
    const double seconds = bench::timeOf([&] { mustBeZero(job.run()); });
    removeCopy();
    return seconds;
}

/// On a disk the job's files are on it when the job ends, so cp must sync too.
double timePlainCopy(std::string_view source) {
    const double seconds = bench::timeOf([&] {
        runProgram("cp", {"-a", must(toHostPath(source)).native, must(toHostPath("C:\\COPY")).native});
        if (bench::onDisk()) runProgram("sync", {});
    });
    removeCopy();
    return seconds;
}

void benchmarkCopy() {
    makeFiles("C:\\LARGE", 2000, 100'000);
    const TestQueue queue;
    const bench::Medians medians = bench::compare(
        kRounds, [&] { return timeJob(queue, "C:\\LARGE"); }, [] { return timePlainCopy("C:\\LARGE"); });
    bench::report("distribution.copy", medians, bench::atMost(bench::onDisk() ? 2 : 1.5),
                  bench::onDisk()
                      ? "a logged job of 2,000 files and 200 MB, told to a host, over cp -a and sync"
                      : "a logged job of 2,000 files and 200 MB, told to a host, over cp -a");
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
