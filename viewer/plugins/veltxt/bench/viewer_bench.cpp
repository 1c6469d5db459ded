// Opening a text costs the same whatever its length, and searching or copying it costs in proportion.

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>

#include <cstdio>
#include <fstream>
#include <utility>

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/process.h"
#include "bench/bench.h"
#include "viewer/plugin.h"
#include "viewer/viewer.h"

namespace tamrel {
namespace {

// Sizes count in steps of 1024, and so do the numbers in the file names.
constexpr std::size_t kKilobyte = 1024;
constexpr std::size_t kMegabyte = 1024 * kKilobyte;
constexpr Rect kWindowRect{0, 0, 800, 600};

/// Written piece by piece, so that our own memory does not grow with it.
std::string writeText(std::size_t size, const std::string& piece, std::string_view name) {
    // The size in KB is part of the name, so texts of different sizes lie side by side: 10 KB
    // gives C:\10.TXT, and 100 MB of mixed text gives C:\MIXED102400.TXT.
    const std::string path = "C:\\" + std::string(name) + formatText("%u.TXT", size / kKilobyte);
    // An existing file of that name is an error. Whole pieces are written until the size is
    // reached, so the text may be longer by up to one piece.
    File file = must(File::open(path, {.access = Access::kWrite, .creation = Creation::kCreateNew}));
    while (file.position() < size) must(file.write(asBytes(piece)));
    return path;
}

/// Short lines of ASCII, each ended by CR LF.
std::string writeText(std::size_t size) {
    // The piece grows to at least 10 KB, so the small text is a single piece and the larger ones
    // repeat it.
    std::string piece;
    for (int line = 0; piece.size() < 10 * kKilobyte; ++line)
        piece += formatText("%5d  The quick brown fox jumps over the lazy dog, near the needy.\r\n", line);
    return writeText(size, piece, "");
}

/// A text as users have them: lines ended by CR LF, LF or CR alone, Latin-1 letters, tabs, and now and
/// then a line of 2 KB that wraps.
std::string writeMixedText(std::size_t size) {
    // A hex escape takes every hex digit that follows, so some literals are split: in \xFC
    // followed by "ber", the b and the e would be read as part of the number.
    constexpr std::string_view kWords[] = {"the",
                                           "caf\xE9",
                                           "na\xEF"
                                           "ve",
                                           "\xFC"
                                           "ber",
                                           "se\xF1"
                                           "or",
                                           "r\xE9"
                                           "sum\xE9",
                                           "quick",
                                           "fox",
                                           "\xC5"
                                           "sa",
                                           "dog",
                                           "item\tvalue",
                                           "brown"};
    constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r"};
    // One line in seven is the long one. With three line ends in turn, each length meets each end
    // within 21 lines.
    constexpr std::size_t kLengths[] = {12, 40, 80, 200, 2048, 60, 30};
    std::string piece;
    for (std::size_t line = 0; piece.size() < 64 * kKilobyte; ++line) {
        // Where the line should end within the piece. Its last word may run past that.
        const std::size_t length = piece.size() + kLengths[line % std::size(kLengths)];
        // The step of 7 shares no factor with the 12 words, so a line uses all of them before one
        // comes again.
        for (std::size_t word = line; piece.size() < length; word += 7) {
            piece += kWords[word % std::size(kWords)];
            piece += line % 5 == 0 ? '\t' : ' ';
        }
        piece += kEnds[line % std::size(kEnds)];
    }
    return writeText(size, piece, "MIXED");
}

// VmHWM is the kernel's mark of the largest resident size so far, in kB. It never falls while the
// process runs, so only a rise between two readings says anything. Where the entry is missing, the
// result is 0.
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (double kilobytes = 0; word == "VmHWM:" && status >> kilobytes) return kilobytes / 1024;
    return 0;
}

double timeToFirstPage(HWND viewer, const std::string& path) {
    // The previous text is unloaded and its messages are handled before the clock starts, so that
    // its cost is not charged to the new one.
    SendMessage(viewer, VWM_VIEWFILE);
    PumpMessages();
    const double seconds = bench::timeOf([&] {
        SendMessage(viewer, VWM_VIEWFILE, GlobalAddAtom(path));
        // Painting would otherwise wait for the message loop and fall outside the measured time.
        UpdateWindow(viewer);
    });
    bench::require(SendMessage(viewer, VWM_GETCAPS) & kCapFind, "The text is not shown.");
    return seconds;
}

/// Without a display, the box that ends a miss is a line on standard error. It is caught there, as proof.
double timeToMiss(HWND viewer, const std::string& path) {
    // Loading afresh makes each search begin at the top of the text.
    timeToFirstPage(viewer, path);
    // The lines contain "needy", which agrees for four letters and then differs, but nowhere the
    // whole word.
    SendMessage(viewer, VWM_SETSEARCHTEXT, GlobalAddAtom("needle"));
    char told[256] = {};
    // One byte less than the buffer has, so that its last zero remains and the text can be read as
    // a string.
    std::FILE* const catcher = fmemopen(told, sizeof told - 1, "w");
    bench::require(catcher, "The search's message cannot be caught.");
    std::FILE* const terminal = std::exchange(stderr, catcher);
    const double seconds = bench::timeOf([&] { SendMessage(viewer, VWM_FINDNEXT); });
    // The exchange puts the terminal back before the catcher is closed. Closing flushes the
    // message into the buffer, so the check must come after it.
    std::fclose(std::exchange(stderr, terminal));
    bench::require(
        std::string_view(told).find(viewer::statusText(viewer::kNoMoreOccurrences)) != std::string_view::npos,
        "The search did not end in a miss.");
    return seconds;
}

/// The seconds that the program takes to print into a fresh file.
double timePrinting(const Command& command) {
    // The file is made before the clock starts, so neither creating nor emptying it counts.
    File output =
        must(File::open("C:\\PRINTED.TXT", {.access = Access::kWrite, .creation = Creation::kCreateAlways}));
    Command printing = command;
    printing.output = output.descriptor();
    // The time runs from the start of the process to its end, its loading included.
    return bench::timeOf(
        [&] { bench::require(must(Process::start(printing)).wait() == 0, "A copy failed."); });
}

/// The peak memory of one more run, on its own: that of a process's children is the largest of any of them.
double peakMegabytesOfPrinting(const Command& command) {
    File output =
        must(File::open("C:\\PRINTED.TXT", {.access = Access::kWrite, .creation = Creation::kCreateAlways}));
    Command printing = command;
    printing.output = output.descriptor();
    const Process process = must(Process::start(printing));
    // Polling only waits for the end and does not collect the process. That is left to wait4,
    // which gives the usage of this one child.
    pollfd ended{.fd = process.descriptor(), .events = POLLIN};
    // A signal may interrupt the wait, which then simply starts again.
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    int status = 0;
    rusage usage{};
    bench::require(wait4(process.id(), &status, 0, &usage) == process.id() && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0,
                   "A copy failed.");
    // Linux gives this figure in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// What Select All and Copy give, printed by the program, against the text printed by cat.
void benchmarkCopy(const std::string& path, std::string_view name, std::string_view text) {
    // cat knows nothing of drive letters, so both programs get the file's path on the host.
    const std::string hostPath = must(toHostPath(path)).native;
    const Command viewing{must(findInstalledProgram("tamrel")), {"view", "--copy", hostPath}};
    const Command catting{must(findProgram("cat")), {hostPath}};
    // cat does little but read and write the same bytes, so the ratio shows what the viewer's own
    // work on the text adds.
    const bench::Medians copy = bench::compare(
        3, [&] { return timePrinting(viewing); }, [&] { return timePrinting(catting); });
    const std::string label = "viewer." + std::string(name);
    bench::report(label, copy, bench::atMost(5),
                  "tamrel view --copy of 100 MB of " + std::string(text) + " over cat");
    // The report takes seconds and prints milliseconds, so megabytes divided by 1000 come out as
    // their own number: 250 MB prints as 250. The second value is the size of the text, so a limit
    // of 3 allows 300 MB. It must change along with the size that the callers write.
    bench::report(label + "-memory", {peakMegabytesOfPrinting(viewing) / 1000, 100.0 / 1000},
                  bench::atMost(3),
                  "the peak memory of that copy over the text's size, in MB where this says ms");
    must(deleteFile("C:\\PRINTED.TXT"));
}

}  // namespace

void runBenchmarks(const TestSite&) {
    Window host;
    HWND viewer = 0;
    VWRCREATE(host.create({.style = WS_VISIBLE, .rect = kWindowRect}), &viewer, 0, 0, 0, kWindowRect.width(),
              kWindowRect.height());

    const std::string small = writeText(10 * kKilobyte);
    const std::string huge = writeText(100 * kMegabyte);
    // One load that does not count gets the costs of first use out of the way before the memory is
    // noted.
    timeToFirstPage(viewer, small);
    // Noted after both texts have been written, so that what writing them took is not ascribed to
    // the viewer.
    const double memoryBefore = peakMegabytes();
    // The sizes differ by a factor of about ten thousand, so a ratio of at most 2 can only be met
    // if opening does not read the whole text.
    const bench::Medians open = bench::compare(
        21, [&] { return timeToFirstPage(viewer, huge); }, [&] { return timeToFirstPage(viewer, small); });
    bench::report("viewer.open", open, bench::atMost(2),
                  formatText("first painted page of 100 MB over 10 KB; %.1f MB more memory",
                             peakMegabytes() - memoryBefore));

    benchmarkCopy(huge, "copy", "short ASCII lines");
    const std::string mixed = writeMixedText(100 * kMegabyte);
    benchmarkCopy(mixed, "copy-mixed", "mixed text (line ends, Latin-1, tabs, long lines)");
    must(deleteFile(mixed));

    const std::string one = writeText(kMegabyte);
    const std::string ten = writeText(10 * kMegabyte);
    // Ten times the text should take about ten times as long, and the limit of 12 leaves a fifth
    // for noise. Growth with the square of the length would give about 100.
    const bench::Medians search = bench::compare(
        7, [&] { return timeToMiss(viewer, ten); }, [&] { return timeToMiss(viewer, one); });
    bench::report("viewer.search", search, bench::atMost(12),
                  "a miss through 10 MB over a miss through 1 MB");
}

}  // namespace tamrel
